#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PlayerLevelScene.h"
#include "game/bugs/Bonus.h"
#include "game/bugs/BugObj.h"
#include "game/frontend/QBWindow.h"
#include "game/shell/GameRandom.h"
#include "game/level/ScoreBoard.h"
#include "game/level/WalkThru.h"
#include "game/shell/TextFade.h"

namespace
{
// A bug that tests itself against the rope at a given object's screen
// position in its update.
class TouchingBug : public ObjBase
{
public:
    TouchingBug(ObjBase* parent, ObjBase* at) : mAt(at)
    {
        SetParent(parent, nullptr);
        Activate(this, true);
    }
    bool Update() override
    {
        ObjBase::Update();
        mResult = Touch(mAt);
        return true;
    }
    static int Touch(ObjBase* at)
    {
        return gCurrentLevel->mRope->HitTest(at->mScreenX, at->mScreenY, 10, 10);
    }
    ObjBase* mAt;
    int mResult = -1;
};

class Monkey : public PlayerLevelScene
{
protected:
    // A box of 10 x 10 lattice steps: columns 10 and 20, rows 5 and 15.
    void BuildBox()
    {
        for (int i = 0; i < kGridRows; ++i)
        {
            Wall(10, i);
            Wall(20, i);
        }
        for (int i = 0; i < kGridColumns; ++i)
        {
            Wall(i, 5);
            Wall(i, 15);
        }
    }
};
}

TEST_F(Monkey, AimSpanTakesTheShorterSideAndTiesGoVertical)
{
    BuildBox();
    struct Case
    {
        int mCol, mRow;
        bool mVertical;
        int mStart, mEnd;
    };
    const Case cases[] = {
        {15, 10, true, 5, 15},   // 10 and 10: a tie is vertical
        {12, 7, true, 5, 15},    // 10 and 10
        {15, 20, false, 10, 20}, // 10 across, 16 down (rows 15..31)
        {25, 10, true, 5, 15},   // 19 across (20..39), 10 down
        {5, 2, true, 0, 5},      // 10 across (0..10), 5 down
    };
    for (const Case& c : cases)
    {
        AimAt(c.mCol, c.mRow);
        EXPECT_EQ(mMonkey->mAimCol, c.mCol);
        EXPECT_EQ(mMonkey->mAimRow, c.mRow);
        ASSERT_NE(mMonkey->mAimTarget, nullptr) << c.mCol << "," << c.mRow;
        EXPECT_EQ(mMonkey->mVertical != 0, c.mVertical) << c.mCol << "," << c.mRow;
        EXPECT_EQ(mMonkey->mSpanStart, c.mStart) << c.mCol << "," << c.mRow;
        EXPECT_EQ(mMonkey->mSpanEnd, c.mEnd) << c.mCol << "," << c.mRow;
        EXPECT_EQ(RopeObj::State(mRope), ROPE_PREVIEW);
    }
}

TEST_F(Monkey, AimPointsOnAPipeOrOffTheFieldAreNotTaken)
{
    AimAt(0, 10); // a border pipe
    EXPECT_EQ(mMonkey->mAimTarget, nullptr);
    AimAt(41, 10);
    EXPECT_EQ(mMonkey->mAimTarget, nullptr);
    EXPECT_NE(RopeObj::State(mRope), ROPE_PREVIEW);
    // Truncated toward zero: up to 31 units left of column 0's point still
    // aims at column 0, a little further at column -1... which is refused.
    AimAt(1, 10, -31 - 15 + 1);
    EXPECT_EQ(mMonkey->mAimCol, 0);
    AimAt(0, 10, -16 - 31);
    EXPECT_EQ(mMonkey->mAimCol, -1);
}

TEST_F(Monkey, RightClickFlipsTheSpanAndTheFlipHoldsUntilTheShot)
{
    BuildBox();
    AimAt(15, 10);
    ASSERT_TRUE(mMonkey->mVertical);
    Player::HandleClick(-1);
    EXPECT_FALSE(mMonkey->mVertical);
    EXPECT_EQ(mMonkey->mSpanStart, 10);
    EXPECT_EQ(mMonkey->mSpanEnd, 20);
    AimAt(13, 12); // moving inside the box keeps the chosen orientation
    EXPECT_FALSE(mMonkey->mVertical);
    Player::HandleClick(1);
    EXPECT_EQ(mMonkey->mMonkeyState, PLAYER_SHOOT);
    EXPECT_FALSE(mRope->mVertical);
    EXPECT_EQ(mMonkey->mFlipped, 0);
}

TEST_F(Monkey, FiringLocksTheNextShotAndLaunchesTheRope)
{
    BuildBox();
    AimAt(15, 10);
    Player::HandleClick(1);
    EXPECT_EQ(mMonkey->mShotLock, 50);
    EXPECT_EQ(mMonkey->mShotPhase, SHOT_FLYING);
    EXPECT_EQ(mMonkey->mArrowsShot, 1);
    EXPECT_EQ(RopeObj::State(mRope), ROPE_FLYING);
    EXPECT_EQ(mRope->mCol, 15);
    EXPECT_EQ(mRope->mSpanStart, 5);
    EXPECT_EQ(mRope->mSpanEnd, 15);
    Player::HandleClick(1); // locked: nothing fires
    EXPECT_EQ(mMonkey->mArrowsShot, 1);
}

TEST_F(Monkey, AShotResetsTheKillComboAClickThatFiresNothingDoesNot)
{
    BuildBox();
    AimAt(15, 10);
    gKillCombo = 3;
    Player::HandleClick(1);
    EXPECT_EQ(mMonkey->mArrowsShot, 1);
    EXPECT_EQ(gKillCombo, 0);
    gKillCombo = 2;
    Player::HandleClick(1); // locked
    EXPECT_EQ(mMonkey->mArrowsShot, 1);
    EXPECT_EQ(gKillCombo, 2);
}

TEST_F(Monkey, ShownCursorHidesTheMonkeyAndItsReturnLocksShotsForFiftyFrames)
{
    AimAt(15, 10);
    Cursor cursor;
    gGameCursor = &cursor;
    cursor.Activate(&cursor, false);
    Tick(1);
    EXPECT_TRUE(mMonkey->mHidden);
    Player::HandleClick(1);
    EXPECT_EQ(mMonkey->mArrowsShot, 0);
    cursor.Deactivate(&cursor);
    int frames = 0;
    while (mMonkey->mArrowsShot == 0 && frames < 100)
    {
        Tick(1);
        ++frames;
        EXPECT_FALSE(mMonkey->mHidden);
        Player::HandleClick(1);
    }
    gGameCursor = nullptr;
    EXPECT_EQ(frames, 51);
}

TEST_F(Monkey, LostLifeTimeline)
{
    AimAt(15, 10);
    mMonkey->mScore = 500;
    // A bug touches the plain rope during a frame, before the monkey's own
    // update in that frame, as bugs in the level do.
    Player::HandleClick(1);
    Tick(20);
    TouchingBug bug(mLevel, mRope->mArrows[0]);
    Tick(1);
    EXPECT_EQ(mMonkey->mLives, 5);
    EXPECT_EQ(mMonkey->mMonkeyState, PLAYER_HIT);
    EXPECT_FALSE(mMonkey->mMachine->IsActive());
    std::vector<std::pair<int, int>> changes; // (state, frames since the last change)
    int state = mMonkey->mMonkeyState;
    int frames = 0;
    for (int i = 0; i < 800 && changes.size() < 4; ++i)
    {
        ++frames;
        Tick(1);
        if (mMonkey->mMonkeyState != state)
        {
            state = mMonkey->mMonkeyState;
            changes.push_back({state, frames});
            frames = 0;
        }
    }
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0], std::make_pair((int)PLAYER_FALL, 51));
    EXPECT_EQ(changes[1].first, PLAYER_DIE);
    EXPECT_LE(changes[1].second, 201);
    EXPECT_EQ(changes[2], std::make_pair((int)PLAYER_DEAD, 105));
    EXPECT_EQ(changes[3], std::make_pair((int)PLAYER_AIM, 130));
    EXPECT_EQ(mMonkey->mLives, 5);
    EXPECT_EQ(mMonkey->mScore, 500);
}

TEST_F(Monkey, LastLifeEndsTheGameWithAPartialReset)
{
    AimAt(15, 10);
    mMonkey->mLives = 1;
    mMonkey->mScore = 500;
    mMonkey->mRavuvos = 40;
    mMonkey->mLevel = 6;
    mMonkey->mUpgrades[BUILDING_HOUSE].level = 2;
    Player::LoseLife();
    EXPECT_EQ(mMonkey->mLives, 0);
    while (mMonkey->mMonkeyState != PLAYER_NONE && mFrame < 1000)
        Tick(1);
    EXPECT_EQ(mMonkey->mMonkeyState, PLAYER_NONE);
    EXPECT_EQ(mMonkey->mLives, 6);
    EXPECT_EQ(mMonkey->mScore, 0);
    EXPECT_EQ(mMonkey->mSavedScore, 0);
    EXPECT_EQ(mMonkey->mRavuvos, 40);
    EXPECT_EQ(mMonkey->mSavedRavuvos, 40);
    EXPECT_EQ(mMonkey->mLevel, 6);
    EXPECT_EQ(mMonkey->mUpgrades[BUILDING_HOUSE].level, 2);
    EXPECT_EQ(mMonkey->mInUse, 1);
}

// The lives message keeps clear of a hint's bubble at the field's centre.
TEST_F(Monkey, LivesMessageStandsBelowAShownHint)
{
    // The lives message takes the next slot of the message ring; it is the
    // orange one (1, 0.35, 0).
    auto loseLife = [&] {
        TextFade* message = mLevel->mMessages[mLevel->mMessageIndex];
        message->SetParam(PARAM_GREEN, 1);
        Player::LoseLife();
        for (int i = 0; i < 800 && message->mParams[PARAM_GREEN] != 0.35f; ++i)
            Tick(1);
        return message->mParams[PARAM_GREEN] == 0.35f ? message->mParams[PARAM_Y] : -1.0f;
    };
    ASSERT_EQ(WalkThru::ShownText(), -1);
    EXPECT_EQ(loseLife(), 496.0f);
    Tick(400);
    // The hint pictures of the content set stand in as plain strips here.
    Anim* saved[kWalkThruPictureCount];
    for (int i = 0; i < kWalkThruPictureCount; ++i)
    {
        saved[i] = gWalkThruPictures[i];
        gWalkThruPictures[i] = Strip(480, 200);
    }
    WalkThru::StartForLevel(0);
    for (int i = 0; i < 2000 && WalkThru::ShownText() <= 0; ++i)
        Tick(1);
    EXPECT_GT(WalkThru::ShownText(), 0);
    EXPECT_EQ(loseLife(), Player::kLivesBelowHintY);
    WalkThru::EndActive();
    Tick(200);
    for (int i = 0; i < kWalkThruPictureCount; ++i)
        gWalkThruPictures[i] = saved[i];
}

TEST_F(Monkey, LivesLeftTexts)
{
    const std::pair<int, const char*> cases[] = {
        {0, "NO LIVES LEFT"}, {-1, "NO LIVES LEFT"}, {1, "1 LIFE LEFT"}, {2, "2 LIVES LEFT"}, {11, "11 LIVES LEFT"}};
    for (const auto& [lives, text] : cases)
    {
        char out[32];
        Player::FormatLivesLeft(lives, out, sizeof(out));
        EXPECT_STREQ(out, text);
    }
}

TEST_F(Monkey, EverySecondLifeLostInALevelLowersTheSkill)
{
    mMonkey->mSkill = 4;
    Player::LoseLife();
    EXPECT_EQ(mMonkey->mSkill, 4);
    Player::LoseLife();
    EXPECT_EQ(mMonkey->mSkill, 3);
    mMonkey->mSkill = 2;
    Player::LoseLife();
    Player::LoseLife();
    EXPECT_EQ(mMonkey->mSkill, 2);
}

TEST_F(Monkey, BunchesAreEarnedAtFillValuesOfFiveKPlusFour)
{
    struct Case
    {
        std::vector<int> mSteps;
        int mBunches;
    };
    const Case cases[] = {
        {{3, 4, 5}, 1},
        {{38, 39, 40}, 1},
        {{3, 5, 8, 10}, 0}, // jumps over 4 and 9
        {{4, 4, 4}, 1},     // an unchanged value counts once
        {{84, 86, 89, 90}, 2},
    };
    for (const Case& c : cases)
    {
        Player::BeginLevel();
        for (int percent : c.mSteps)
            Player::SetFillPercent(percent);
        EXPECT_EQ(mMonkey->mBunchesThisLevel, c.mBunches) << c.mSteps.front();
    }
    EXPECT_EQ(mMonkey->mOverFill, 5);
}

TEST_F(Monkey, DriftTestsTheSignedValues)
{
    mMonkey->mMonkeyState = PLAYER_AIM;
    Player::StopAiming();
    EXPECT_EQ(mMonkey->mMonkeyState, PLAYER_DRIFT);
    struct Case
    {
        float mX, mY;
        float mNextX, mNextY;
    };
    const Case cases[] = {
        {100, 50, 98, 49},
        {100, -50, 98, -49},
        {-100, 50, 0, 0}, // left of the centre line: put at the centre at once
        {0.001f, 50, 0, 0},
    };
    for (const Case& c : cases)
    {
        mMonkey->SetParam(PARAM_X, c.mX);
        mMonkey->SetParam(PARAM_Y, c.mY);
        Tick(1);
        EXPECT_NEAR(mMonkey->mParams[PARAM_X], c.mNextX, 1e-3) << c.mX << "," << c.mY;
        EXPECT_NEAR(mMonkey->mParams[PARAM_Y], c.mNextY, 1e-3) << c.mX << "," << c.mY;
    }
}

TEST_F(Monkey, HeldPowerUpAimTurns)
{
    Bonus bonus;
    mMonkey->mInLevel = false; // the level's start marked it; begin outside
    Player::HoldBonus(&bonus, 2); // not in a level yet
    EXPECT_EQ(mMonkey->mHeldBonus, nullptr);
    Player::SaveLevelStart();
    Player::HoldBonus(&bonus, 2);
    EXPECT_EQ(mMonkey->mHeldBonus, &bonus);
    EXPECT_EQ(bonus.mParent, mMonkey->mAimMarker);
    std::vector<int> cycle;
    for (int i = 0; i < 5; ++i)
        cycle.push_back(Player::CycleAim());
    EXPECT_EQ(cycle, (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_EQ(Player::FlipAim(), 3);
    EXPECT_EQ(Player::FlipAim(), 1);
    EXPECT_EQ(Player::ReleaseBonus(), &bonus);
    EXPECT_EQ(Player::ReleaseBonus(), nullptr);
    EXPECT_EQ(mMonkey->mHolding, 0);
}

TEST_F(Monkey, PointerMovesOnlyWithTheFocusAndInsideTheWindow)
{
    struct Case
    {
        bool mFocus;
        int mX, mY;
        bool mMay;
    };
    const Case cases[] = {
        {true, 960, 600, true},  {true, 0, 0, true},       {true, 1919, 1199, true}, {false, 960, 600, false},
        {true, -1, 600, false},  {true, 960, -24, false},  {true, 1920, 600, false}, {true, 960, 1200, false},
    };
    bool focus = mApp->mHasFocus;
    for (const Case& c : cases)
    {
        mApp->mHasFocus = c.mFocus;
        EXPECT_EQ(Player::PointerMayMoveTo(c.mX, c.mY), c.mMay) << c.mFocus << " " << c.mX << "," << c.mY;
    }
    mApp->mHasFocus = focus;
}

TEST_F(Monkey, ClickThatCannotShootAsksForSound43UnlessAWindowIsOpen)
{
    AimAt(0, 10); // on the border pipe
    TakeSound(43);
    Player::HandleClick(1);
    EXPECT_TRUE(TakeSound(43));
    gOpenWindowCount = 1;
    Player::HandleClick(1);
    EXPECT_FALSE(TakeSound(43));
    gOpenWindowCount = 0;
    AimAt(15, 10);
    TakeSound(24);
    Player::HandleClick(1);
    EXPECT_TRUE(TakeSound(24));
    EXPECT_FALSE(TakeSound(43));
}

TEST_F(Monkey, TooCloseVoiceIs44DuringItsCoolDownElseADrawnVoice)
{
    int counts[3] = {};
    for (uint32_t seed = 1; seed <= 60; ++seed)
    {
        SeedGameRandom(seed);
        int r = (int)(GameRandom() % 19);
        int expected = r <= 1 ? 47 : r <= 4 ? 46 : 45;
        SeedGameRandom(seed);
        mMonkey->mTooCloseCooldown = 0;
        TakeSound(expected);
        Player::SayTooClose();
        EXPECT_TRUE(TakeSound(expected)) << seed;
        ++counts[expected - 45];
        EXPECT_EQ(mMonkey->mTooCloseCooldown, 200);
        Player::SayTooClose();
        EXPECT_TRUE(TakeSound(44)) << seed;
    }
    EXPECT_GT(counts[0], counts[1]);
    EXPECT_GT(counts[0], counts[2]);
}

TEST_F(Monkey, BugWithinSixtyFourUnitsBlocksAPlainShotOnly)
{
    struct Case
    {
        int mArrows;
        float mDistance;
        bool mFires;
    };
    const Case cases[] = {
        {ARROW_PLAIN, 60, false}, {ARROW_PLAIN, 70, true}, {ARROW_FLAMING, 20, true}, {ARROW_MAGIC, 20, true}};
    for (const Case& c : cases)
    {
        AimAt(17, 13);
        mMonkey->mShotLock = 0;
        mMonkey->mShotPhase = SHOT_NONE;
        mMonkey->mMonkeyState = PLAYER_AIM;
        mRope->Restart();
        Player::SetArrowKind(c.mArrows);
        BugObj* bug = new BugObj();
        // The bug's own screen position is the one the rule measures.
        bug->mScreenX = mMonkey->mScreenX + c.mDistance;
        bug->mScreenY = mMonkey->mScreenY;
        Tick(1);
        bug->mScreenX = mMonkey->mScreenX + c.mDistance;
        bug->mScreenY = mMonkey->mScreenY;
        Tick(1);
        int shots = mMonkey->mArrowsShot;
        TakeSound(43);
        Player::HandleClick(1);
        EXPECT_EQ(mMonkey->mArrowsShot - shots, c.mFires ? 1 : 0) << c.mArrows << " at " << c.mDistance;
        EXPECT_EQ(TakeSound(43), !c.mFires) << c.mArrows << " at " << c.mDistance;
        bug->mAlive = false;
        bug->DeleteLater();
        Tick(1);
    }
}
