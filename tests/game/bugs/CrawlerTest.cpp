#include <cmath>

#include "BugFixture.h"
#include "game/bugs/Ant.h"
#include "game/bugs/BugBrainAnt.h"
#include "game/bugs/BugBrainBeetle.h"
#include "game/bugs/BugBrainCaterpillar.h"
#include "game/bugs/BugBrainCentipede.h"
#include "game/bugs/BugBrainRoach.h"
#include "game/bugs/BugBrainRolly.h"
#include "game/bugs/BugFactory.h"
#include "game/bugs/CrawlerWalk.h"
#include "game/shell/GameRandom.h"

using namespace BugTests;

class CrawlerTest : public BugTest
{
protected:
    // A corner whose links are the directions in the mask (bit d = link d).
    PipeObj* Corner(int mask)
    {
        PipeObj* corner = CellAt(20, 20).pipe;
        for (int d = 0; d < 4; ++d)
            corner->mLinks[d] = (mask >> d) & 1 ? CellAt(21, 21).pipe : nullptr;
        return corner;
    }
};

TEST_F(CrawlerTest, DirectionChoiceTriesRightLeftStraightThenBack)
{
    const int U = 1, R = 2, D = 4, L = 8;
    struct Case
    {
        int heading, links;
        bool excludeReverse;
        int expected;
    };
    const Case cases[] = {
        {HEADING_UP, U | R | D | L, true, HEADING_RIGHT},
        {HEADING_UP, U | D | L, true, HEADING_LEFT},
        {HEADING_UP, U | D, true, HEADING_UP},
        {HEADING_UP, D, true, HEADING_DOWN},
        {HEADING_UP, 0, true, HEADING_DOWN},
        {HEADING_LEFT, U | R | D | L, true, HEADING_UP},
        {HEADING_LEFT, R | D, true, HEADING_DOWN},
        // The roach keeps the reverse in its order: right, back, left, straight.
        {HEADING_UP, D | L | U, false, HEADING_DOWN},
        {HEADING_UP, L | U, false, HEADING_LEFT},
        {HEADING_UP, U, false, HEADING_UP},
        {HEADING_UP, 0, false, HEADING_NONE},
    };
    TestBug* bug = MakeBug();
    for (const Case& c : cases)
    {
        bug->mHeading = c.heading;
        EXPECT_EQ(BugObj::ChooseDirection(bug, Corner(c.links), false, c.excludeReverse), c.expected)
            << c.heading << " links " << c.links;
    }
    bug->mHeading = HEADING_UP;
    EXPECT_EQ(BugObj::ChooseDirection(bug, nullptr, false, true), HEADING_DOWN);
    EXPECT_EQ(BugObj::ChooseDirection(bug, nullptr, false, false), HEADING_NONE);
}

TEST_F(CrawlerTest, HeadingNoneIsNeverALinkIndex)
{
    LayPipes(0, 5, {"+--+"});
    TestBug* bug = MakeBug(1, 5);
    bug->mHeading = HEADING_NONE;
    EXPECT_EQ(CornerAhead(bug), nullptr);
    EXPECT_EQ(ChainRouteAhead(bug), nullptr);
    EXPECT_EQ(BugObj::ChooseDirection(bug, nullptr, true, true), HEADING_NONE);
}

TEST_F(CrawlerTest, RandomChoiceNeverTakesAnExcludedReverseAndTheRoachTurnsBackAThirdOfTheTime)
{
    TestBug* bug = MakeBug();
    bug->mHeading = HEADING_UP;
    PipeObj* all = Corner(15);
    SeedGameRandom(77);
    int roachBack = 0;
    for (int i = 0; i < 300; ++i)
    {
        EXPECT_NE(BugObj::ChooseDirection(bug, all, true, true), HEADING_DOWN);
        if (BugObj::ChooseDirection(bug, all, true, false) == HEADING_DOWN)
            ++roachBack;
    }
    EXPECT_GT(roachBack, 70);
    EXPECT_LT(roachBack, 130);
}

TEST_F(CrawlerTest, TurnArithmetic)
{
    EXPECT_EQ(TurnSide(HEADING_UP, HEADING_RIGHT), -1);
    EXPECT_EQ(TurnSide(HEADING_UP, HEADING_LEFT), 1);
    EXPECT_EQ(TurnSide(HEADING_UP, HEADING_DOWN), 0);
    EXPECT_EQ(TurnSide(HEADING_UP, HEADING_NONE), 0);
    EXPECT_FLOAT_EQ(HeadingAngle(HEADING_LEFT), 3.1415927f);
    EXPECT_FLOAT_EQ(HeadingAngle(HEADING_DOWN), -3.1415927f / 2);
    EXPECT_FLOAT_EQ(HeadingAngle(HEADING_NONE), 0);
    EXPECT_FLOAT_EQ(TurnRotation(HEADING_UP, HEADING_LEFT, 1), 1 + 3.1415927f / 2);
    EXPECT_FLOAT_EQ(TurnRotation(HEADING_LEFT, HEADING_UP, 1), 1 - 3.1415927f / 2);
    EXPECT_FLOAT_EQ(TurnRotation(HEADING_UP, HEADING_NONE, 1), 1);
}

TEST_F(CrawlerTest, ARoachStretchTakesItsFramesByLength)
{
    struct Case
    {
        const char* pipes;
        int frames, easing;
    };
    const Case cases[] = {{"+----------+", 78, 4}, {"+-+", 56, 0}};
    for (const Case& c : cases)
    {
        LayPipes(0, 5, {c.pipes});
        BugBrainRoach* roach = static_cast<BugBrainRoach*>(CreateBug(BUG_ROACH));
        roach->PlaceAtCell(1, 5);
        EXPECT_EQ(roach->mHeading, HEADING_RIGHT);
        EXPECT_EQ(KeyLength(roach->mWalk.mWalk), c.frames) << c.pipes;
        EXPECT_EQ(roach->mWalk.mWalk->mEasing, c.easing) << c.pipes;
        EXPECT_EQ(KeyLength(roach->mWalk.mCorner), 12);
    }
}

TEST_F(CrawlerTest, ABeetleSpeedsUpPast128Units)
{
    LayPipes(0, 5, {"+-------+"});
    BugBrainBeetle* beetle = static_cast<BugBrainBeetle*>(CreateBug(BUG_BEETLE));
    beetle->PlaceAtCell(1, 5);
    struct Case
    {
        float distance;
        int frames, easing;
    };
    for (const Case& c : {Case{128, 385, 0}, Case{129, 349, 4}})
    {
        beetle->mParams[PARAM_X] = 248 - c.distance;
        beetle->mNextHeading = HEADING_RIGHT;
        beetle->Walk(false);
        EXPECT_EQ(KeyLength(beetle->mWalk.mWalk), c.frames) << c.distance;
        EXPECT_EQ(beetle->mWalk.mWalk->mEasing, c.easing) << c.distance;
    }
}

TEST_F(CrawlerTest, AnAntTurnsBackFromARopeAheadAndHurriesAlongOne)
{
    LayPipes(5, 2, {"+", "|", "|", "|", "|", "|", "|", "|", "|", "|", "+"});
    BugBrainAnt* ant = static_cast<BugBrainAnt*>(CreateBug(BUG_ANT));
    ant->PlaceAtCell(5, 7);
    ASSERT_EQ(ant->mHeading, HEADING_UP);
    ant->mTurnState = 0;
    static_cast<Ant*>(ant->mSprite)->mWalking = true;

    // A horizontal rope laid below it: not ahead, it hurries on.
    BugObj::WarnRopeNear(CellAt(0, 9).pipe, CellAt(10, 9).pipe, false);
    EXPECT_EQ(ant->mHeading, HEADING_UP);
    EXPECT_EQ(KeyLength(ant->mWalk.mWalk), 1 + (int)(1.5f * 155));
    EXPECT_EQ(KeyLength(ant->mWalk.mCorner), 69);

    // One far away changes nothing; one above, within 248, turns it back.
    BugObj::WarnRopeNear(CellAt(0, 31).pipe, CellAt(10, 31).pipe, false);
    EXPECT_EQ(ant->mHeading, HEADING_UP);
    BugObj::WarnRopeNear(CellAt(0, 3).pipe, CellAt(10, 3).pipe, false);
    EXPECT_EQ(ant->mHeading, HEADING_DOWN);
    EXPECT_EQ(KeyLength(ant->mWalk.mWalk), 1 + (int)(1.5f * 155));
    EXPECT_EQ(ant->mSprite->mParams[PARAM_SCALE_Y], -1);

    // Waiting for a side switch it ignores ropes.
    ant->mTurnState = 2;
    BugObj::WarnRopeNear(CellAt(0, 9).pipe, CellAt(10, 9).pipe, false);
    EXPECT_EQ(ant->mHeading, HEADING_DOWN);
}

TEST_F(CrawlerTest, ARollyCurlsFirstThenRollsFourStretchesAndWalksOne)
{
    LayPipes(0, 5, {"+---+"});
    BugBrainRolly* rolly = static_cast<BugBrainRolly*>(CreateBug(BUG_ROLLY));
    rolly->PlaceAtCell(1, 5);
    EXPECT_EQ(rolly->mRolling, 1);
    EXPECT_EQ(rolly->mRollCount, 4);
    EXPECT_EQ(rolly->mCurrentSequence, rolly->mSequences[rolly->mCurlSequence]);
    std::vector<int> turnFrames;
    for (int i = 0; i < 6; ++i)
    {
        rolly->mHeading = rolly->mNextHeading = HEADING_RIGHT; // it has not moved off its piece
        rolly->Walk(false);
        turnFrames.push_back(rolly->mCurrentSequence == rolly->mSequences[rolly->mCurlSequence]
                                 ? -1
                                 : KeyLength(rolly->mWalk.mCorner));
    }
    EXPECT_EQ(turnFrames, (std::vector<int>{3, 3, 3, 3, 15, -1}));
}

TEST_F(CrawlerTest, CrawlersWalkTheLatticeCornerToCorner)
{
    LayPipes(2, 2, {"+-----+", "|     |", "|     |", "+-----+"});
    BugBrainBeetle* beetle = static_cast<BugBrainBeetle*>(CreateBug(BUG_BEETLE));
    beetle->PlaceAtCell(4, 2);
    Tick(3000);
    // Still on the ring of pipes, on a lattice line.
    float x = beetle->mParams[PARAM_X], y = beetle->mParams[PARAM_Y];
    bool onRing = (x >= 62 - 0.01f && x <= 248.01f && (std::fabs(y - 62) < 0.01f || std::fabs(y - 155) < 0.01f)) ||
                  (y >= 62 - 0.01f && y <= 155.01f && (std::fabs(x - 62) < 0.01f || std::fabs(x - 248) < 0.01f));
    EXPECT_TRUE(onRing) << x << "," << y;
    EXPECT_TRUE(beetle->mAlive);
}

// Chain crawlers

class ChainTest : public CrawlerTest
{
protected:
    std::vector<BugObj*> MakeChain(int kind, int n)
    {
        std::vector<BugObj*> chain{CreateBug(kind)};
        for (int i = 1; i < n; ++i)
            chain.push_back(CreateGroupMember(kind, i, n, chain[0], chain.back()));
        return chain;
    }
};

TEST_F(ChainTest, PlacedOnAPipeTheyStartAlongIt)
{
    LayPipes(0, 0, {"+--+", "|", "|", "+"});
    struct Case
    {
        int kind, column, row, heading;
    };
    const Case cases[] = {{BUG_CATERPILLAR, 0, 1, HEADING_UP},
                          {BUG_CENTIPEDE, 0, 1, HEADING_DOWN},
                          {BUG_CATERPILLAR, 1, 0, HEADING_RIGHT},
                          {BUG_CENTIPEDE, 1, 0, HEADING_RIGHT}};
    for (const Case& c : cases)
    {
        BugObj* head = CreateBug(c.kind);
        head->PlaceAtCell(c.column, c.row);
        EXPECT_EQ(head->mHeading, c.heading) << c.kind << " at " << c.column << "," << c.row;
    }
}

TEST_F(ChainTest, AtACornerAChainTurnsRightOrElseBack)
{
    PipeObj* all = Corner(15);
    EXPECT_EQ(ChainDirection(HEADING_UP, all), HEADING_RIGHT);
    EXPECT_EQ(ChainDirection(HEADING_UP, Corner(4)), HEADING_DOWN);
    EXPECT_EQ(ChainDirection(HEADING_UP, Corner(0)), HEADING_DOWN);
}

TEST_F(ChainTest, FollowersKeepTheRememberedRouteAfterANewWall)
{
    LayPipes(0, 5, {"+----+----+"});
    BugObj* head = CreateBug(BUG_CATERPILLAR);
    head->PlaceAtCell(1, 5);
    PipeObj* start = CellAt(1, 5).pipe;
    EXPECT_EQ(start->mRoute[HEADING_RIGHT], CellAt(5, 5).pipe);
    // A new wall puts a corner at (3, 5): the links change, the route not.
    CellAt(3, 5).pipe->mShape = PIPE_CORNER;
    LinkPipes();
    EXPECT_EQ(start->mLinks[HEADING_RIGHT], CellAt(3, 5).pipe);
    BugObj* follower = CreateGroupMember(BUG_CATERPILLAR, 1, 18, head, head);
    follower->PlaceAtCell(1, 5);
    auto* brain = static_cast<BugBrainCaterpillar*>(follower);
    EXPECT_EQ(KeyValue(brain->mWalk.mCorner, PARAM_X), 31.0f * 5);
}

TEST_F(ChainTest, KillingTheFifthSegmentFreezesTheRestAndTheHeadTakesAll)
{
    std::vector<BugObj*> chain = MakeChain(BUG_CATERPILLAR, 18);
    chain[4]->Kill(true, true, false);
    for (int i = 0; i < 18; ++i)
    {
        EXPECT_EQ(chain[i]->mAlive, i != 4) << i;
        EXPECT_EQ(chain[i]->mStunFrames, i > 4 ? 100000 : 0) << i;
    }
    EXPECT_EQ(mPlayer->mScore, 0);
    chain[0]->Kill(true, true, false);
    for (BugObj* s : chain)
        EXPECT_FALSE(s->mAlive);
    EXPECT_EQ(mPlayer->mScore, 100);
}

TEST_F(ChainTest, AStunFreezesTheChainButShowsOnlyOnTheStunnedSegment)
{
    std::vector<BugObj*> chain = MakeChain(BUG_CENTIPEDE, 16);
    chain[3]->Stun(STUN_DAZED, 200);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(chain[i]->mStunFrames, 200) << i;
        EXPECT_EQ(static_cast<BugImg*>(chain[i]->mSprite)->mStars->IsActive(), i == 3) << i;
    }
    EXPECT_EQ(chain.back()->mSegmentKind, SEGMENT_TAIL);
    EXPECT_EQ(chain[14]->mSegmentKind, SEGMENT_BODY);
    EXPECT_FALSE(chain[1]->mPickable);
    EXPECT_TRUE(chain[0]->mPickable);
}

TEST_F(ChainTest, ACentipedeWalksFourTimesAsFastWhileTheArrowsFly)
{
    LayPipes(0, 5, {"+-----------------------------+"});
    BugObj* centipede = CreateBug(BUG_CENTIPEDE);
    centipede->PlaceAtCell(2, 5);
    Tick(2);
    float x0 = centipede->mParams[PARAM_X];
    Tick();
    float slow = centipede->mParams[PARAM_X] - x0;
    mLevel->mRope->mRopeState = ROPE_FLYING;
    x0 = centipede->mParams[PARAM_X];
    Tick();
    float fast = centipede->mParams[PARAM_X] - x0;
    EXPECT_GT(slow, 0);
    EXPECT_NEAR(fast, 4 * slow, 0.01f);
}

TEST_F(CrawlerTest, ACrawlerKilledWalkingLeftSpinsFromFacingLeft)
{
    LayPipes(0, 5, {"+------+"});
    BugBrainRoach* roach = static_cast<BugBrainRoach*>(CreateBug(BUG_ROACH));
    roach->PlaceAtCell(5, 5);
    roach->mHeading = roach->mNextHeading = HEADING_LEFT;
    roach->mParams[PARAM_ROTATION] = 1.0f; // as spawned, facing elsewhere
    roach->Walk(false);
    Tick(3);
    EXPECT_FLOAT_EQ(roach->mParams[PARAM_ROTATION], 3.1415927f);
    roach->Kill(true, true, false);
    EXPECT_FLOAT_EQ(KeyValue(roach->mDeath.mKeys[0], PARAM_ROTATION), 3.1415927f);
    float spin = KeyValue(roach->mDeath.mKeys[1], PARAM_ROTATION) - 3.1415927f;
    EXPECT_NEAR(std::fabs(spin), 16 * 3.1415927f, 1e-3);
}
