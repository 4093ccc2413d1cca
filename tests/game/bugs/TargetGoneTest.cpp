// Every attacker that picks a bug and reaches it frames later, with its
// target taken away mid-action by each way a bug leaves the field: killed,
// carried off, blown away, retired when the level is left or lost, or
// deleted at once with its board. The attacker never touches the bug after
// it has gone (the sanitized build reports any read of freed memory) and
// ends as it does without a target.
#include <string>

#include "PowerUpScene.h"
#include "game/bugs/BonusParrot.h"
#include "game/bugs/BonusTarzan.h"
#include "game/level/Pea.h"
#include "game/level/PipeObj.h"
#include "game/level/PipeShape.h"
#include "game/shell/FireBall.h"

using namespace PowerUpTests;

namespace
{
// A still bug that goes as the game's bugs go: its death and leave
// sequences end in its deletion.
class MortalBug : public StillBug
{
public:
    void BuildLeave() override { mLeaveSequence = Ending(20); }
    void BuildDeath() override { mDeathSequence = Ending(30); }
    void Retire() override
    {
        BugObj::Retire();
        PlaySequence(mLeaveSequence);
    }

private:
    int Ending(int frames)
    {
        KeyFrame* last = NewKey(1);
        SetKeyDeleteAtEnd(last);
        return AddKeySequence(this, {NewKey(frames), last});
    }
};

enum Attacker
{
    DART,
    FIREBALL,
    MISSILE,
    CANNON_BALL,
    PARROT,
    SWINGING_MONKEYS
};

enum WayOut
{
    KILLED,
    CARRIED_OFF,
    BLOWN_AWAY,
    RETIRED,
    DELETED
};

const char* const kAttackerNames[] = {"Dart", "FireBall", "Missile", "CannonBall", "Parrot", "SwingingMonkeys"};
const char* const kWayNames[] = {"Killed", "CarriedOff", "BlownAway", "Retired", "DeletedWithTheBoard"};

class TargetGone : public PowerUpScene, public ::testing::WithParamInterface<std::tuple<Attacker, WayOut>>
{
protected:
    void SetUp() override
    {
        PowerUpScene::SetUp();
        ClearPipes();
        // A bug no attacker picks keeps the level's bug count above 0.
        MakeBug<MortalBug>(36, 28)->SetPickable(false);
    }

    void TakeAway(BugObj* bug, WayOut way)
    {
        switch (way)
        {
        case KILLED: bug->Kill(true, true, false); break;
        case CARRIED_OFF: bug->CarryOff(nullptr); break;
        case BLOWN_AWAY: bug->BlowAway(); break;
        case RETIRED: BugObj::RetireAll(); break;
        case DELETED: delete bug; break;
        }
    }

    // A dart or a fireball sent at a bug that goes a few frames later: it
    // lands and goes, as it does when it kills.
    template <class Flyer> void Fly(WayOut way, void (*launch)(Flyer*, float, float), int limit)
    {
        MortalBug* bug = MakeBug<MortalBug>(25, 10);
        Flyer* flyer = new Flyer();
        launch(flyer, 600, 400);
        ASSERT_EQ(flyer->mTarget, bug);
        Tick(3);
        TakeAway(bug, way);
        EXPECT_TRUE(TickUntil([&] { return !flyer->IsActive(); }, limit)) << "it lands and goes";
    }

    // Ticks until done() or the limit; true when done() held.
    template <class Done> bool TickUntil(Done done, int limit)
    {
        for (int n = 0; n < limit; ++n)
        {
            if (done())
                return true;
            Tick(1);
        }
        return done();
    }
};

TEST_P(TargetGone, AttackerEndsCleanly)
{
    Attacker attacker = std::get<0>(GetParam());
    WayOut way = std::get<1>(GetParam());
    switch (attacker)
    {
    case DART: Fly<Pea>(way, Pea::Launch, 300); break;
    case FIREBALL: Fly<FireBall>(way, FireBall::Launch, 800); break;
    case MISSILE:
    case CANNON_BALL:
    {
        Bonus* weapon = Deliver(attacker == MISSILE ? BONUS_MISSILE : BONUS_CANNON);
        MortalBug* bug = MakeBugAt<MortalBug>(weapon->mScreenX + 400, weapon->mScreenY);
        Player::HandleClick(1);
        ASSERT_EQ(weapon->mBonusState, BONUS_DEPLOYED);
        Tick(5);
        TakeAway(bug, way);
        EXPECT_TRUE(TickUntil([&] { return weapon->mBonusState == BONUS_IDLE; }, 1500)) << "back in the coin";
        break;
    }
    case PARROT:
    {
        for (int c = 3; c <= 30; ++c)
        {
            PipeObj* pipe = CellAt(c, 20).pipe;
            pipe->mShape = c == 3 || c == 30 ? PIPE_CORNER : PIPE_HORIZONTAL;
            pipe->Activate(pipe, true);
        }
        RebuildAllLinks();
        BonusParrot* parrot = static_cast<BonusParrot*>(Deliver(BONUS_PARROT));
        Player::HandleClick(1);
        ASSERT_TRUE(TickUntil([&] { return parrot->mWalking; }, 600));
        Tick(1);
        MortalBug* bug = MakeBug<MortalBug>(parrot->mCellColumn + (parrot->mFacing > 0 ? 2 : -2), 20);
        ASSERT_TRUE(TickUntil([&] { return parrot->mTarget == bug; }, 5)) << "the parrot pecks at it";
        TakeAway(bug, way);
        Tick(60);
        EXPECT_EQ(parrot->mTarget, nullptr) << "the peck is over";
        EndBonusesForLevel();
        EXPECT_TRUE(TickUntil([&] { return parrot->mBonusState == BONUS_IDLE; }, 600)) << "back in the coin";
        break;
    }
    case SWINGING_MONKEYS:
    {
        MortalBug* bug = MakeBug<MortalBug>(20, 5);
        BonusTarzan* tarzan = static_cast<BonusTarzan*>(Deliver(BONUS_TARZAN));
        ASSERT_EQ(tarzan->mTargetCount, 1);
        ASSERT_EQ(tarzan->mTargets[0], bug);
        ASSERT_TRUE(bug->mAlive) << "not grabbed yet";
        TakeAway(bug, way);
        EXPECT_TRUE(TickUntil([&] { return tarzan->mBonusState == BONUS_IDLE; }, 1500)) << "the swings end";
        EXPECT_EQ(gBugSlowDown, 0);
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryAttackerAndWayOut, TargetGone,
                         ::testing::Combine(::testing::Values(DART, FIREBALL, MISSILE, CANNON_BALL, PARROT,
                                                              SWINGING_MONKEYS),
                                            ::testing::Values(KILLED, CARRIED_OFF, BLOWN_AWAY, RETIRED, DELETED)),
                         [](const ::testing::TestParamInfo<std::tuple<Attacker, WayOut>>& info) {
                             return std::string(kAttackerNames[std::get<0>(info.param)]) +
                                    kWayNames[std::get<1>(info.param)];
                         });

} // namespace
