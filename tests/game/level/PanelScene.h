// The scene for the hint, intro and victory tests: the shell tests' scene
// root with one new profile, a sound queue whose requests the test reads, a
// fake music device, and the sample pictures when a test looks at frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "LevelTestScene.h"
#include "game/level/Player.h"
#include "game/shell/SoundQueue.h"
#include "tests/game/shell/GameAppFixture.h"
#include "tests/game/shell/SampleContent.h"

class PanelScene : public LevelTestScene
{
protected:
    void SetUp() override
    {
        LevelTestScene::SetUp();
        mFolder = std::make_unique<ShellTests::FolderScope>(
            std::string("panels-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (WithContent())
        {
            ASSERT_TRUE(ShellTests::LinkSamplePictures());
        }
        mSounds = new SoundQueue(mApp);
        mApp->mSoundQueue = mSounds;
        mApp->mMusicInterface = &mMusic;
        mApp->mCurrentSong = -1;
        CreateProfiles();
        CreateProfile(-1, "Kiki");
    }

    void TearDown() override
    {
        for (Player*& p : gPlayers)
        {
            delete p;
            p = nullptr;
        }
        gCurrentPlayer = nullptr;
        LevelTestScene::TearDown(); // the scene goes before the devices it calls
        mApp->mSoundQueue = nullptr;
        mApp->mMusicInterface = nullptr;
        delete mSounds;
        mFolder.reset();
    }

    virtual bool WithContent() { return false; }

    void Tick(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            SceneTick(++mFrame);
    }

    // The sound numbers asked for since the last call, lowest first,
    // clearing the requests (the queue is not serviced here).
    std::vector<int> TakeSounds()
    {
        std::vector<int> asked;
        for (SoundSlot* slot : mSounds->mSlots)
        {
            if (slot != nullptr && slot->mRequested)
                asked.push_back(slot->mId);
            if (slot != nullptr)
                slot->mRequested = false;
        }
        return asked;
    }

    // The music tracks faded in so far.
    std::vector<int> TracksStarted() const
    {
        std::vector<int> tracks;
        for (const std::string& call : mMusic.mCalls)
            if (call.rfind("in ", 0) == 0)
                tracks.push_back(std::stoi(call.substr(3)));
        return tracks;
    }

    std::unique_ptr<ShellTests::FolderScope> mFolder;
    SoundQueue* mSounds = nullptr;
    FakeMusic mMusic;
    int mFrame = 0;
};
