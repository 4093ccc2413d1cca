// A game application with its sound queue, the plain font and a draw target
// for the front-end windows, stepped frame by frame through the scene
// passes, with the pointer and clicks given in the 1920 x 1200 space.
#pragma once

#include "tests/game/shell/GameAppFixture.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/graphics/ImageLib.h"
#include "game/frontend/AskWin.h"
#include "game/frontend/HitDepthStack.h"
#include "game/frontend/QBWindow.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/QBFont.h"
#include "game/shell/SoundQueue.h"

class FrontEndFixture : public GameAppFixture
{
protected:
    void SetUp() override
    {
        GameAppFixture::SetUp();
        MakeApp();
        Anim::SetStripApplication();
        delete gSceneRoot;
        InitScene(mApp.get());
        HitDepthStack::Clear();
        CreateProfiles();
        gMinHitDepth = 0;
        gPauseLevel = 0;
        gOpenWindowCount = 0;
        gHoverObject = gPressedObject = nullptr;
        gMouseButtonDown = false;
        mApp->mSoundQueue = new SoundQueue(mApp.get());
        mApp->mFont = LoadQBFont("fonts/DerodOzoduRivizeviri52.txt", false);
        // The loading step that makes the shared button strips, as at start-up.
        AskWin::LoadImages();
        mTarget.reset(new Vesk::MemoryImage(mApp.get()));
        mTarget->CreateEmpty(mApp->mWidth, mApp->mHeight);
        MoveTo(5000, 5000);
    }
    void TearDown() override
    {
        for (Player*& p : gPlayers)
        {
            delete p;
            p = nullptr;
        }
        gCurrentPlayer = nullptr;
        gCurrentPlayerIndex = -1;
        delete gSceneRoot;
        gSceneRoot = nullptr;
        gHoverObject = gPressedObject = nullptr;
        GameAppFixture::TearDown();
    }

    // Frames of the update pass and the sound service; the last one also
    // draws (the draw pass picks the object under the pointer).
    void Tick(int theFrames = 1)
    {
        for (int i = 0; i < theFrames; ++i)
        {
            SceneTick(mFrame++);
            SceneHoverPass();
            mApp->mSoundQueue->Service();
            if (i + 1 < theFrames)
                continue;
            Vesk::Graphics g(mTarget.get());
            g.SetColor(Vesk::Color(0, 0, 0));
            g.FillRectangle(0, 0, mApp->mWidth, mApp->mHeight);
            SceneDraw(&g);
        }
    }
    // The pointer at a point of the virtual space (0, 0 is the centre).
    void MoveTo(float theX, float theY)
    {
        SetMousePos((int)(mApp->mWidth / 2 + theX * mApp->mWidth / 1920),
                    (int)(mApp->mHeight / 2 + theY * mApp->mHeight / 1200));
    }
    // A click at an object's place, through the draw pass's hover
    // picking; false when the object was not the one under the pointer.
    bool ClickOn(ObjBase* theObj)
    {
        MoveTo(theObj->mScreenX, theObj->mScreenY);
        Tick();
        bool hovered = gHoverObject == theObj;
        SceneMouseDown();
        SceneMouseUp();
        return hovered;
    }
    int Plays(int theSound) const { return mSounds->PlaysOf(theSound); }

    // The frame as a PNG below the working folder's "frames".
    void SaveFrame(const std::string& theName)
    {
        ImageLib::Image picture(mTarget->mWidth, mTarget->mHeight);
        const uint32_t* pixels = mTarget->GetPixels();
        for (int i = 0; i < mTarget->mWidth * mTarget->mHeight; ++i)
            picture.mBits[i] = pixels[i] | 0xFF000000u;
        std::string folder = std::string(QUOBBLE_BINARY_DIR) + "/frontend-frames";
        CreateDirectoryA(folder.c_str(), nullptr);
        ImageLib::SavePNG(folder + "/" + theName + ".png", &picture);
    }

    // The whole user-data file, or "" when missing.
    static std::string ReadUserFile(const char* theName)
    {
        std::string bytes;
        if (FILE* file = win_fopen(GetUserDataPath(theName).c_str(), "rb"))
        {
            char buffer[512];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
                bytes.append(buffer, n);
            fclose(file);
        }
        return bytes;
    }
    static void WriteUserFile(const char* theName, const std::string& theBytes)
    {
        FILE* file = win_fopen(GetUserDataPath(theName).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        fwrite(theBytes.data(), 1, theBytes.size(), file);
        fclose(file);
    }

    int mFrame = 0;
};
