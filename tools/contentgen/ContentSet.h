// The generated content: every file by its name in the game's tree, kept in
// memory, then packed into main.pak or written out as a loose tree.
#pragma once

#include <map>
#include <mutex>
#include <string>

class ContentSet
{
public:
    // theName uses '/' between folders, as the game names its files.
    void Add(const std::string& theName, std::string theBytes);

    const std::map<std::string, std::string>& Files() const { return mFiles; }

    // main.pak in theFolder; false with ErrorText set on a failure.
    bool WriteArchive(const std::string& theFolder);
    // Every file as a plain tree below theFolder.
    bool WriteTree(const std::string& theFolder);
    const std::string& ErrorText() const { return mErrorText; }

private:
    std::mutex mLock;
    std::map<std::string, std::string> mFiles;
    std::string mErrorText;
};
