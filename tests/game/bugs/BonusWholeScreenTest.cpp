// The whole-screen power-ups on the monkey's level: the hurricane's timing,
// the slow-down, the dimmed backdrop, the shaken score board and the loop
// sounds undone on every way out, the falling objects' stopping phase and
// the quarter of them drawn at scale 0.
#include <algorithm>
#include <string>

#include "PowerUpScene.h"
#include "game/bugs/BonusDisco.h"
#include "game/bugs/BonusEarthquake.h"
#include "game/bugs/BonusHurricane.h"
#include "game/bugs/BonusRain.h"
#include "game/bugs/BonusTarzan.h"
#include "game/bugs/FallingPiece.h"
#include "game/level/BackDrop.h"
#include "game/level/ScoreBoard.h"

using namespace PowerUpTests;

namespace
{
class BonusWholeScreenTest : public PowerUpScene
{
protected:
    void SetUp() override
    {
        PowerUpScene::SetUp();
        mBackDrop = new BackDrop();
        gBackDrop = mBackDrop;
        mBoard = new ScoreBoard();
        SetScoreBoardForProfiles(mBoard);
        mBoard->SetParam(PARAM_X, 300);
        mBoard->SetParam(PARAM_Y, -500);
    }

    void TearDown() override
    {
        gBackDrop = nullptr;
        PowerUpScene::TearDown();
    }

    Bonus* Make(int type)
    {
        Bonus* bonus = MakeBonus(type);
        bonus->SetParent(mLevel, nullptr);
        bonus->Init(type);
        return bonus;
    }

    // The count-down brought near its end (the hurricane's test runs one
    // whole), then run out.
    void RunOut(Bonus* bonus)
    {
        if (BonusFalling* falling = dynamic_cast<BonusFalling*>(bonus))
            falling->mCountDown = 2;
        if (BonusDisco* disco = dynamic_cast<BonusDisco*>(bonus))
            disco->mCountDown = 2;
        Tick(4);
    }

    // Whether a looped sound is asked for or playing.
    bool LoopOn(int id)
    {
        for (SoundSlot* slot : mSounds->mSlots)
            if (slot != nullptr && slot->mId == id)
                return (slot->mRequested && slot->mLoop) || slot->mLoopInstance != nullptr;
        return false;
    }

    BackDrop* mBackDrop = nullptr;
    ScoreBoard* mBoard = nullptr;
};

TEST_F(BonusWholeScreenTest, HurricaneBlowsOnUpdates101_351_601AndStopsOn602)
{
    for (int i = 0; i < 4; ++i)
        MakeBug(5 + 4 * i, 20);
    BonusHurricane* hurricane = static_cast<BonusHurricane*>(Make(BONUS_HURRICANE));
    hurricane->Use();
    EXPECT_EQ(gBugSlowDown, 1);
    struct Step
    {
        int update;
        int blown;
    };
    const Step steps[] = {{100, 0}, {101, 1}, {350, 1}, {351, 2}, {600, 2}, {601, 3}};
    int done = 0;
    for (const Step& s : steps)
    {
        Tick(s.update - done);
        done = s.update;
        EXPECT_EQ(hurricane->mBlown, s.blown) << "update " << s.update;
    }
    EXPECT_FALSE(hurricane->mStopping);
    Tick(1);
    EXPECT_TRUE(hurricane->mStopping) << "update 602";
    EXPECT_EQ(gBugSlowDown, 0);
    EXPECT_FALSE(LoopOn(88));
}

TEST_F(BonusWholeScreenTest, EveryWayOutUndoesSlowDownDimmingAndLoopSound)
{
    struct Case
    {
        int type;
        int slowDown;
        int loop;
        bool dims;
    };
    const Case cases[] = {
        {BONUS_RAIN, 3, 87, true},     {BONUS_HURRICANE, 1, 88, true}, {BONUS_EARTHQUAKE, 1, 89, false},
        {BONUS_DISCO, 0, 90, true},    {BONUS_TARZAN, 2, 0, false},    {BONUS_ATTACK, 0, 0, false},
    };
    enum Way
    {
        STOP,
        RESET,
        LEVEL_END,
        LIFE_LOST,
        LAST_BUG,
        RUNS_OUT
    };
    for (const Case& c : cases)
        for (int way : {STOP, RESET, LEVEL_END, LIFE_LOST, LAST_BUG, RUNS_OUT})
        {
            Bonus* bonus = Make(c.type);
            bonus->Use();
            EXPECT_EQ(gBugSlowDown, c.slowDown) << c.type;
            Tick(3);
            EXPECT_EQ(mBackDrop->mDimmed, c.dims) << c.type;
            if (c.loop != 0)
            {
                EXPECT_TRUE(LoopOn(c.loop)) << c.type;
            }
            switch (way)
            {
            case STOP: bonus->Stop(); break;
            case RESET: bonus->Reset(); break;
            case LEVEL_END: EndBonusesForLevel(); break;
            case LIFE_LOST: EndCurrentBonus(); break;
            case LAST_BUG: OnLastBugGone(); break;
            case RUNS_OUT: RunOut(bonus); break;
            }
            if (way == LAST_BUG && (c.type == BONUS_RAIN || c.type == BONUS_EARTHQUAKE ||
                                    c.type == BONUS_TARZAN || c.type == BONUS_ATTACK))
                bonus->Stop(); // these keep going after the last bug
            // A disco ends when its ball has come down.
            Tick(way == LAST_BUG && c.type == BONUS_DISCO ? 200 : 2);
            EXPECT_EQ(gBugSlowDown, 0) << c.type << " way " << way;
            EXPECT_FALSE(mBackDrop->mDimmed) << c.type << " way " << way;
            if (c.loop != 0)
            {
                EXPECT_FALSE(LoopOn(c.loop)) << c.type << " way " << way;
            }
            EXPECT_FLOAT_EQ(mBackDrop->mParams[PARAM_X], 0) << c.type << " way " << way;
            EXPECT_FLOAT_EQ(mBoard->mParams[PARAM_X], 300) << c.type << " way " << way;
            EXPECT_FLOAT_EQ(mBoard->mParams[PARAM_Y], -500) << c.type << " way " << way;
            bonus->Reset();
            gCurrentBonus = nullptr;
        }
}

TEST_F(BonusWholeScreenTest, EarthquakeEndedByALostLifePutsBoardAndBackdropBack)
{
    Bonus* quake = Make(BONUS_EARTHQUAKE);
    quake->Use();
    bool boardMoved = false, backdropMoved = false;
    for (int i = 0; i < 20; ++i)
    {
        Tick(1);
        boardMoved = boardMoved || mBoard->mParams[PARAM_X] != 300 || mBoard->mParams[PARAM_Y] != -500;
        backdropMoved = backdropMoved || mBackDrop->mParams[PARAM_X] != 0;
    }
    EXPECT_TRUE(boardMoved);
    EXPECT_TRUE(backdropMoved);
    EndCurrentBonus();
    EXPECT_FLOAT_EQ(mBoard->mParams[PARAM_X], 300);
    EXPECT_FLOAT_EQ(mBoard->mParams[PARAM_Y], -500);
    EXPECT_FLOAT_EQ(mBackDrop->mParams[PARAM_X], 0);
    EXPECT_FLOAT_EQ(mBackDrop->mParams[PARAM_Y], 0);
}

// The shake moves the board and the backdrop a few units from where they
// stand inside their parents, in every frame drawn: never to the parents'
// origin.
TEST_F(BonusWholeScreenTest, EarthquakeShakesBoardAndBackdropWhereTheyStand)
{
    ObjBase* stage = new ObjBase();
    stage->SetParam(PARAM_X, 700);
    stage->SetParam(PARAM_Y, 450);
    stage->Activate(stage, true);
    mBackDrop->SetParent(stage, nullptr);
    mBoard->SetParent(stage, nullptr);
    Tick(1);
    mBackDrop->UpdateWorld();
    mBoard->UpdateWorld();
    const float backdropX = mBackDrop->mWorldParams[PARAM_X], backdropY = mBackDrop->mWorldParams[PARAM_Y];
    const float boardX = mBoard->mWorldParams[PARAM_X], boardY = mBoard->mWorldParams[PARAM_Y];
    const float reach = 4 * std::max(gPositionScaleX, gPositionScaleY) + 0.01f;
    Bonus* quake = Make(BONUS_EARTHQUAKE);
    quake->Use();
    for (int i = 0; i < 40; ++i)
    {
        Tick(1);
        SCOPED_TRACE("update " + std::to_string(i));
        ASSERT_NEAR(mBackDrop->mWorldParams[PARAM_X], backdropX, reach);
        ASSERT_NEAR(mBackDrop->mWorldParams[PARAM_Y], backdropY, reach);
        ASSERT_NEAR(mBoard->mWorldParams[PARAM_X], boardX, reach);
        ASSERT_NEAR(mBoard->mWorldParams[PARAM_Y], boardY, reach);
    }
    EndCurrentBonus();
    EXPECT_FLOAT_EQ(mBackDrop->mWorldParams[PARAM_X], backdropX);
    EXPECT_FLOAT_EQ(mBoard->mWorldParams[PARAM_Y], boardY);
}

TEST_F(BonusWholeScreenTest, AQuarterOfTheFallingObjectsHaveScaleZero)
{
    BonusRain* rain = static_cast<BonusRain*>(Make(BONUS_RAIN));
    BonusHurricane* wind = static_cast<BonusHurricane*>(Make(BONUS_HURRICANE));
    for (int i = 0; i < BonusFalling::kMaxPieces; ++i)
    {
        bool zero = (i & 7) < 2;
        EXPECT_EQ(rain->mPieces[i]->mBaseParams[PARAM_SCALE_Y] == 0, zero) << i;
        EXPECT_EQ(wind->mPieces[i]->mBaseParams[PARAM_SCALE_X] == 0, zero) << i;
    }
}

TEST_F(BonusWholeScreenTest, StoppedRainResetsWhen49DropsHaveLanded)
{
    BonusRain* rain = static_cast<BonusRain*>(Make(BONUS_RAIN));
    rain->Use();
    Tick(10);
    rain->Stop();
    EXPECT_EQ(rain->mLeft, 50);
    int frames = 0;
    while (rain->IsActive() && frames < 400)
    {
        Tick(1), ++frames;
        if (rain->IsActive())
        {
            EXPECT_GT(rain->mLeft, 1);
        }
    }
    EXPECT_FALSE(rain->IsActive());
    for (FallingPiece* drop : rain->mPieces)
        EXPECT_FALSE(drop->IsActive());
}

TEST_F(BonusWholeScreenTest, RainKeepsFallingAfterTheLastBugAndHurricaneStops)
{
    Bonus* rain = Make(BONUS_RAIN);
    rain->Use();
    OnLastBugGone();
    EXPECT_EQ(gCurrentBonus, rain);
    EXPECT_EQ(gBugSlowDown, 3);
    rain->Reset();

    Bonus* wind = Make(BONUS_HURRICANE);
    wind->Use();
    OnLastBugGone();
    EXPECT_EQ(gCurrentBonus, nullptr);
    EXPECT_EQ(gBugSlowDown, 0);
}

TEST_F(BonusWholeScreenTest, DiscoLasts600Updates)
{
    MakeBug(10, 10);
    BonusDisco* disco = static_cast<BonusDisco*>(Make(BONUS_DISCO));
    disco->Use();
    Tick(600);
    EXPECT_FALSE(disco->mFinishing) << "update 600";
    EXPECT_TRUE(gDiscoKills);
    Tick(1);
    EXPECT_TRUE(disco->mFinishing) << "update 601";
    EXPECT_FALSE(gDiscoKills);
}

TEST_F(BonusWholeScreenTest, DiscoEndedWhileTheBallComesDownEndsWhenItArrives)
{
    MakeBug(10, 10);
    BonusDisco* disco = static_cast<BonusDisco*>(Make(BONUS_DISCO));
    disco->Use();
    EXPECT_TRUE(gDiscoKills);
    Tick(50);
    EXPECT_FALSE(disco->OnBugsCleared());
    EXPECT_FALSE(disco->mFinishing);
    Tick(160);
    EXPECT_TRUE(disco->mFinishing) << "the ball has reached the bottom";
    EXPECT_FALSE(gDiscoKills);
    Tick(130);
    EXPECT_FALSE(disco->IsActive());
}

TEST_F(BonusWholeScreenTest, TarzanResetsWhenTheSecondSwingEnds)
{
    for (int i = 0; i < 3; ++i)
        MakeBug(5 + 10 * i, 3);
    BonusTarzan* tarzan = static_cast<BonusTarzan*>(Make(BONUS_TARZAN));
    tarzan->Use();
    Tick(160);
    EXPECT_EQ(tarzan->mSwingersOut, 3);
    int frames = 0;
    while (tarzan->IsActive() && frames < 400)
        Tick(1), ++frames;
    EXPECT_FALSE(tarzan->IsActive());
    EXPECT_FALSE(tarzan->mSwingers[2]->IsActive()) << "the third monkey is taken away";
    EXPECT_EQ(gBugSlowDown, 0);
}

} // namespace
