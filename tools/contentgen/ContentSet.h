// The generated content: every file by its name in the game's tree, kept in
// memory, then written out as a loose tree, packed into main.pak, or (the
// music) written loose beside the archive.
#pragma once

#include <map>
#include <mutex>
#include <string>

class ContentSet
{
public:
    // theName uses '/' between folders, as the game names its files.
    void Add(const std::string& theName, std::string theBytes, bool isLoose = false);

    const std::map<std::string, std::string>& PackedFiles() const { return mPacked; }
    const std::map<std::string, std::string>& LooseFiles() const { return mLoose; }

    // main.pak and the loose files below theFolder; false with ErrorText set
    // on the first failure.
    bool WriteProgramFolder(const std::string& theFolder);
    // Every file, packed or loose, as a plain tree below theFolder.
    bool WriteTree(const std::string& theFolder);
    const std::string& ErrorText() const { return mErrorText; }

    // Writes theBytes to thePath through a temporary file and a rename,
    // making the folders on the way.
    static bool WriteFileAtomically(const std::string& thePath, const std::string& theBytes, std::string& theError);

private:
    std::mutex mLock;
    std::map<std::string, std::string> mPacked;
    std::map<std::string, std::string> mLoose;
    std::string mErrorText;
};
