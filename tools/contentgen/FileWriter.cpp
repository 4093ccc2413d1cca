#include "tools/contentgen/FileWriter.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

bool WriteFileAtomically(const std::string& thePath, const std::string& theBytes, std::string& theError)
{
    std::error_code error;
    std::filesystem::path path(thePath);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    std::string temporary = thePath + ".tmp" + std::to_string(getpid());
    FILE* file = std::fopen(temporary.c_str(), "wb");
    bool ok = file != nullptr && std::fwrite(theBytes.data(), 1, theBytes.size(), file) == theBytes.size();
    if (file != nullptr && std::fclose(file) != 0)
        ok = false;
    if (ok && std::rename(temporary.c_str(), thePath.c_str()) != 0)
        ok = false;
    if (!ok)
    {
        std::remove(temporary.c_str());
        theError = "Cannot write " + thePath;
    }
    return ok;
}
