// A game application with a sound queue and a draw target for the screens
// of the front end, stepped frame by frame through the scene passes.
#pragma once

#include "tests/game/shell/GameAppFixture.h"

#include "game/shell/SoundQueue.h"

class ScreenFixture : public GameAppFixture
{
protected:
    void SetUp() override
    {
        GameAppFixture::SetUp();
        MakeApp();
        mApp->mSoundQueue = new SoundQueue(mApp.get());
        mTarget.reset(new Vesk::MemoryImage(mApp.get()));
        mTarget->CreateEmpty(mApp->mWidth, mApp->mHeight);
    }

    // One frame: the update and hover passes, the sound service and the draw pass.
    void Tick()
    {
        SceneTick(mFrame++);
        SceneHoverPass();
        mApp->mSoundQueue->Service();
        Vesk::Graphics g(mTarget.get());
        SceneDraw(&g);
    }

    uint32_t PixelAtVirtual(float theX, float theY) const
    {
        int x = (int)(mApp->mWidth / 2 + theX * mApp->mWidth / 1920);
        int y = (int)(mApp->mHeight / 2 + theY * mApp->mHeight / 1200);
        return mTarget->GetPixels()[y * mApp->mWidth + x];
    }

    int mFrame = 0;
};
