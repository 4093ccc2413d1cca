// The game application on the sample content playing levels 4, 20 and 120
// with their bugs: placed as the level's budget says, walking and flying the
// real field; a plain rope laid into a bug snaps and costs a life; a fill
// kills bugs at rising combo scores. QUOBBLE_LEVEL_FRAMES=dir writes a frame
// of each level's bugs there as PNG.
#include "LevelAppFixture.h"

#include <cstring>
#include <map>

#include "game/bugs/BugObj.h"
#include "game/level/FillObj.h"
#include "game/level/FillWave.h"
#include "game/level/LevelObj.h"
#include "game/level/PipeObj.h"
#include "game/level/Player.h"
#include "game/level/RopeObj.h"
#include "game/level/WalkThru.h"
#include "game/shell/TextFade.h"

namespace
{
class BugLevels : public LevelAppFixture, public testing::WithParamInterface<int>
{
protected:
    // Bugs of each stored kind the level's budget asked for, groups whole.
    static std::map<int, int> KindsAskedFor(const BugBudget& theBudget)
    {
        std::map<int, int> kinds;
        auto add = [&kinds](int kind) {
            int n = kind == BUG_ANT ? 6 : kind == BUG_CATERPILLAR ? 18 : kind == BUG_CENTIPEDE ? 16 : 1;
            kinds[kind == BUG_MOTH ? BUG_FLY : kind] += n;
        };
        for (int i = 0; i < theBudget.MadeFlyerCount(); ++i)
            add(theBudget.mFlyers[i]);
        for (int i = 0; i < theBudget.MadeCrawlerCount(); ++i)
            add(theBudget.mCrawlers[i]);
        return kinds;
    }
    static bool Shown(LevelObj* theLevel, const char* theText)
    {
        for (TextFade* message : theLevel->mMessages)
            if (message && message->mText && std::strcmp(message->mText, theText) == 0)
                return true;
        return false;
    }
    // Lays a plain rope from a bug's cell across open field and flies it
    // until it snaps or ends; false when no bug stands in the open.
    bool SnapARopeOnABug()
    {
        RunUntil([&] { return RopeObj::State(gCurrentLevel->mRope) == ROPE_IDLE && gCurrentPlayer->mMonkeyState == PLAYER_AIM; });
        int top = 0, bottom = 0;
        BugObj* bug = BugInTheOpen(&top, &bottom);
        if (!bug)
            return false;
        int lives = gCurrentPlayer->mLives;
        Player::SetArrowKind(ARROW_PLAIN);
        RopeObj::Launch(gCurrentLevel->mRope, true, bug->mColumn, bug->mRow, top, bottom);
        RunUntil([&] { return gCurrentPlayer->mLives < lives || RopeObj::State(gCurrentLevel->mRope) != ROPE_FLYING; });
        return true;
    }

    // A live bug over open field, with the pipes above and below its cell:
    // a vertical rope from there meets it at once.
    static BugObj* BugInTheOpen(int* theTop, int* theBottom)
    {
        for (int i = 0; BugObj* bug = BugObj::RegistryAt(i); ++i)
        {
            int c = bug->mColumn, r = bug->mRow;
            if (!bug->mAlive || bug->mLeaving || !IsOnGrid(c, r) || CellAt(c, r).pipe->mShape != PIPE_NONE)
                continue;
            int top = r, bottom = r;
            while (top > 0 && CellAt(c, top).pipe->mShape == PIPE_NONE)
                --top;
            while (bottom < 31 && CellAt(c, bottom).pipe->mShape == PIPE_NONE)
                ++bottom;
            *theTop = top;
            *theBottom = bottom;
            return bug;
        }
        return nullptr;
    }

};
} // namespace

TEST_P(BugLevels, BugsArePlacedAndPlayWithRopesAndFills)
{
    const int levelNumber = GetParam();
    Player player;
    player.mLevel = levelNumber;
    player.mHasCompletedLevel = 1;
    ASSERT_NO_FATAL_FAILURE(EnterLevel(player));
    LevelObj* level = gCurrentLevel;
    ASSERT_LT(RunUntil([&] { return level->mState == LEVEL_PLAYING; }), kFrameLimit);

    // Placed as the budget says: every registered bug stands on the field
    // and none was asked for that is not there.
    std::map<int, int> asked = KindsAskedFor(level->mBugBudget);
    std::map<int, int> placed;
    for (int i = 0; BugObj* bug = BugObj::RegistryAt(i); ++i)
    {
        EXPECT_TRUE(bug->mPlaced);
        ++placed[bug->mBugKind];
    }
    for (auto& [kind, n] : placed)
        EXPECT_LE(n, asked[kind]) << "kind " << kind;
    EXPECT_GT(gLiveBugCount, 0);

    for (int i = 0; i < 300; ++i)
        Frame();
    Capture("bugs-level-" + std::to_string(levelNumber));

    // A plain rope laid through a bug snaps: a life is lost.
    int lives = player.mLives;
    ASSERT_TRUE(SnapARopeOnABug());
    EXPECT_EQ(player.mLives, lives - 1);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_TRUE(Shown(level, "5 LIVES LEFT"));

    // Fills kill the bugs on and beside their squares; each kill scores the
    // next step of the combo.
    RunUntil([&] { return RopeObj::State(level->mRope) == ROPE_IDLE; });
    int score = player.mScore;
    ResetCombo();
    for (GridCell& cell : gGrid)
        if (IsSquareInField(cell.column, cell.row))
            cell.fill->mKilling = true;
    Frame();
    int kills = gKillCombo;
    EXPECT_GT(kills, 0);
    EXPECT_EQ(player.mScore - score, 100 * kills * (kills + 1) / 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, BugLevels, testing::Values(4, 20, 120));

TEST_F(BugLevels, SixLivesLostToBugsEndTheGame)
{
    Player player;
    player.mLevel = 4;
    player.mHasCompletedLevel = 1;
    ASSERT_NO_FATAL_FAILURE(EnterLevel(player));
    LevelObj* level = gCurrentLevel;
    ASSERT_LT(RunUntil([&] { return level->mState == LEVEL_PLAYING; }), kFrameLimit);
    for (int tries = 0; player.mLives > 0 && tries < 12; ++tries)
        ASSERT_TRUE(SnapARopeOnABug());
    EXPECT_EQ(player.mLives, 0);
    ASSERT_LT(RunUntil([&] { return level->mState == LEVEL_GAME_OVER; }), kFrameLimit);
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_TRUE(Shown(level, "GAME OVER"));
    EXPECT_LT(RunUntil([&] { return level->mState == LEVEL_LEFT; }), kFrameLimit);
    // Back to the main menu behind the doors and their loading text.
    ASSERT_LT(RunUntil([&] { return Transition::GetState() == TRANSITION_CLOSED; }), kFrameLimit);
    Capture("game-over-doors");
    EXPECT_LT(RunUntil([&] { return mWidget->mState == STATE_MENU && Transition::GetState() == TRANSITION_IDLE; }),
              kFrameLimit);
}

// A life lost while a hint is up: "5 LIVES LEFT" shows below the hint's
// bubble, then the monkey comes back under its glowing flare.
// QUOBBLE_LEVEL_FRAMES=dir writes both moments.
TEST_F(BugLevels, ALifeLostUnderAHintAndTheRespawn)
{
    Player player;
    player.mLevel = 1;
    player.mHasCompletedLevel = 1;
    ASSERT_NO_FATAL_FAILURE(EnterLevel(player));
    LevelObj* level = gCurrentLevel;
    // Waits are updated without a draw, to keep the run short.
    auto updateUntil = [&](auto theDone) {
        for (int i = 0; i < kFrameLimit && !theDone(); ++i)
            mWidget->Update();
        return theDone();
    };
    ASSERT_TRUE(updateUntil([&] { return level->mState == LEVEL_PLAYING && WalkThru::ShownText() > 0; }));
    ASSERT_TRUE(SnapARopeOnABug());
    EXPECT_EQ(player.mLives, 5);
    TextFade* lives = nullptr;
    for (TextFade* message : level->mMessages)
        if (message && message->mText && std::strcmp(message->mText, "5 LIVES LEFT") == 0)
            lives = message;
    ASSERT_NE(lives, nullptr);
    ASSERT_GT(WalkThru::ShownText(), 0) << "the hint is still up";
    EXPECT_FLOAT_EQ(lives->mParams[PARAM_Y], Player::kLivesBelowHintY) << "in the level's frame";
    for (int i = 0; i < 90; ++i)
        Frame();
    Capture("hint-life-lost");
    ASSERT_TRUE(updateUntil([&] { return player.mMonkeyState == PLAYER_AIM && player.mFlare->mActive; }));
    for (int i = 0; i < 36; ++i)
        Frame();
    Capture("respawn");
}
