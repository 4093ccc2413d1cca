// A scratch folder under the temp folder, removed with everything in it when
// the fixture ends; files are made from (relative path, contents) pairs.
#pragma once

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

class TempTree
{
public:
    TempTree()
    {
        std::string pattern = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-test-XXXXXX";
        mRoot = mkdtemp(&pattern[0]);
    }
    ~TempTree()
    {
        nftw(mRoot.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
             FTW_DEPTH | FTW_PHYS);
    }
    std::string Path(const std::string& relative) const { return mRoot + "/" + relative; }
    void Folder(const std::string& relative) const { mkdir(Path(relative).c_str(), 0777); }
    void File(const std::string& relative, const std::string& contents = "x") const
    {
        std::ofstream(Path(relative), std::ios::binary) << contents;
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(Path(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& relative) const
    {
        struct stat info;
        return lstat(Path(relative).c_str(), &info) == 0;
    }
    const std::string& Root() const { return mRoot; }

private:
    std::string mRoot;
};
