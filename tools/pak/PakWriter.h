// Builds pak archives: files are added in the order they should appear in
// the directory and written, scrambled, to a temporary file that then
// replaces the target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/services/PakInterface.h"

class PakWriter
{
public:
    // theName is stored as given: folders separated by '\', no '.' or '..'
    // parts, so that lookups find it. False when it is longer than a record
    // can hold.
    bool AddFile(const std::string& theName, const std::string& theContents, FILETIME theFileTime = {0, 0});
    // Every file below theFolder, names relative to it, in name order.
    // Symbolic links are skipped, never followed.
    bool AddFolder(const std::string& theFolder);

    // The whole archive as stored.
    std::string Archive() const;
    bool WriteTo(const std::string& thePath);

    const std::string& ErrorText() const { return mErrorText; }

private:
    bool AddFolderBelow(const std::string& theFolder, const std::string& thePrefix);

    struct File
    {
        std::string mName;
        std::string mContents;
        FILETIME mFileTime;
    };
    std::vector<File> mFiles;
    std::string mErrorText;
};
