#include <set>

#include "BugFixture.h"
#include "game/bugs/BugKeys.h"
#include "game/shell/GameRandom.h"

using namespace BugTests;

class BugObjTest : public BugTest
{
};

TEST_F(BugObjTest, KillsWithoutAShotRaiseTheComboScoreAndSound)
{
    // Kill n scores 100 n; its sound is 7 .. 15, then stays 15.
    const int sounds[12] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 15, 15};
    for (int n = 1; n <= 12; ++n)
    {
        int before = mPlayer->mScore;
        EXPECT_EQ(MakeBug()->Kill(true, true, false), 1);
        EXPECT_EQ(mPlayer->mScore - before, 100 * n) << "kill " << n;
        EXPECT_EQ(TakeSounds(), std::vector<int>{sounds[n - 1]}) << "kill " << n;
    }
    ResetCombo();
    int before = mPlayer->mScore;
    MakeBug()->Kill(true, true, false);
    EXPECT_EQ(mPlayer->mScore - before, 100);
    EXPECT_EQ(TakeSounds(), std::vector<int>{7});
}

TEST_F(BugObjTest, KillOnADeadBugChangesNothing)
{
    TestBug* bug = MakeBug();
    bug->Kill(true, true, false);
    int score = mPlayer->mScore;
    int live = gLiveBugCount;
    EXPECT_EQ(bug->Kill(true, true, false), 0);
    EXPECT_EQ(mPlayer->mScore, score);
    EXPECT_EQ(gLiveBugCount, live);
    EXPECT_EQ(mPlayer->mBugsKilled, 1);
}

TEST_F(BugObjTest, SlowDownTwoRunsALiveBugEveryThirdFrameAndNeverSlowsADyingOne)
{
    TestBug* bug = MakeBug();
    KeyFrame* drift = NewKey(1000);
    Keyed(drift, PARAM_HEADING, 1, 5); // heading grows by 1 on every update that runs
    bug->PlaySequence(AddKeySequence(bug, {drift}));
    BugObj::SetSlowDown(2);
    std::vector<int> ran;
    for (int frame = 1; frame <= 9; ++frame)
    {
        float before = bug->mParams[PARAM_HEADING];
        Tick();
        if (bug->mParams[PARAM_HEADING] != before)
            ran.push_back(frame);
    }
    EXPECT_EQ(ran, (std::vector<int>{3, 6, 9}));

    bug->mAlive = false;
    float before = bug->mParams[PARAM_HEADING];
    Tick(3);
    EXPECT_EQ(bug->mParams[PARAM_HEADING], before + 3);
}

TEST_F(BugObjTest, FilledNeighboursKillOnlyInsideTheGrid)
{
    struct Case
    {
        int bugColumn, bugRow, fillColumn, fillRow;
        bool dies;
    };
    const Case cases[] = {
        {0, 5, 1, 5, true},   {0, 5, 2, 5, false}, {0, 5, 1, 6, true},  {0, 5, 0, 4, true},
        {5, 31, 5, 30, true}, {5, 31, 6, 31, true}, {5, 31, 5, 29, false}, {39, 0, 38, 1, true},
    };
    for (const Case& c : cases)
    {
        TestBug* bug = MakeBug(c.bugColumn, c.bugRow);
        CellAt(c.fillColumn, c.fillRow).fill->mKilling = true;
        Tick();
        EXPECT_EQ(!bug->mAlive, c.dies) << c.bugColumn << "," << c.bugRow << " fill " << c.fillColumn << ","
                                        << c.fillRow;
        CellAt(c.fillColumn, c.fillRow).fill->mKilling = false;
    }
}

TEST_F(BugObjTest, CellTrackingClampsAndKeepsTheCellLists)
{
    TestBug* bug = MakeBug(3, 3);
    bug->mParams[PARAM_X] = -100;
    bug->mParams[PARAM_Y] = 5000;
    bug->mColumn = bug->mRow = 0x7FFF;
    bug->Update();
    EXPECT_EQ(bug->mColumn, 0);
    EXPECT_EQ(bug->mRow, 31);
    EXPECT_EQ(CellAt(0, 31).mFirstBug, bug);
    bug->Kill(false, false, false);
    EXPECT_EQ(CellAt(0, 31).mFirstBug, nullptr);
}

// A chain of n test bugs, head first.
static std::vector<TestBug*> MakeChain(int n)
{
    std::vector<TestBug*> chain;
    for (int i = 0; i < n; ++i)
    {
        TestBug* bug = new TestBug();
        bug->Spawn(i == 0 ? SEGMENT_HEAD : SEGMENT_BODY, 0, chain.empty() ? nullptr : chain[0],
                   chain.empty() ? nullptr : chain.back());
        bug->Activate(bug, false);
        chain.push_back(bug);
    }
    return chain;
}

TEST_F(BugObjTest, AHeadKillTakesTheChainAndScoresOnce)
{
    std::vector<TestBug*> chain = MakeChain(6);
    chain[0]->Kill(true, true, false);
    for (TestBug* bug : chain)
        EXPECT_FALSE(bug->mAlive);
    EXPECT_EQ(mPlayer->mScore, 100);
    EXPECT_EQ(gLiveBugCount, 0);
}

TEST_F(BugObjTest, ABodyKillScoresNothingAndFreezesTheSegmentsBehind)
{
    std::vector<TestBug*> chain = MakeChain(6);
    chain[2]->Kill(true, true, false);
    EXPECT_EQ(mPlayer->mScore, 0);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(chain[i]->mAlive, i != 2) << i;
        EXPECT_EQ(chain[i]->mStunFrames, i > 2 ? 100000 : 0) << i;
        EXPECT_EQ(chain[i]->mStunKind, i > 2 ? STUN_DAZED : STUN_NONE) << i;
    }
}

TEST_F(BugObjTest, DestroyingAHeadHandsTheRoleOn)
{
    std::vector<TestBug*> chain = MakeChain(3);
    delete chain[0];
    EXPECT_EQ(chain[1]->mPrevSegment, nullptr);
    EXPECT_EQ(chain[1]->mLeader, chain[1]);
    EXPECT_EQ(chain[2]->mLeader, chain[1]);
    delete chain[1];
    EXPECT_EQ(chain[2]->mLeader, chain[2]);
}

TEST_F(BugObjTest, AStunHoldsTheWholeChainAndEndsOnItsLastFrame)
{
    std::vector<TestBug*> chain = MakeChain(3);
    chain[1]->Stun(STUN_DAZED, 3);
    for (TestBug* bug : chain)
        EXPECT_EQ(bug->mStunFrames, 3);
    chain[1]->mParams[PARAM_X] = 40;
    float x = chain[1]->mParams[PARAM_X];
    Tick(2);
    EXPECT_EQ(chain[1]->mParams[PARAM_X], x);
    Tick();
    EXPECT_EQ(chain[1]->mStunKind, STUN_NONE);
    EXPECT_LE(chain[1]->mStunFrames, 0);
}

TEST_F(BugObjTest, StickZoneHoldGrowsByNineAFrameAndEndStunAllReleases)
{
    TestBug* bug = MakeBug(10, 10);
    Tick();
    float x = bug->mScreenX, y = bug->mScreenY;
    BugObj::SetKillZone(KILL_ZONE_STICK, x - 5, y - 5, x + 5, y + 5);
    Tick();
    EXPECT_EQ(bug->mStunFrames, 10);
    Tick();
    EXPECT_EQ(bug->mStunFrames, 19);
    EXPECT_TRUE(bug->mRavuvoMark);
    BugObj::EndStunAll();
    EXPECT_EQ(bug->mStunFrames, 0);
    EXPECT_FALSE(bug->mRavuvoMark);
}

TEST_F(BugObjTest, KillZoneKills)
{
    TestBug* bug = MakeBug(10, 10);
    Tick();
    BugObj::SetKillZone(KILL_ZONE_KILL, bug->mScreenX - 1, bug->mScreenY - 1, bug->mScreenX + 1, bug->mScreenY + 1);
    Tick();
    EXPECT_FALSE(bug->mAlive);
}

TEST_F(BugObjTest, TheLastKillEndsTheLevelsBugsOnceAndDestroyingCountsNoMore)
{
    TestBug* bug = MakeBug();
    BugObj::SetKillZone(KILL_ZONE_STICK, 0, 0, 1, 1);
    EXPECT_EQ(gLiveBugCount, 1);
    bug->Kill(false, false, false);
    EXPECT_EQ(gLiveBugCount, 0);
    EXPECT_EQ(gKillZone.mMode, KILL_ZONE_OFF); // the last-bug entry point ran
    Tick();                                   // deleted after the pass
    EXPECT_EQ(gLiveBugCount, 0);
    EXPECT_EQ(BugObj::RegistryCount(), 0);
}

TEST_F(BugObjTest, RegistryTurnsAwayThe129thAndCountsIt)
{
    std::vector<TestBug*> bugs;
    for (int i = 0; i < 130; ++i)
        bugs.push_back(MakeBug());
    EXPECT_EQ(BugObj::RegistryCount(), 128);
    EXPECT_EQ(BugObj::RegistryTurnedAway(), 2);
    EXPECT_EQ(bugs[128]->mRegistryIndex, -1);
    EXPECT_EQ(BugObj::RegistryAt(128), nullptr);
    delete bugs[129];
    EXPECT_EQ(BugObj::RegistryCount(), 128);
    EXPECT_EQ(BugObj::RegistryAt(127), bugs[127]);
    delete bugs[5];
    EXPECT_EQ(BugObj::RegistryAt(5), bugs[6]);
    EXPECT_EQ(bugs[6]->mRegistryIndex, 5);
}

TEST_F(BugObjTest, SortBySizeIsStableWithTheRegistryIndexAsTieBreak)
{
    // Areas 1, 4, 1, 8, 4, 1: largest first, equal areas in registry order.
    const int sizes[6][2] = {{1, 1}, {2, 2}, {1, 1}, {4, 2}, {2, 2}, {1, 1}};
    std::vector<TestBug*> bugs;
    for (auto& s : sizes)
    {
        bugs.push_back(MakeBug());
        bugs.back()->SetKindAndSize(BUG_BEETLE, s[0], s[1]);
    }
    BugObj::SortBySize();
    const int expected[6] = {3, 1, 4, 0, 2, 5};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(BugObj::RegistryAt(i), bugs[expected[i]]) << i;
        EXPECT_EQ(BugObj::RegistryAt(i)->mRegistryIndex, i);
    }
}

TEST_F(BugObjTest, ShuffleFollowsTheSeededRuntimeGenerator)
{
    std::vector<TestBug*> bugs;
    for (int i = 0; i < 8; ++i)
        bugs.push_back(MakeBug());
    auto order = [] {
        std::vector<BugObj*> out;
        for (int i = 0; BugObj* bug = BugObj::RegistryAt(i); ++i)
            out.push_back(bug);
        return out;
    };
    std::vector<BugObj*> start = order();
    SeedRuntimeRand(1234);
    BugObj::ShuffleRegistry();
    std::vector<BugObj*> first = order();
    // Back to the start order, then the same seed again.
    for (int i = 0; i < 8; ++i)
        gBugRegistry[i] = start[i];
    SeedRuntimeRand(1234);
    BugObj::ShuffleRegistry();
    EXPECT_EQ(order(), first);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(first[i]->mRegistryIndex, i);
}

TEST_F(BugObjTest, PickRandomTargetNeverRepeatsABug)
{
    for (int i = 0; i < 5; ++i)
        MakeBug();
    std::set<BugObj*> picked;
    for (int i = 0; i < 5; ++i)
    {
        BugObj* bug = BugObj::PickRandomTarget();
        ASSERT_NE(bug, nullptr);
        EXPECT_TRUE(picked.insert(bug).second);
    }
    EXPECT_EQ(BugObj::PickRandomTarget(), nullptr);
}

TEST_F(BugObjTest, PickRandomTargetTakesChainsOnlyWhenNothingElseIsLeft)
{
    std::vector<TestBug*> chain = MakeChain(2);
    for (TestBug* s : chain)
        s->mBugKind = BUG_CATERPILLAR;
    chain[1]->SetPickable(false);
    TestBug* single = MakeBug();
    EXPECT_EQ(BugObj::PickRandomTarget(), single);
    EXPECT_EQ(BugObj::PickRandomTarget(), chain[0]);
    EXPECT_EQ(BugObj::PickRandomTarget(), nullptr);
}

TEST_F(BugObjTest, SpatialQueries)
{
    float distance = -1;
    EXPECT_EQ(BugObj::FindNearest(0, 0, &distance), nullptr);
    EXPECT_EQ(distance, 0);

    TestBug* a = MakeBug(10, 10);
    TestBug* b = MakeBug(20, 10);
    Tick();
    EXPECT_EQ(BugObj::FindNearest(a->mScreenX + 1, a->mScreenY, &distance), a);
    EXPECT_FLOAT_EQ(distance, 1);
    // Equal distances: the later bug wins.
    float midX = (a->mScreenX + b->mScreenX) / 2;
    EXPECT_EQ(BugObj::FindNearest(midX, a->mScreenY, nullptr), b);

    EXPECT_EQ(BugObj::FindBugNear(b->mScreenX, b->mScreenY, 1), b);
    EXPECT_EQ(BugObj::FindBugNear(midX, a->mScreenY, 10), nullptr);
    EXPECT_EQ(BugObj::KillFirstNear(a->mScreenX, a->mScreenY, 1), a);
    EXPECT_TRUE(a->mRavuvoMark || !a->mAlive);
    EXPECT_TRUE(BugObj::KillAllNear(a->mScreenX, a->mScreenY, 1)); // dead ones count
    EXPECT_TRUE(b->mAlive);
}

TEST_F(BugObjTest, AMarkedKillPaysTheMarkAndDiscoMarksEveryKill)
{
    TestBug* bug = MakeBug();
    bug->MarkForRavuvo();
    bug->Kill(true, true, false);
    EXPECT_FALSE(bug->mRavuvoMark); // cleared by the burst
    BugObj::SetDiscoFlag(true);
    // A body segment is not its own leader: its mark is never paid.
    std::vector<TestBug*> chain = MakeChain(2);
    chain[1]->Kill(false, true, false);
    EXPECT_TRUE(chain[1]->mRavuvoMark);
}

TEST_F(BugObjTest, ABugOutlivingARegistryClearLeavesTheNewLevelsBugsAlone)
{
    TestBug* old = MakeBug();
    old->Retire(); // still playing its leave when the next level places
    BugObj::ClearRegistry();
    TestBug* fresh = MakeBug();
    ASSERT_EQ(fresh->mRegistryIndex, 0);
    delete old;
    EXPECT_EQ(BugObj::RegistryAt(0), fresh);
    EXPECT_EQ(gLiveBugCount, 1);
}
