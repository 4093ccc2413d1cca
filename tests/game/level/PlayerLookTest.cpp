// Frames of the aim preview and of a rope in flight drawn with the sample
// content, written as PNG below the working folder's look/ for a person to
// open, and checked for the arrows' ink where the rope lies.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlayerLevelScene.h"
#include "game/level/ScoreBoard.h"
#include "game/level/Stats.h"
#include "game/shell/QBFont.h"

namespace
{
class Look : public PlayerLevelScene
{
protected:
    bool WithContent() override { return true; }

    // Pixels within a box around a window point that differ from the
    // background.
    static int Ink(const std::vector<uint32_t>& pixels, int cx, int cy, int half)
    {
        int count = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x)
                if (x >= 0 && y >= 0 && x < 1920 && y < 1200 && (pixels[y * 1920 + x] & 0xFFFFFF) != 0x142814)
                    ++count;
        return count;
    }
};
}

TEST_F(Look, AimPreviewAndRopeInFlight)
{
    AimAt(15, 10);
    Tick(30);
    std::vector<uint32_t> preview = Frame("aim-preview");
    // The monkey at the mouse and the preview arrows at the span's ends.
    EXPECT_GT(Ink(preview, (int)mMonkey->mWorldParams[PARAM_X], (int)mMonkey->mWorldParams[PARAM_Y], 40), 200);
    ObjBase* arrow = mRope->mArrows[0];
    EXPECT_GT(Ink(preview, (int)arrow->mWorldParams[PARAM_X], (int)arrow->mWorldParams[PARAM_Y], 20), 50);

    Player::HandleClick(1);
    Tick(60);
    std::vector<uint32_t> flight = Frame("rope-in-flight");
    ObjBase* part = mRope->mParts[1];
    ASSERT_TRUE(part->IsActive());
    EXPECT_GT(Ink(flight, (int)part->mWorldParams[PARAM_X], (int)part->mWorldParams[PARAM_Y], 10), 20);

    // A flipped, horizontal shot: the arrows point along the row.
    Tick(400);
    AimAt(15, 10);
    Player::HandleClick(-1);
    Player::HandleClick(1);
    Tick(60);
    Frame("rope-across");
}

TEST_F(Look, ScoreBoardAndStatistics)
{
    QBFont* plain = LoadQBFont(QUOBBLE_BINARY_DIR "/content/fonts/DerodOzoduRivizeviri52.txt", false);
    QBFont* red = LoadQBFont(QUOBBLE_BINARY_DIR "/content/fonts/DerodOzoduRivizeviri52_red.txt", false);
    mApp->mFont = plain;
    mApp->mRedFont = red;
    mMonkey->mBattleMonkeys = 2;
    mMonkey->mScore = 1234567;
    mMonkey->mSectionProgress = 0.5f;
    ScoreBoard* board = new ScoreBoard();
    SetScoreBoardForProfiles(board);
    ScoreBoard::Show(board);
    for (int percent = 1; percent <= 24; ++percent)
        Player::SetFillPercent(percent);
    mMonkey->mArrowsShot = 3;
    mMonkey->mLevelBonus = 1400;
    mMonkey->mOverFill = 2;
    Tick(320);
    std::vector<uint32_t> boardFrame = Frame("score-board");
    EXPECT_FALSE(ScoreBoard::IsOutOfView(board));
    Stats* panel = new Stats(mLevel, 620, 496);
    Tick(400);
    std::vector<uint32_t> statsFrame = Frame("statistics");
    EXPECT_TRUE(Stats::IsClickable(panel));
    // The panel's centre lies at the field's centre on the screen.
    EXPECT_GT(Ink(statsFrame, (int)panel->mWorldParams[PARAM_X], (int)panel->mWorldParams[PARAM_Y], 100), 2000);
    mApp->mFont = mApp->mRedFont = nullptr;
}
