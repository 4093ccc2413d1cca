// Every power-up through the whole road on the monkey's level with the
// sample content: forced as the newly enabled type, delivered by the coin
// when the fill reaches its square, used with a left and a right click,
// drawn in action (written below look/ for a person to open), then ended by
// the level's end or a lost life, after which nothing of it is left on:
// no slow-down, no kill zone, plain arrows, no current bonus.
#include <string>
#include <vector>

#include "PowerUpScene.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/level/BackDrop.h"
#include "game/level/ScoreBoard.h"
#include "game/shell/EffectSet.h"

using namespace PowerUpTests;

namespace
{
class PowerUpRun : public PowerUpScene
{
protected:
    bool WithContent() override { return true; }

    void SetUp() override
    {
        PowerUpScene::SetUp();
        LoadParticleStrip();
        Bonus::LoadImages();
        BonusCoin::LoadImages();
        RavuvoBonus::LoadImages();
        gBackDrop = new BackDrop();
        gBackDrop->SetParam(PARAM_DEPTH, -100); // behind the level here
        SetScoreBoardForProfiles(new ScoreBoard());
        AimAt(8, 16);
    }

    void TearDown() override
    {
        gBackDrop = nullptr;
        PowerUpScene::TearDown();
    }

    // Ink of the frame: pixels that differ from the background.
    int Frame(const std::string& name)
    {
        Vesk::MemoryImage screen;
        screen.CreateEmpty(1920, 1200);
        {
            Vesk::Graphics g(&screen);
            g.SetColor(Vesk::Color(20, 40, 20, 255));
            g.FillRectangle(0, 0, 1920, 1200);
            SceneDraw(&g);
        }
        std::vector<uint32_t> pixels(screen.GetPixels(), screen.GetPixels() + 1920 * 1200);
        ShellTests::WritePicture(std::string(QUOBBLE_BINARY_DIR) + "/look/" + name, 1920, 1200, pixels);
        int ink = 0;
        for (uint32_t p : pixels)
            ink += (p & 0xFFFFFF) != 0x142814;
        return ink;
    }
};

TEST_F(PowerUpRun, EveryTypeIsDeliveredUsedAndEndedCleanly)
{
    // A pipe row for the parrot, bugs for the coin to pay and the bonuses
    // to hunt.
    for (int c = 3; c <= 30; ++c)
    {
        PipeObj* pipe = CellAt(c, 24).pipe;
        pipe->mShape = c == 3 || c == 30 ? PIPE_CORNER : PIPE_HORIZONTAL;
        pipe->Activate(pipe, false);
    }
    RebuildAllLinks();
    for (int type = 0; type < BONUS_TYPE_COUNT; ++type)
    {
        if (type == BONUS_UNUSED)
            continue;
        for (bool lifeLost : {false, true})
        {
            SCOPED_TRACE("type " + std::to_string(type) + (lifeLost ? " life lost" : " level end"));
            for (int i = 0; i < 4; ++i)
                MakeBug(12 + 5 * i, 10);
            EnableAll();
            gNewBonusType = type;
            BonusCoin* coin = MakeCoin();
            coin->Appear(20, 16);
            ASSERT_EQ(coin->OfferedType(), type);
            Tick(30);
            coin->Collect();
            int frames = 0;
            while (coin->mBonuses[coin->mOfferedIndex]->mBonusState == BONUS_IDLE && frames < 80)
                Tick(1), ++frames;
            Bonus* bonus = coin->mBonuses[coin->mOfferedIndex];
            if (type != BONUS_SHOT_SPEED) // resets itself at once
            {
                ASSERT_NE(bonus->mBonusState, BONUS_IDLE) << "delivered";
            }
            Player::HandleClick(1);
            Tick(2);
            Player::HandleClick(-1);
            Tick(60);
            if (!lifeLost)
            {
                EXPECT_GT(Frame("powerup-" + std::to_string(type)), 0);
            }
            if (lifeLost)
                EndCurrentBonus();
            else
                EndBonusesForLevel();
            EXPECT_EQ(gBugSlowDown, 0);
            EXPECT_EQ(gKillZone.mMode, KILL_ZONE_OFF);
            EXPECT_EQ(mMonkey->mArrowKind, ARROW_PLAIN);
            EXPECT_EQ(gCurrentBonus, nullptr);
            EXPECT_EQ(mMonkey->mHeldBonus, nullptr);
            EXPECT_FALSE(gDiscoKills);
            // The stopping phases run out; the coin goes with its level.
            Tick(450);
            EXPECT_EQ(gBugSlowDown, 0);
            delete coin;
            mLevel->mBonusCoin = nullptr;
            BugObj::ClearRegistry();
            ResetBugGlobals();
        }
    }
}

} // namespace
