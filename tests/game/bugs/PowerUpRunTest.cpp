// Every power-up through the whole road on the monkey's level with the
// sample content: forced as the newly enabled type, delivered by the coin
// when the fill reaches its square, used with a left and a right click,
// drawn in action (written below look/ for a person to open), then ended by
// the level's end or a lost life, after which nothing of it is left on:
// no slow-down, no kill zone, plain arrows, no current bonus. And every
// power-up handed out by the same coin in two levels played one after the
// other in place, used the same way in each and cut short by the end of its
// first level soon after its first kill: the second delivery shows what the
// first showed (its caption, its parts and their pictures) and kills as
// soon after its delivery as the first did.
#include <string>
#include <vector>

#include "PowerUpScene.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/bugs/BonusTarzan.h"
#include "game/bugs/BugImg.h"
#include "game/level/BackDrop.h"
#include "game/level/ScoreBoard.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/Emitter.h"

using namespace PowerUpTests;

namespace
{
const int kParticle = 7;

// A still bug with a sprite showing the test's bug picture, so that a
// monkey carrying it off takes the picture.
class SpriteBug : public StillBug
{
public:
    static Anim* sPicture;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override
    {
        StillBug::Spawn(segmentKind, spacing, leader, prev);
        mSprite = new BugImg();
        mSprite->SetParent(this, nullptr);
        mSprite->mStrip = sPicture;
        mSprite->Activate(mSprite, false);
    }
};
Anim* SpriteBug::sPicture = nullptr;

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

    // Which objects below obj are on, which of those are hidden, and the
    // picture each shows; particles and their emitters, which fire at
    // random, are left out.
    static std::string Look(ObjBase* obj, const std::string& indent = "")
    {
        std::string look;
        for (ObjBase* child = obj->mFirstChild[LIST_ALL]; child != nullptr; child = child->mNextSibling[LIST_ALL])
        {
            if (child->mKind == kParticle || dynamic_cast<Emitter*>(child) != nullptr)
                continue;
            look += indent + (child->mActive ? (child->mHidden ? "on hidden " : "on ") : "off ") +
                    (child->mStrip != nullptr ? child->mStrip->mStripName : "-") + "\n";
            look += Look(child, indent + "  ");
        }
        return look;
    }

    struct Level
    {
        std::string caption, look;
        int framesToFirstKill = -1;
        int pictureRefs = 0; // the bug picture's references once the level is over
    };

    // One level: the bugs laid out, the coin shown and collected, the bonus
    // delivered, looked at, used with a left click; the level ends 15 frames
    // after the first kill, then the statistics run before the next level.
    Level Play(BonusCoin* coin, int type)
    {
        // In reach of the bomb, the mine, the missile and the cannon ball
        // from the monkey's aim marker; the bug above is the only one a
        // random pick can choose.
        for (int c : {12, 18, 24})
            MakeBug<SpriteBug>(c, c == 12 ? 13 : 14)->SetPickable(false);
        MakeBug<SpriteBug>(20, 10);
        AimAt(8, 16);
        gNewBonusType = type;
        coin->Appear(20, 20);
        Tick(30);
        coin->Collect();
        Bonus* bonus = coin->mBonuses[coin->mOfferedIndex];
        // Handed out: the coin fades.
        for (int n = 0; n < 80 && coin->mCurrentSequence != coin->mSequences[coin->mFadeSequence]; ++n)
            Tick(1);
        Level level;
        level.caption = bonus->mCaption;
        Tick(10);
        level.look = "state " + std::to_string(bonus->mBonusState) + " speed " +
                     std::to_string(bonus->mParams[PARAM_SPEED]) + "\n" + Look(bonus);
        if (BonusTarzan* tarzan = dynamic_cast<BonusTarzan*>(bonus))
            for (ObjBase* swinger : tarzan->mSwingers)
                level.look += "swinger\n" + Look(swinger);
        Player::HandleClick(1);
        int killed = mMonkey->mBugsKilled;
        for (int n = 0; n < 400 && level.framesToFirstKill < 0; ++n)
        {
            Tick(1);
            if (mMonkey->mBugsKilled != killed)
                level.framesToFirstKill = n;
        }
        Tick(15);
        EndBonusesForLevel();
        mLevel->mState = LEVEL_COMPLETED;
        Tick(300);
        while (BugObj* bug = BugObj::RegistryAt(0))
            delete bug;
        BugObj::ClearRegistry();
        ResetBugGlobals();
        mLevel->mState = LEVEL_PLAYING;
        level.pictureRefs = SpriteBug::sPicture->mRefCount;
        return level;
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

TEST_F(PowerUpRun, TheSecondLevelsDeliveryLooksAndActsAsTheFirst)
{
    SpriteBug::sPicture = LoadAnim("images/beetle_walk", 2, false, 0, 0, 1, false);
    for (int type = 0; type < BONUS_TYPE_COUNT; ++type)
    {
        if (type == BONUS_UNUSED)
            continue;
        SCOPED_TRACE("type " + std::to_string(type));
        EnableAll();
        BonusCoin* coin = MakeCoin();
        Level first = Play(coin, type);
        Level second = Play(coin, type);
        if (type != BONUS_SHOT_SPEED) // used up and reset at once
        {
            EXPECT_FALSE(first.caption.empty());
        }
        EXPECT_EQ(second.caption, first.caption);
        EXPECT_EQ(second.look, first.look);
        EXPECT_EQ(second.pictureRefs, first.pictureRefs) << "a carried bug's picture is let go";
        // A part moved between parents updates in another place of the
        // scene's lists: its events may come one frame later.
        EXPECT_NEAR(second.framesToFirstKill, first.framesToFirstKill, 1);
        EXPECT_EQ(second.framesToFirstKill < 0, first.framesToFirstKill < 0);
        delete coin;
        mLevel->mBonusCoin = nullptr;
    }
}

} // namespace
