// The level's end while the bonus coin flies or the rainstorm it delivered
// pours, on level 5 of the sample content (the first with a coin), its
// coin collected as its filled square would: for each way out (the in-level menu's exit, the last bug gone,
// game over, the level won, the board deleted at once) no power-up starts
// after its level, and once the board has gone nothing of the storm is
// left: no loop sound asked for or playing, no slow-down, no current bonus.
#include "LevelFixture.h"
#include "game/bugs/Bonus.h"
#include "game/bugs/BonusCoin.h"
#include "game/bugs/BugObj.h"
#include "game/frontend/InGameMenu.h"
#include "game/frontend/MenuButton.h"
#include "game/level/Board.h"
#include "game/shell/SoundQueue.h"

#include <string>

using namespace LevelTests;

namespace
{
enum Moment
{
    COIN_IN_FLIGHT,
    STORM_DELIVERED
};

enum WayOut
{
    MENU_EXIT,
    LAST_BUG_GONE,
    GAME_OVER,
    LEVEL_WON,
    BOARD_DELETED
};

const char* const kMomentNames[] = {"CoinInFlight", "StormDelivered"};
const char* const kWayNames[] = {"MenuExit", "LastBugGone", "GameOver", "LevelWon", "BoardDeleted"};

class LevelBonusEnd : public LevelTest, public ::testing::WithParamInterface<std::tuple<Moment, WayOut>>
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        mSounds = new SoundQueue(mApp);
        mApp->mSoundQueue = mSounds;
        BonusCoin::LoadImages();
        gNewBonusType = -1;
        for (int& flag : mPlayer->mBonusDisabled)
            flag = 1;
        mPlayer->mBonusDisabled[BONUS_RAIN] = 0;
        mPlayer->mLevel = 4;
        mPlayer->mHasCompletedLevel = 1;
    }

    void TearDown() override
    {
        delete mBoard;
        mApp->mSoundQueue = nullptr;
        delete mSounds;
        gCurrentBonus = nullptr;
        LevelTest::TearDown();
    }

    // Loop sounds asked for or playing.
    int LiveLoops() const
    {
        int n = 0;
        for (SoundSlot* slot : mSounds->mSlots)
            if (slot != nullptr && ((slot->mRequested && slot->mLoop) || slot->mLoopInstance != nullptr))
                ++n;
        return n;
    }

    void LeaveBy(WayOut way, LevelObj* level)
    {
        switch (way)
        {
        case MENU_EXIT:
            level->mMenuButton->mClicked = true;
            Tick();
            ASSERT_NE(level->mInGameMenu, nullptr);
            level->mInGameMenu->mResult = IN_GAME_MENU_EXIT;
            level->mInGameMenu->mCooldown = 0;
            Tick();
            break;
        case LAST_BUG_GONE:
            for (int i = 0; BugObj* bug = BugObj::RegistryAt(i); ++i)
                bug->Kill(true, true, false);
            break;
        case GAME_OVER: LevelObj::GameOver(level); break;
        case LEVEL_WON:
            mPlayer->mFillPercent = 100;
            Tick();
            ASSERT_EQ(level->mState, LEVEL_COMPLETED);
            break;
        case BOARD_DELETED:
            delete mBoard;
            mBoard = nullptr;
            break;
        }
    }

    SoundQueue* mSounds = nullptr;
    Board* mBoard = nullptr;
};

TEST_P(LevelBonusEnd, NoPowerUpOrLoopSoundOutlivesTheLevel)
{
    Moment moment = std::get<0>(GetParam());
    WayOut way = std::get<1>(GetParam());
    mBoard = new Board();
    LevelObj* level = mBoard->mLevel;
    ASSERT_EQ(TickUntilState(level, LEVEL_PLAYING) < 3000, true);
    Tick(45);
    ASSERT_GT(gLiveBugCount, 0);
    BonusCoin* coin = level->mBonusCoin;
    ASSERT_EQ(coin->mBonusCount, 1);
    Bonus* rain = coin->mBonuses[0];
    ASSERT_TRUE(coin->IsActive());
    coin->Collect();
    Tick(10);
    if (moment == STORM_DELIVERED)
    {
        for (int n = 0; n < 80 && rain->mBonusState == BONUS_IDLE; ++n)
            Tick();
        ASSERT_EQ(rain->mBonusState, BONUS_IN_USE);
        ASSERT_EQ(LiveLoops(), 1);
    }

    LeaveBy(way, level);
    if (mBoard != nullptr)
    {
        for (int n = 0; n < 100; ++n)
        {
            Tick();
            if (moment == COIN_IN_FLIGHT)
            {
                ASSERT_EQ(rain->mBonusState, BONUS_IDLE) << "no storm after its level, frame " << n;
            }
        }
        // The game deletes the board once the level reports its end.
        bool ends = way == MENU_EXIT || way == GAME_OVER;
        for (int n = 0; ends && n < 3000 && level->GetResult() == LEVEL_RESULT_RUNNING; ++n)
            Tick();
        delete mBoard;
        mBoard = nullptr;
    }
    EXPECT_EQ(LiveLoops(), 0) << "the board has gone";
    EXPECT_EQ(gCurrentBonus, nullptr);
    EXPECT_EQ(gBugSlowDown, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryMomentAndWayOut, LevelBonusEnd,
                         ::testing::Combine(::testing::Values(COIN_IN_FLIGHT, STORM_DELIVERED),
                                            ::testing::Values(MENU_EXIT, LAST_BUG_GONE, GAME_OVER, LEVEL_WON,
                                                              BOARD_DELETED)),
                         [](const ::testing::TestParamInfo<std::tuple<Moment, WayOut>>& info) {
                             return std::string(kMomentNames[std::get<0>(info.param)]) +
                                    kWayNames[std::get<1>(info.param)];
                         });

} // namespace
