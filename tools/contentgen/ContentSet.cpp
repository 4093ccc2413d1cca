#include "tools/contentgen/ContentSet.h"

#include "tools/contentgen/FileWriter.h"
#include "tools/pak/PakWriter.h"

#include <stdexcept>

void ContentSet::Add(const std::string& theName, std::string theBytes)
{
    std::lock_guard<std::mutex> hold(mLock);
    if (!mFiles.emplace(theName, std::move(theBytes)).second)
        throw std::logic_error("content file made twice: " + theName);
}

bool ContentSet::WriteArchive(const std::string& theFolder)
{
    // Names in '\' form with no file times, so that the archive's bytes
    // depend on the contents alone.
    PakWriter writer;
    for (const auto& [name, bytes] : mFiles)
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
    return WriteFileAtomically(theFolder + "/main.pak", writer.Archive(), mErrorText);
}

bool ContentSet::WriteTree(const std::string& theFolder)
{
    for (const auto& [name, bytes] : mFiles)
        if (!WriteFileAtomically(theFolder + "/" + name, bytes, mErrorText))
            return false;
    return true;
}
