// A scratch environment for one application object: private registry,
// data and runtime folders, message boxes on stderr, and an application
// that keeps the error texts it would show.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/app/VeskApp.h"

class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern =
            std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-app-XXXXXX";
        mRoot = mkdtemp(&pattern[0]);
    }
    ~ScratchFolder()
    {
        nftw(
            mRoot.c_str(),
            [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    std::string Path(const std::string& relative) const { return mRoot + "/" + relative; }
    void Write(const std::string& relative, const std::string& contents) const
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

template <class Base> class RecordingApp : public Base
{
public:
    std::vector<std::string> mErrors;
    void ShowError(const std::string& theText) override { mErrors.push_back(theText); }
};

typedef RecordingApp<Vesk::VeskAppBase> TestBaseApp;
typedef RecordingApp<Vesk::VeskApp> TestProductApp;

class AppEnvironment : public testing::Test
{
protected:
    void SetUp() override
    {
        mkdir(mScratch.Path("config").c_str(), 0700);
        mkdir(mScratch.Path("data").c_str(), 0700);
        mkdir(mScratch.Path("run").c_str(), 0700);
        mkdir(mScratch.Path("work").c_str(), 0700);
        setenv("XDG_CONFIG_HOME", mScratch.Path("config").c_str(), 1);
        setenv("XDG_DATA_HOME", mScratch.Path("data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", mScratch.Path("run").c_str(), 1);
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        char cwd[4096];
        mOldFolder = getcwd(cwd, sizeof(cwd)) ? cwd : "/";
        ASSERT_EQ(chdir(mScratch.Path("work").c_str()), 0);
    }
    void TearDown() override
    {
        if (chdir(mOldFolder.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << mOldFolder;
        Win32Host::SetVirtualClock(false);
    }

    ScratchFolder mScratch;
    std::string mOldFolder;
};
