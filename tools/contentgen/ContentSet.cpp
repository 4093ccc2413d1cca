#include "tools/contentgen/ContentSet.h"

#include "tools/pak/PakWriter.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

void ContentSet::Add(const std::string& theName, std::string theBytes, bool isLoose)
{
    std::lock_guard<std::mutex> hold(mLock);
    auto& files = isLoose ? mLoose : mPacked;
    if (mPacked.count(theName) || mLoose.count(theName))
        throw std::logic_error("content file made twice: " + theName);
    files.emplace(theName, std::move(theBytes));
}

bool ContentSet::WriteFileAtomically(const std::string& thePath, const std::string& theBytes, std::string& theError)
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

bool ContentSet::WriteProgramFolder(const std::string& theFolder)
{
    PakWriter writer;
    for (const auto& [name, bytes] : mPacked)
    {
        std::string stored = name;
        for (char& c : stored)
            if (c == '/')
                c = '\\';
        if (!writer.AddFile(stored, bytes))
        {
            mErrorText = writer.ErrorText();
            return false;
        }
    }
    std::string archive = writer.Archive();
    if (!WriteFileAtomically(theFolder + "/main.pak", archive, mErrorText))
        return false;
    for (const auto& [name, bytes] : mLoose)
        if (!WriteFileAtomically(theFolder + "/" + name, bytes, mErrorText))
            return false;
    return true;
}

bool ContentSet::WriteTree(const std::string& theFolder)
{
    for (const auto* files : {&mPacked, &mLoose})
        for (const auto& [name, bytes] : *files)
            if (!WriteFileAtomically(theFolder + "/" + name, bytes, mErrorText))
                return false;
    return true;
}
