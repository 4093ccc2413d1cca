// The game application on the sample content, from start-up into level 0
// and through the rope split entry points to the won level, each frame
// updated and drawn by the game widget as the main loop does. Frames of the
// arrival, a wall, a fill wave and the won level are checked by content;
// QUOBBLE_LEVEL_FRAMES=dir also writes them there as PNG.
#include "LevelAppFixture.h"

#include "framework/graphics/ImageLib.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/PauseWin.h"
#include "game/frontend/Transition.h"
#include "game/level/Board.h"
#include "game/level/FillWave.h"
#include "game/level/LevelObj.h"
#include "game/level/Player.h"
#include "game/level/RopeObj.h"
#include "game/shell/BugScore.h"
#include "game/shell/ObjString.h"

namespace
{
class LevelWin : public LevelAppFixture
{
protected:
    // Pixels of the frame that differ from theOther inside the box.
    int Differing(const std::vector<uint32_t>& theOther, int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += mTarget->GetPixels()[y * mTarget->mWidth + x] != theOther[y * mTarget->mWidth + x] ? 1 : 0;
        return n;
    }
    std::vector<uint32_t> Pixels() const
    {
        return std::vector<uint32_t>(mTarget->GetPixels(), mTarget->GetPixels() + mTarget->mWidth * mTarget->mHeight);
    }
};
} // namespace

TEST_F(LevelWin, LevelZeroIsPlayedToAWin)
{
    Player player;
    ASSERT_NO_FATAL_FAILURE(EnterLevel(player));
    LevelObj* level = gCurrentLevel;
    EXPECT_EQ(level->mLayout.mFillableCount, 31 * 23);

    // The field as the pieces gather: the frame changes while they rise,
    // and their sound plays once however many pieces start rising.
    RunUntil([&] { return level->mState == LEVEL_ASSEMBLING; });
    int pipeSounds = mSounds->PlaysOf(68);
    Frame();
    std::vector<uint32_t> early = Pixels();
    for (int i = 0; i < 380; ++i)
        Frame();
    Capture("arrival");
    int w = mTarget->mWidth, h = mTarget->mHeight;
    EXPECT_GT(Differing(early, 0, 0, w, h), w * h / 50) << "pieces rising over the screen";

    ASSERT_LT(RunUntil([&] { return level->mState == LEVEL_PLAYING; }), kFrameLimit);
    EXPECT_EQ(mSounds->PlaysOf(68) - pipeSounds, 1);
    RunUntil([&] { return FillCellsReady(); });
    std::vector<uint32_t> field = Pixels();
    LevelObj::PreviewSplit(20, 15, 1, 4, 27);
    LevelObj::CommitSplit(20, 15, 1, 4, 27);
    for (int i = 0; i < 12; ++i)
        Frame();
    Capture("wall");
    for (int i = 0; i < 30; ++i)
        Frame();
    Capture("wave");
    EXPECT_FALSE(FillWavesIdle()) << "the wave is on its way";
    EXPECT_GT(Differing(field, 0, 0, w, h), 500);

    for (int column = 18; player.mFillPercent < 85 && column > 5; column -= 2)
    {
        LevelObj::PreviewSplit(column, 15, 1, 4, 27);
        LevelObj::CommitSplit(column, 15, 1, 4, 27);
        for (int i = 0; i < 40; ++i)
            Frame();
    }
    ASSERT_LT(RunUntil([&] { return level->mState == LEVEL_COMPLETED; }), kFrameLimit);
    EXPECT_GE(player.mFillPercent, 85);
    for (int i = 0; i < 120; ++i)
        Frame();
    Capture("won");
    EXPECT_EQ(player.mLevel, 1);
    EXPECT_EQ(gCurrentLevel, level);
}

// Counts past the panel's and the pop-ups' layouts are written bounded: the
// banana text holds the largest count, a pop-up is clamped to four digits.
TEST_F(LevelWin, LargeCountsStayInsideTheirTexts)
{
    Player player;
    player.mLives = 4;
    ASSERT_NO_FATAL_FAILURE(EnterLevel(player));
    LevelObj* level = gCurrentLevel;
    EXPECT_STREQ(level->mLivesText->mText, "4") << "the profile's lives from the level's start";
    struct Case
    {
        int bananas;
        const char* text;
    } cases[] = {{0, "0"}, {99999, "99,999"}, {100000, "100,000"}, {2147483647, "2,147,483,647"}};
    for (const Case& c : cases)
    {
        player.mRavuvos = c.bananas;
        LevelObj::ShowRavuvoCount(level, false);
        EXPECT_STREQ(level->mRavuvoText->mText, c.text);
    }
    level->ShowScorePopup(123456, 100, 100);
    EXPECT_STREQ(level->mPopups[0]->mText, "9999");
    level->ShowScorePopup(7, 100, 100);
    EXPECT_STREQ(level->mPopups[1]->mText, "07");
    LevelObj::ShowLives(123456);
    EXPECT_STREQ(level->mLivesText->mText, "999");
    // The ring advances for the bonus caption's slot too.
    int ring = level->mMessageIndex;
    LevelObj::ShowMessage(0, "CAPTION", 620, 496, 0, 1, 1, 1, 1, 4);
    EXPECT_EQ(level->mMessageIndex, (ring + 1) % 4);
    Frame();
}

// The same level won by the monkey's own shots: the pointer aims, a click
// fires, the rope flies and its arrival splits the field. (Waiting frames
// are updated without a draw, to keep the run short.)
TEST_F(LevelWin, LevelZeroIsWonByTheMonkeysShots)
{
    ASSERT_LT(RunUntil([&] { return mWidget->mState == STATE_MENU && Transition::GetState() == TRANSITION_IDLE; }),
              kFrameLimit);
    ASSERT_GE(CreateProfile(-1, "Kiki"), 0);
    Player* player = gCurrentPlayer;
    ASSERT_NE(player, nullptr);
    mWidget->mMainMenu->mResult = MAIN_MENU_PLAY;
    ASSERT_LT(RunUntil([&] { return mWidget->mState == STATE_LEVEL && Transition::GetState() == TRANSITION_IDLE; }),
              kFrameLimit);
    LevelObj* level = gCurrentLevel;
    ASSERT_NE(level, nullptr);
    auto update = [&](int theFrames) {
        for (int i = 0; i < theFrames; ++i)
            mApp->mGameWidget->Update();
    };
    for (int i = 0; i < kFrameLimit && !(level->mState == LEVEL_PLAYING && FillCellsReady()); ++i)
        update(1);
    update(60);

    auto windowX = [&](int c) { return (int)((-844 + 31.0f * c + 960) / mApp->mWindowToVirtualX); };
    auto windowY = [&](int r) { return (int)((-480 + 31.0f * r - 24 + 600) / mApp->mWindowToVirtualY); };
    int shots = 0;
    for (int row : {15, 8, 22, 12, 19})
        for (int column = 34; player->mFillPercent < 85 && column > 5; column -= 2)
        {
            int x = windowX(column), y = windowY(row);
            for (int i = 0; i < 25; ++i)
            {
                mWidget->MouseMove(x, y);
                update(1);
            }
            mWidget->MouseDown(x, y, 1);
            mWidget->MouseUpPlain(x, y);
            ++shots;
            update(10);
            for (int i = 0; i < 600 && !(RopeObj::State(level->mRope) != ROPE_FLYING && FillWavesIdle()); ++i)
                update(1);
        }
    EXPECT_GE(player->mFillPercent, 85) << shots << " shots";
    for (int i = 0; i < kFrameLimit && level->mState != LEVEL_COMPLETED; ++i)
        update(1);
    EXPECT_EQ(level->mState, LEVEL_COMPLETED);
    EXPECT_EQ(player->mLevel, 1);
    for (int i = 0; i < 100; ++i)
        Frame();
    Capture("monkey-won");
    // The statistics with the monkey (the pointer) left on "Percent Filled".
    for (int i = 0; i < kFrameLimit && level->mStats == nullptr; ++i)
        update(1);
    ASSERT_NE(level->mStats, nullptr);
    int x = (int)((-844 + 620 + 960) / mApp->mWindowToVirtualX);
    int y = (int)((-480 + 496 - 32 - 232 + 96 + 600) / mApp->mWindowToVirtualY);
    for (int i = 0; i < 400; ++i)
    {
        mWidget->MouseMove(x, y);
        Frame();
    }
    Capture("monkey-stats");
}
