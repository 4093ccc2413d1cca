// contentgen: makes the sample content set. With --out it writes main.pak
// into the program folder (and with --tree the same files as a plain tree);
// with --sheet it draws every picture, named and with its frame grid, on
// one contact sheet. The music is made by contentgen-music.
#include "tools/contentgen/ContactSheet.h"
#include "tools/contentgen/ContentMaker.h"
#include "tools/contentgen/ContentSet.h"

#include <cstdio>
#include <exception>
#include <string>

namespace
{
int Usage()
{
    std::fprintf(stderr, "usage: contentgen --out <program folder> [--tree <folder>]\n"
                         "       contentgen --sheet <out.png> [name prefix]\n");
    return 2;
}

int Generate(int argc, char** argv)
{
    std::string out, tree, sheet, prefix;
    for (int i = 1; i < argc; ++i)
    {
        std::string arg = argv[i];
        if ((arg == "--out" || arg == "--tree" || arg == "--sheet") && i + 1 < argc)
            (arg == "--out" ? out : arg == "--tree" ? tree : sheet) = argv[++i];
        else if (!sheet.empty() && prefix.empty() && arg[0] != '-')
            prefix = arg;
        else
            return Usage();
    }
    std::string error;
    if (!sheet.empty())
    {
        if (!ContactSheet::Write(sheet, prefix, error))
        {
            std::fprintf(stderr, "contentgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (out.empty())
        return Usage();

    ContentSet content;
    if (!ContentMaker::MakeAll(content, error))
    {
        std::fprintf(stderr, "contentgen: %s\n", error.c_str());
        return 1;
    }
    if (!content.WriteArchive(out) || (!tree.empty() && !content.WriteTree(tree)))
    {
        std::fprintf(stderr, "contentgen: %s\n", content.ErrorText().c_str());
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    try
    {
        return Generate(argc, argv);
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "contentgen: %s\n", e.what());
        return 1;
    }
}
