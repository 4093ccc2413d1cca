// Frames of a hint, the story intro and the victory drawn with the sample
// content, written as PNG below the build's look/ for a person to open, and
// checked for the pictures' ink where each part should stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelScene.h"
#include "game/level/Intro.h"
#include "game/level/Victory.h"
#include "game/level/WalkThru.h"

namespace
{
const uint32_t kGround = 0xFF142814;

class PanelsLook : public PanelScene
{
protected:
    bool WithContent() override { return true; }
    void SetUp() override
    {
        PanelScene::SetUp();
        // Strips live for the whole run: those first asked for by a test
        // without the sample pictures are read again now that they are here.
        for (Anim* strip : gStripList)
            if (strip->mPicture == nullptr)
                strip->Reload();
    }
    void TearDown() override
    {
        PanelScene::TearDown();
        gWalkThru = nullptr;
        gIntroDone = gIntroFinished = true;
    }

    // Pixels off the ground colour in a box around a virtual-space point.
    static int Ink(const std::vector<uint32_t>& pixels, float vx, float vy, int half)
    {
        int count = 0, cx = (int)vx + 960, cy = (int)vy + 600;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x)
                if (x >= 0 && y >= 0 && x < 1920 && y < 1200 && (pixels[y * 1920 + x] | 0xFF000000) != kGround)
                    ++count;
        return count;
    }
};
} // namespace

TEST_F(PanelsLook, HintBubbleOverTheField)
{
    WalkThru::LoadImages();
    WalkThru::StartLevel0Hints();
    Tick(30);
    std::vector<uint32_t> frame = Frame("hint-level0");
    // The first bubble stands above the field's centre.
    EXPECT_GT(Ink(frame, -224, -420, 60), 3000);
    EXPECT_EQ(Ink(frame, -224, 200, 60), 0);
}

TEST_F(PanelsLook, IntroCartFliesAndMonkey)
{
    Intro* intro = new Intro();
    Tick(760);
    std::vector<uint32_t> flies = Frame("intro-flies");
    // The cart has rolled in; the monkey walks beside it.
    EXPECT_GT(Ink(flies, intro->mCart->mScreenX, intro->mCart->mScreenY - 40, 60), 2000);
    EXPECT_GT(Ink(flies, intro->mMonkey->mScreenX, intro->mMonkey->mScreenY, 30), 300);
    while (!IntroDone() && mFrame < 4000)
        Tick();
    Tick(130); // the second bubble answers after 100 frames
    std::vector<uint32_t> talk = Frame("intro-talk");
    // The second speech bubble over the monkey.
    EXPECT_GT(Ink(talk, intro->mTalk2->mScreenX, intro->mTalk2->mScreenY, 60), 3000);
}

TEST_F(PanelsLook, VictoryScreen)
{
    Victory* victory = new Victory();
    Victory::Start(victory);
    Tick(200);
    std::vector<uint32_t> early = Frame("victory-sign");
    // Only the sign shows while the backdrop waits.
    EXPECT_GT(Ink(early, 0, -280, 80), 5000);
    EXPECT_EQ(Ink(early, 0, 430, 80), 0);
    Tick(400);
    std::vector<uint32_t> frame = Frame("victory");
    EXPECT_GT(Ink(frame, 0, 430, 80), 15000); // the monkeys
    EXPECT_GT(Ink(frame, victory->mTrophy->mScreenX, victory->mTrophy->mScreenY, 60), 8000);
}
