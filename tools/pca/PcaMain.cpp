// nimbrel-pca OLD NEW OUT.pca: writes the patch archive that turns the
// folder tree OLD into NEW.
#include <cstdio>
#include <exception>
#include <fstream>

#include "tools/pca/PatchArchiveWriter.h"

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: nimbrel-pca OLD-FOLDER NEW-FOLDER OUT.pca\n");
        return 2;
    }
    std::string file;
    try
    {
        file = PatchArchiveWriter::FileOf(PatchArchiveWriter::Body(PatchArchiveWriter::Diff(argv[1], argv[2])));
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "nimbrel-pca: %s\n", error.what());
        return 1;
    }
    std::string temporary = std::string(argv[3]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << file;
        if (!out.flush())
        {
            std::fprintf(stderr, "nimbrel-pca: cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[3]) != 0)
    {
        std::fprintf(stderr, "nimbrel-pca: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
