// A fresh temporary folder that is the working folder for one test, with
// helpers to write files and archives into it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class PakTestFolder
{
public:
    PakTestFolder()
    {
        char saved[4096];
        if (getcwd(saved, sizeof(saved)) != nullptr)
            mSavedFolder = saved;
        std::string pattern = std::filesystem::temp_directory_path().string() + "/quobble-pak-XXXXXX";
        char* made = mkdtemp(&pattern[0]);
        EXPECT_NE(made, nullptr);
        mPath = pattern;
        EXPECT_TRUE(SetCurrentDirectoryA(mPath.c_str()));
    }
    ~PakTestFolder()
    {
        SetCurrentDirectoryA(mSavedFolder.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }

    const std::string& Path() const { return mPath; }

    void Write(const std::string& theRelativePath, const std::string& theContents) const
    {
        std::filesystem::path path = std::filesystem::path(mPath) / theRelativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << theContents;
    }

    static std::string ReadAll(const std::string& thePath)
    {
        std::ifstream in(thePath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string mSavedFolder;
    std::string mPath;
};
