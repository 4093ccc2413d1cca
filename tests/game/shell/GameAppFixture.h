// A game application for unit tests: private registry and data folders, a
// working folder that sees the generated content, fake sound and music
// devices, and a draw target the screens can be drawn into.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <ftw.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundInstance.h"
#include "framework/sound/SoundManager.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameWidget.h"
#include "game/shell/ObjBase.h"

// Every instance it hands out, with what was done to it.
class FakeSoundInstance : public Vesk::SoundInstance
{
public:
    int mId;
    int mPlays = 0;
    bool mLooping = false;
    bool mAutoRelease = false;
    bool mReleased = false;
    std::vector<double> mPitchShifts;

    explicit FakeSoundInstance(int theId) : mId(theId) {}
    void Release() override { mReleased = true; }
    void SetDefaultVolume(double) override {}
    void SetDefaultPan(int) override {}
    void ShiftPitch(double theSemitones) override { mPitchShifts.push_back(theSemitones); }
    void SetVolume(double) override {}
    void SetPan(int) override {}
    bool Play(bool theLooping, bool theAutoRelease) override
    {
        ++mPlays;
        mLooping = theLooping;
        mAutoRelease = theAutoRelease;
        return true;
    }
    void Stop() override {}
    bool IsPlaying() override { return false; }
    bool IsFinished() override { return false; }
    double GetVolume() override { return 1; }
};

class FakeSoundManager : public Vesk::SoundManager
{
public:
    std::map<int, std::string> mLoaded;
    std::vector<std::unique_ptr<FakeSoundInstance>> mInstances;
    bool mLimitReached = false;

    bool HasDevice() override { return false; }
    int FindOrLoadSound(const std::string&) override { return -1; }
    bool LoadSound(unsigned int theSlot, const std::string& theFileName) override
    {
        mLoaded[(int)theSlot] = theFileName;
        return true;
    }
    void UnloadSound(unsigned int theSlot) override { mLoaded.erase((int)theSlot); }
    void SetEffectsVolume(double) override {}
    bool SetSoundVolume(unsigned int, double) override { return true; }
    bool SetSoundPan(unsigned int, int) override { return true; }
    Vesk::SoundInstance* NewSoundInstance(unsigned int theSlot) override
    {
        if (mLimitReached)
            return nullptr;
        mInstances.emplace_back(new FakeSoundInstance((int)theSlot));
        return mInstances.back().get();
    }
    void UnloadAllSounds() override { mLoaded.clear(); }
    void DeleteAllInstances() override {}
    double GetMixerVolume() override { return 0; }
    void SetMixerVolume(double) override {}
    void Flush() override {}
    void AttachWindow(HWND, bool) override {}
    void StopAllInstances() override {}
    int FindFreeSoundId() override
    {
        for (int id = 0; id < 256; ++id)
            if (!mLoaded.count(id))
                return id;
        return -1;
    }
    int CountLoadedSounds() override { return (int)mLoaded.size(); }

    // Plays of one sound number, counted over all its instances.
    int PlaysOf(int theId) const
    {
        int plays = 0;
        for (const auto& instance : mInstances)
            if (instance->mId == theId)
                plays += instance->mPlays;
        return plays;
    }
};

class FakeMusic : public Vesk::MusicInterface
{
public:
    std::vector<std::pair<int, std::string>> mLoaded;
    std::vector<std::string> mCalls;

    bool LoadSong(int theSongId, const std::string& theFileName) override
    {
        mLoaded.emplace_back(theSongId, theFileName);
        return true;
    }
    void FadeInSong(int theSongId, int theOffset, double theSpeed, bool theNoLoop) override
    {
        mCalls.push_back("in " + std::to_string(theSongId) + " " + std::to_string(theOffset) + " " +
                         std::to_string(theSpeed) + (theNoLoop ? " once" : " loop"));
    }
    void FadeOutSong(int theSongId, bool theStopSong, double theSpeed) override
    {
        mCalls.push_back("out " + std::to_string(theSongId) + (theStopSong ? " stop " : " keep ") +
                         std::to_string(theSpeed));
    }
};

class TestGameApp : public GameApp
{
public:
    std::vector<std::string> mErrors;
    void ShowError(const std::string& theText) override { mErrors.push_back(theText); }
};

class GameAppFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-game-XXXXXX";
        mRoot = mkdtemp(&pattern[0]);
        for (const char* folder : {"config", "data", "run", "work", "work/properties"})
            mkdir(Path(folder).c_str(), 0700);
        for (const char* folder : {"images", "fonts", "sounds"})
            ASSERT_EQ(symlink((std::string(QUOBBLE_BINARY_DIR) + "/content/" + folder).c_str(),
                              Path(std::string("work/") + folder).c_str()),
                      0);
        std::ifstream manifest(std::string(QUOBBLE_BINARY_DIR) + "/content/properties/resources.xml");
        mManifest.assign(std::istreambuf_iterator<char>(manifest), std::istreambuf_iterator<char>());
        Write("work/properties/resources.xml", mManifest);
        setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
        setenv("XDG_DATA_HOME", Path("data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", Path("run").c_str(), 1);
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Win32Host::SetVirtualClock(true);
        char cwd[4096];
        mOldFolder = getcwd(cwd, sizeof(cwd)) ? cwd : "/";
        ASSERT_EQ(chdir(Path("work").c_str()), 0);
        gDesktopWidth = 1024;
        gDesktopHeight = 768;
    }

    void TearDown() override
    {
        mTarget.reset();
        mApp.reset();
        if (chdir(mOldFolder.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << mOldFolder;
        nftw(
            mRoot.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }

    std::string Path(const std::string& theRelative) const { return mRoot + "/" + theRelative; }
    void Write(const std::string& theRelative, const std::string& theContents) const
    {
        std::ofstream(Path(theRelative), std::ios::binary) << theContents;
    }

    // An application with fake devices and the manifest read, not started.
    TestGameApp* MakeApp()
    {
        mApp.reset(new TestGameApp());
        mSounds = new FakeSoundManager();
        mMusic = new FakeMusic();
        mApp->mSoundManager = mSounds;
        mApp->mMusicInterface = mMusic;
        mApp->LoadResourceList();
        return mApp.get();
    }

    // The loading thread's work and the completion hook, run in place.
    void Boot()
    {
        mApp->LoadInBackground();
        mApp->OnLoadingDone();
    }

    // One update and one draw of the game widget, as the main loop does.
    void Frame()
    {
        if (!mTarget)
        {
            mTarget.reset(new Vesk::MemoryImage(mApp.get()));
            mTarget->CreateEmpty(mApp->mWidth, mApp->mHeight);
        }
        ++mApp->mUpdateCount;
        mApp->mGameWidget->Update();
        Vesk::Graphics g(mTarget.get());
        mApp->mGameWidget->Draw(&g);
    }

    std::string mRoot;
    std::string mOldFolder;
    std::string mManifest;
    std::unique_ptr<TestGameApp> mApp;
    FakeSoundManager* mSounds = nullptr;
    FakeMusic* mMusic = nullptr;
    std::unique_ptr<Vesk::MemoryImage> mTarget;
};
