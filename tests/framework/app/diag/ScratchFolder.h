// A fresh working folder for one test, left again and removed afterwards.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

class ScratchFolder
{
public:
    ScratchFolder()
    {
        char here[4096];
        mPrevious = getcwd(here, sizeof(here)) ? here : ".";
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        char pattern[256];
        std::snprintf(pattern, sizeof(pattern), "/tmp/diag-%s-XXXXXX", info ? info->name() : "test");
        mPath = mkdtemp(pattern) ? pattern : "";
        if (!mPath.empty() && chdir(mPath.c_str()) != 0)
            mPath.clear();
    }
    ~ScratchFolder()
    {
        if (chdir(mPrevious.c_str()) != 0)
            return;
        if (!mPath.empty())
            std::system(("rm -rf '" + mPath + "'").c_str());
    }

    static void Write(const std::string& theName, const std::string& theBytes)
    {
        std::ofstream out(theName, std::ios::binary);
        out << theBytes;
    }
    static std::string Read(const std::string& theName)
    {
        std::ifstream in(theName, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool Exists(const std::string& theName) { return access(theName.c_str(), F_OK) == 0; }

    std::string mPath;
    std::string mPrevious;
};
