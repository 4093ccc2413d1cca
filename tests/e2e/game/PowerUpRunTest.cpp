// The game application on the sample content, from level 4 on with a fixed
// seed: every power-up in turn forced as the newly enabled type, delivered
// by a fill over the coin's square, used with scripted right and left
// clicks, seen to kill what it should, and ended by the level's end, the
// in-level menu's exit or game over with nothing of it left on: no
// slow-down, no kill zone, plain arrows, no current power-up.
// QUOBBLE_LEVEL_FRAMES=dir writes a frame of each power-up in action.
#include "LevelAppFixture.h"

#include <cmath>
#include <string>

#include "game/bugs/Bonus.h"
#include "game/bugs/BonusCoin.h"
#include "game/bugs/BugKeys.h"
#include "game/bugs/BugKind.h"
#include "game/bugs/BugObj.h"
#include "game/frontend/InGameMenu.h"
#include "game/frontend/MenuButton.h"
#include "game/level/FillObj.h"
#include "game/level/FillWave.h"
#include "game/level/GridCell.h"
#include "game/level/LevelObj.h"
#include "game/level/PipeObj.h"
#include "game/level/Player.h"
#include "game/level/RopeObj.h"
#include "game/shell/GameRandom.h"

namespace
{
// A bug with no behaviour of its own that stands where the test puts it:
// the bait a power-up is aimed at.
class BaitBug : public BugObj
{
public:
    BaitBug() { SetKindAndSize(BUG_BEETLE, 2, 2); }
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override
    {
        BugObj::Spawn(segmentKind, spacing, leader, prev);
        PlaySequence(AddKeySequence(this, {NewKey(100000)}));
    }
};

// How the clicks use a power-up and where its bait stands.
enum Use
{
    USE_HELD,   // right click turns the aim, left click deploys
    USE_ROPE,   // left click fires a rope with the power-up's arrows
    USE_SCREEN, // works the whole screen on delivery, no click
};
enum Bait
{
    BAIT_NONE,
    BAIT_ON_IT,   // on the power-up, from the left click on
    BAIT_AHEAD,   // ahead of it in its aim, from the left click on
    BAIT_IN_PATH, // where it was at the left click, moved ahead in its aim
    BAIT_ON_ARROW // on the rope's first arrow while it flies
};

struct Kind
{
    int type;
    Use use;
    Bait bait;
    float ahead;   // distance of BAIT_AHEAD and BAIT_IN_PATH
    int kills;     // at least this many bugs killed while it is in use
    bool baitDies; // the bait is among them
    int frames;    // updates it is given after the clicks
    int slow;      // the bugs' slow-down a third of the way in
    int zone;      // the kill zone then
    bool dims;     // the backdrop is darkened then
};

const Kind kKinds[] = {
    {BONUS_SHOT_SPEED, USE_ROPE, BAIT_NONE, 0, 0, false, 200, 0, KILL_ZONE_OFF, false},
    {BONUS_BOMB, USE_HELD, BAIT_ON_IT, 0, 1, true, 200, 0, KILL_ZONE_OFF, false},
    {BONUS_FLY_PAPER, USE_HELD, BAIT_NONE, 0, 0, false, 200, 0, KILL_ZONE_STICK, false},
    {BONUS_ZAPPER, USE_HELD, BAIT_ON_IT, 0, 1, true, 200, 0, KILL_ZONE_KILL, false},
    {BONUS_SWAT, USE_HELD, BAIT_AHEAD, 110, 1, true, 200, 0, KILL_ZONE_OFF, false},
    {BONUS_SPEAR_CRAFT, USE_ROPE, BAIT_ON_ARROW, 0, 1, true, 600, 0, KILL_ZONE_OFF, false},
    {BONUS_MAGIC_ARROWS, USE_ROPE, BAIT_ON_ARROW, 0, 1, true, 600, 0, KILL_ZONE_OFF, false},
    {BONUS_MISSILE, USE_HELD, BAIT_IN_PATH, 250, 1, true, 200, 0, KILL_ZONE_OFF, false},
    {BONUS_CANNON, USE_HELD, BAIT_IN_PATH, 200, 1, true, 200, 0, KILL_ZONE_OFF, false},
    {BONUS_RAIN, USE_SCREEN, BAIT_NONE, 0, 0, false, 700, 3, KILL_ZONE_OFF, true},
    {BONUS_HURRICANE, USE_SCREEN, BAIT_NONE, 0, 1, false, 700, 1, KILL_ZONE_OFF, true},
    {BONUS_EARTHQUAKE, USE_SCREEN, BAIT_NONE, 0, 1, false, 700, 1, KILL_ZONE_OFF, false},
    {BONUS_PARROT, USE_HELD, BAIT_ON_IT, 0, 1, true, 600, 0, KILL_ZONE_OFF, false},
    {BONUS_TARZAN, USE_SCREEN, BAIT_NONE, 0, 1, false, 700, 2, KILL_ZONE_OFF, false},
    {BONUS_DISCO, USE_SCREEN, BAIT_NONE, 0, 0, false, 700, 0, KILL_ZONE_OFF, true},
    {BONUS_ATTACK, USE_SCREEN, BAIT_NONE, 0, 1, false, 700, 0, KILL_ZONE_OFF, false},
    {BONUS_PLOON, USE_HELD, BAIT_AHEAD, 140, 1, true, 400, 0, KILL_ZONE_OFF, false},
    {BONUS_MINE, USE_HELD, BAIT_ON_IT, 0, 1, true, 200, 0, KILL_ZONE_OFF, false},
};

class PowerUpRun : public LevelAppFixture
{
protected:
    // A new profile on level 4 with every power-up enabled and a full row
    // of pea shooters, the seed fixed.
    void SetUp() override
    {
        LevelAppFixture::SetUp();
        ASSERT_LT(RunUntil([&] { return mWidget->mState == STATE_MENU && Transition::GetState() == TRANSITION_IDLE; }),
                  kFrameLimit);
        ASSERT_GE(CreateProfile(-1, "Kiki"), 0);
        mPlayer = gCurrentPlayer;
        ReadyTheProfile();
        SeedGameRandom(4711);
        SeedRuntimeRand(4711);
    }

    // Also after a game over has reset the profile.
    void ReadyTheProfile()
    {
        mPlayer->mLevel = 4;
        mPlayer->mHasCompletedLevel = 1;
        mPlayer->mBattleMonkeys = 4;
        mPlayer->mLives = 5;
        for (int& disabled : mPlayer->mBonusDisabled)
            disabled = 0;
    }

    // From the main menu into the profile's level again.
    void PlayAgain()
    {
        ASSERT_LT(
            UpdateUntil([&] { return mWidget->mState == STATE_MENU && Transition::GetState() == TRANSITION_IDLE; }),
            kFrameLimit);
        ReadyTheProfile();
        mWidget->mMainMenu->mResult = MAIN_MENU_PLAY;
        ASSERT_LT(
            UpdateUntil([&] { return mWidget->mState == STATE_LEVEL && Transition::GetState() == TRANSITION_IDLE; }),
            kFrameLimit);
    }

    // A plain rope laid through a bug standing in the open: it snaps.
    void SnapARope()
    {
        for (int r = 4; r < 28; ++r)
            for (int c = 4; c < 36; ++c)
            {
                if (!IsSquareInField(c, r) || CellAt(c, r).pipe->mShape != PIPE_NONE || CellAt(c, r).fill->IsQueued())
                    continue;
                int top = r, bottom = r;
                while (top > 0 && CellAt(c, top).pipe->mShape == PIPE_NONE)
                    --top;
                while (bottom < kGridRows - 1 && CellAt(c, bottom).pipe->mShape == PIPE_NONE)
                    ++bottom;
                BaitBug* bait = MakeBait();
                int lives = mPlayer->mLives;
                RopeObj::Launch(gCurrentLevel->mRope, true, c, r, top, bottom);
                UpdateUntil([&] {
                    Stand(bait, CellAt(c, r).fill->mScreenX, CellAt(c, r).fill->mScreenY);
                    return mPlayer->mLives < lives;
                },
                            600);
                ASSERT_LT(mPlayer->mLives, lives) << "the rope snapped on the bug";
                return;
            }
        FAIL() << "no open square";
    }

    void Update(int theFrames)
    {
        for (int i = 0; i < theFrames; ++i)
            mWidget->Update();
    }
    template <typename Done> int UpdateUntil(Done theDone, int theLimit = kFrameLimit)
    {
        int frames = 0;
        while (!theDone() && frames < theLimit)
            mWidget->Update(), ++frames;
        return frames;
    }

    // The level assembles with type forced as the newly enabled one; play
    // begins with the coin offering it.
    void PlayWithOffered(int theType)
    {
        LevelObj* level = gCurrentLevel;
        ASSERT_LT(UpdateUntil([&] { return level->mState == LEVEL_ASSEMBLING || level->mState == LEVEL_PLAYING; }),
                  kFrameLimit);
        ASSERT_EQ(level->mState, LEVEL_ASSEMBLING) << "forced before play begins";
        gNewBonusType = theType;
        ASSERT_LT(UpdateUntil([&] { return level->mState == LEVEL_PLAYING; }), kFrameLimit);
        ASSERT_LT(UpdateUntil([&] { return FillCellsReady() && mPlayer->mMonkeyState == PLAYER_AIM; }), kFrameLimit);
        ASSERT_NE(gBonusCoin, nullptr) << "the coin appears from level 4 on";
        EXPECT_EQ(gBonusCoin->OfferedType(), theType);
        EXPECT_EQ(gNewBonusType, -1) << "offered once";
    }

    // A fill wave over the coin's square alone, as a split queues one.
    Bonus* FillTheCoinSquare()
    {
        BonusCoin* coin = gBonusCoin;
        FillObj* fill = CellAt(coin->mColumn, coin->mRow).fill;
        StartFillWave();
        fill->QueueFill(coin->mColumn, coin->mRow);
        AddPendingWave();
        MarkLastCell();
        Bonus* bonus = coin->mBonuses[coin->mOfferedIndex];
        UpdateUntil([&] { return coin->mCollected && (bonus->mBonusState != BONUS_IDLE || gCurrentBonus == nullptr) &&
                                 coin->mCurrentKeyFrame != coin->mFlightKey; },
                    600);
        return bonus;
    }

    float WindowX(float theScreenX) const { return (theScreenX + 960) / mApp->mWindowToVirtualX; }
    float WindowY(float theScreenY) const { return (theScreenY + 600) / mApp->mWindowToVirtualY; }

    void Click(bool theRight)
    {
        int x = (int)WindowX(mPlayer->mScreenX), y = (int)WindowY(mPlayer->mScreenY);
        mWidget->MouseDown(x, y, theRight ? -1 : 1);
        mWidget->MouseUpPlain(x, y);
    }

    // The pointer on an open field square well away from the monkey, so
    // the monkey aims a rope there.
    bool AimAtOpenField()
    {
        for (int r = 6; r < 26; ++r)
            for (int c = 8; c < 32; ++c)
            {
                GridCell& cell = CellAt(c, r);
                if (!IsSquareInField(c, r) || cell.pipe->mShape != PIPE_NONE || cell.fill->IsQueued())
                    continue;
                float sx = cell.fill->mScreenX, sy = cell.fill->mScreenY;
                for (int i = 0; i < 40 && (mPlayer->mAimTarget == nullptr || mPlayer->mTooCloseNow); ++i)
                {
                    mWidget->MouseMove((int)WindowX(sx), (int)WindowY(sy));
                    Update(1);
                }
                if (mPlayer->mAimTarget != nullptr && !mPlayer->mTooCloseNow)
                    return true;
            }
        return false;
    }

    BaitBug* MakeBait()
    {
        BaitBug* bug = new BaitBug();
        bug->Spawn(SEGMENT_HEAD, 0, nullptr, nullptr);
        bug->PlaceAtCell(1, 1);
        gCurrentLevel->LinkBug(bug);
        bug->Activate(bug, false);
        return bug;
    }

    // Stands the bug at a screen position.
    static void Stand(BugObj* theBug, float theX, float theY)
    {
        ObjBase* layer = theBug->mParent;
        float sx = std::fabs(layer->mWorldParams[PARAM_SCALE_X]) * gPositionScaleX;
        float sy = std::fabs(layer->mWorldParams[PARAM_SCALE_Y]) * gPositionScaleY;
        theBug->SetParam(PARAM_X, (WindowOf(theX, true) - layer->mWorldParams[PARAM_X]) / sx);
        theBug->SetParam(PARAM_Y, (WindowOf(theY, false) - layer->mWorldParams[PARAM_Y]) / sy);
        theBug->UpdateWorld();
    }
    static float WindowOf(float theScreen, bool theX)
    {
        return (theScreen + (theX ? 960 : 600)) / (theX ? gGameApp->mWindowToVirtualX : gGameApp->mWindowToVirtualY);
    }

    // The screen point theDistance ahead of the power-up in its aim.
    static void Ahead(Bonus* theBonus, float theDistance, float* theX, float* theY)
    {
        const float dx[4] = {0, 1, 0, -1}, dy[4] = {-1, 0, 1, 0};
        *theX = theBonus->mScreenX + theDistance * dx[theBonus->mAimDirection & 3];
        *theY = theBonus->mScreenY + theDistance * dy[theBonus->mAimDirection & 3];
    }

    // Where the bait stands this update (thePath: the BAIT_IN_PATH point);
    // false while it waits.
    bool BaitPoint(const Kind& theKind, Bonus* theBonus, const float* thePath, float* theX, float* theY) const
    {
        switch (theKind.bait)
        {
        case BAIT_ON_IT: Ahead(theBonus, 0, theX, theY); return true;
        case BAIT_AHEAD: Ahead(theBonus, theKind.ahead, theX, theY); return true;
        case BAIT_IN_PATH:
            *theX = thePath[0];
            *theY = thePath[1];
            return true;
        case BAIT_ON_ARROW:
        {
            RopeObj* rope = gCurrentLevel->mRope;
            if (RopeObj::State(rope) != ROPE_FLYING)
                return false;
            *theX = rope->mArrows[0]->mScreenX;
            *theY = rope->mArrows[0]->mScreenY;
            return true;
        }
        default: return false;
        }
    }

    // The coin delivers the kind, the clicks use it, it works for the given
    // updates (a frame of it in action is written a third of the way) and
    // kills what it should.
    Bonus* DeliverAndUse(const Kind& theKind, int theFrames)
    {
        Bonus* bonus = FillTheCoinSquare();
        if (theKind.type == BONUS_SHOT_SPEED)
        {
            EXPECT_EQ(mPlayer->mShotSpeedFactor, 0.5f) << "the next shot is faster";
        }
        else
        {
            EXPECT_EQ(gCurrentBonus, bonus) << "delivered";
        }
        if (theKind.use == USE_HELD)
        {
            EXPECT_EQ(mPlayer->mHeldBonus, bonus);
            EXPECT_EQ(bonus->mBonusState, BONUS_HELD);
        }
        if (theKind.use == USE_ROPE)
        {
            UpdateUntil([&] { return mPlayer->mShotLock == 0; });
            EXPECT_TRUE(AimAtOpenField());
        }
        // A bait in the path is the only bug there: the level's own bugs
        // wander, and one of them crossing first would take the hit.
        if (theKind.bait == BAIT_IN_PATH)
            BugObj::RetireAll();
        BaitBug* bait = theKind.bait != BAIT_NONE ? MakeBait() : nullptr;
        int killedBefore = mPlayer->mBugsKilled;
        // The whole-screen kinds work on their own: a click would fire a
        // plain rope.
        int aim = bonus->mAimDirection, uses = mPlayer->mHeldUses;
        // The right click turns the held power-up (or the rope's span) and
        // the turn is let play before the left click.
        float path[2] = {};
        if (theKind.use != USE_SCREEN)
        {
            Update(theKind.use == USE_HELD ? 30 : 0);
            Click(true);
            Update(theKind.use == USE_HELD ? 40 : 2);
            Ahead(bonus, theKind.ahead, &path[0], &path[1]);
            Click(false);
        }
        // Off the monkey and on the field: the monkey steps aside.
        if (theKind.use == USE_HELD && mPlayer->mHeldBonus != bonus)
        {
            float x = WindowX(mPlayer->mScreenX), y = WindowY(mPlayer->mScreenY);
            mWidget->MouseMove((int)(x < mApp->mWidth / 2 ? x + 150 : x - 150), (int)y);
        }
        if (theKind.use == USE_HELD)
        {
            EXPECT_NE(bonus->mAimDirection, aim) << "the right click turns the aim";
            EXPECT_TRUE(mPlayer->mHeldBonus != bonus || mPlayer->mHeldUses == uses - 1) << "the left click uses it";
        }
        if (theKind.use == USE_ROPE)
        {
            EXPECT_EQ(RopeObj::State(gCurrentLevel->mRope), ROPE_FLYING) << "the left click fires";
        }
        bool baitStunned = false;
        for (int i = 0; i < theFrames; ++i)
        {
            float x, y;
            if (bait != nullptr && bait->mAlive && BaitPoint(theKind, bonus, path, &x, &y))
                Stand(bait, x, y);
            Update(1);
            baitStunned = baitStunned || (bait != nullptr && bait->mStunFrames > 0);
            if (i == theFrames / 3)
            {
                Frame();
                Capture("powerup-" + std::to_string(theKind.type));
                ExpectBackdropDrawn(theKind);
                EXPECT_EQ(gBugSlowDown, theKind.slow);
                EXPECT_EQ(gKillZone.mMode, theKind.zone);
                EXPECT_EQ(gDiscoKills, theKind.type == BONUS_DISCO) << "kills pay bananas while the disco plays";
                if (theKind.type == BONUS_DISCO)
                {
                    EXPECT_TRUE(AllLiveBugsDance());
                }
            }
        }
        int kills = mPlayer->mBugsKilled - killedBefore;
        EXPECT_GE(kills, theKind.kills);
        if (bait != nullptr)
        {
            EXPECT_EQ(!bait->mAlive, theKind.baitDies);
        }
        if (theKind.type == BONUS_MAGIC_ARROWS)
        {
            EXPECT_TRUE(baitStunned) << "an arrow through a bug dazes it; the strike where it lands kills";
        }
        if (theKind.use == USE_ROPE && bonus->mOneShot)
        {
            EXPECT_EQ(gCurrentBonus, nullptr) << "ends after the shot";
            EXPECT_EQ(mPlayer->mArrowKind, ARROW_PLAIN);
        }
        return bonus;
    }

    // Mean brightness (0..765) of a band of sky above the field.
    int SkyBrightness() const
    {
        const int w = mTarget->mWidth, h = mTarget->mHeight;
        long sum = 0, n = 0;
        for (int y = h / 150; y < h / 13; ++y)
            for (int x = w / 7; x < w * 4 / 9; ++x, ++n)
            {
                uint32_t p = mTarget->GetPixels()[y * w + x];
                sum += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
            }
        return (int)(sum / n);
    }

    // The frame of a power-up in action: the backdrop fills the window
    // behind the field, shaken or not (no black showing through), darkened
    // only by the kinds that dim it.
    void ExpectBackdropDrawn(const Kind& theKind)
    {
        const int w = mTarget->mWidth, h = mTarget->mHeight;
        int black = 0;
        for (int i = 0; i < w * h; ++i)
            black += (mTarget->GetPixels()[i] & 0xFFFFFF) == 0 ? 1 : 0;
        EXPECT_LT(black, w * h / 100) << "black showing through";
        int sky = SkyBrightness();
        if (mPlainSky == 0)
            mPlainSky = sky;
        if (theKind.dims)
        {
            EXPECT_LT(sky, mPlainSky * 3 / 4) << "darkened";
        }
        else
        {
            EXPECT_GT(sky, mPlainSky * 9 / 10) << "not darkened";
        }
    }

    static bool AllLiveBugsDance()
    {
        int dancing = 0;
        for (int i = 0; BugObj* bug = BugObj::RegistryAt(i); ++i)
        {
            if (bug->mAlive && bug->mStunKind != STUN_DANCE)
                return false;
            dancing += bug->mAlive ? 1 : 0;
        }
        return dancing > 0;
    }

    // Nothing of any power-up is left on.
    void ExpectNothingLeftOn(const char* theWhen)
    {
        SCOPED_TRACE(theWhen);
        EXPECT_EQ(gBugSlowDown, 0);
        EXPECT_EQ(gKillZone.mMode, KILL_ZONE_OFF);
        EXPECT_EQ(mPlayer->mArrowKind, ARROW_PLAIN);
        EXPECT_EQ(gCurrentBonus, nullptr);
        EXPECT_EQ(mPlayer->mHeldBonus, nullptr);
        EXPECT_FALSE(gDiscoKills);
    }

    Player* mPlayer = nullptr;
    int mPlainSky = 0; // of the first frame, which no power-up darkens
};
} // namespace

TEST_F(PowerUpRun, EveryKindIsDeliveredUsedAndEndedWithItsLevel)
{
    ASSERT_NO_FATAL_FAILURE(EnterLevel(*mPlayer));
    LevelObj* level = gCurrentLevel;
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE("type " + std::to_string(kind.type) + " on level " + std::to_string(mPlayer->mLevel));
        ASSERT_NO_FATAL_FAILURE(PlayWithOffered(kind.type));
        DeliverAndUse(kind, kind.frames);

        // The level is won: its end takes the power-up back. (Play stays
        // inside the first section: no map between the levels.)
        mPlayer->mLevel = 4;
        mPlayer->mFillPercent = 100;
        ASSERT_LT(UpdateUntil([&] { return level->mState == LEVEL_COMPLETED; }), kFrameLimit);
        ExpectNothingLeftOn("level won");
        ASSERT_LT(UpdateUntil([&] { return level->mState == LEVEL_STATS; }), kFrameLimit);
        Update(450); // stopping phases run out
        ExpectNothingLeftOn("statistics");
        ASSERT_LT(UpdateUntil([&] {
                      gMouseButtonDown = level->mState == LEVEL_STATS;
                      return level->mState != LEVEL_STATS;
                  }),
                  kFrameLimit);
        EXPECT_EQ(mPlayer->mLevel, 5);
    }
}

// A power-up in action when the level is left through the in-level menu or
// the game is lost: the way out ends it as the level's end does.
TEST_F(PowerUpRun, InterruptedPowerUpsLeaveNothingOn)
{
    struct Interruption
    {
        int type;
        bool deploy;   // dropped on the field first
        bool gameOver; // else the menu's exit
    };
    const Interruption kInterruptions[] = {
        {BONUS_HURRICANE, false, false}, {BONUS_ZAPPER, true, false}, {BONUS_SPEAR_CRAFT, false, false},
        {BONUS_DISCO, false, false},     {BONUS_TARZAN, false, true}, {BONUS_BOMB, false, true},
        {BONUS_RAIN, false, true},
    };
    ASSERT_NO_FATAL_FAILURE(EnterLevel(*mPlayer));
    for (const Interruption& cut : kInterruptions)
    {
        SCOPED_TRACE("type " + std::to_string(cut.type) + (cut.gameOver ? " game over" : " menu exit"));
        LevelObj* level = gCurrentLevel;
        ASSERT_NO_FATAL_FAILURE(PlayWithOffered(cut.type));
        Bonus* bonus = FillTheCoinSquare();
        ASSERT_EQ(gCurrentBonus, bonus);
        if (cut.deploy)
            Click(false);
        Update(120);
        EXPECT_TRUE(gBugSlowDown != 0 || gKillZone.mMode != KILL_ZONE_OFF || mPlayer->mArrowKind != ARROW_PLAIN ||
                    mPlayer->mHeldBonus == bonus || gDiscoKills)
            << "in action";
        if (cut.gameOver)
        {
            mPlayer->mLives = 1;
            ASSERT_NO_FATAL_FAILURE(SnapARope());
            ExpectNothingLeftOn("the last life lost");
            ASSERT_LT(UpdateUntil([&] { return level->mState == LEVEL_GAME_OVER; }), kFrameLimit);
            ASSERT_LT(UpdateUntil([&] { return level->mState == LEVEL_LEFT; }), kFrameLimit);
            ExpectNothingLeftOn("game over");
        }
        else
        {
            level->mMenuButton->mClicked = true;
            ASSERT_LT(UpdateUntil([&] { return level->mInGameMenu != nullptr; }, 100), 100);
            level->mInGameMenu->mResult = IN_GAME_MENU_EXIT;
            level->mInGameMenu->mCooldown = 0;
            ASSERT_LT(UpdateUntil([&] { return level->mState == LEVEL_LEFT; }, 100), 100);
            ExpectNothingLeftOn("menu exit");
        }
        Update(450); // stopping phases run out
        ExpectNothingLeftOn("left");
        ASSERT_NO_FATAL_FAILURE(PlayAgain());
    }
}
