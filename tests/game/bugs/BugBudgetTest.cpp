#include <map>

#include "BugFixture.h"
#include "game/bugs/BugBudget.h"
#include "game/bugs/BugFactory.h"
#include "game/shell/GameRandom.h"

using namespace BugTests;

namespace
{
std::vector<int> List(const int* kinds, int count) { return std::vector<int>(kinds, kinds + count); }
} // namespace

TEST(BugBudgetTable, FixedBandsGiveTheirBudgets)
{
    struct Case
    {
        int level, flyers, crawlers;
    };
    const Case cases[] = {{1, 1, 0},  {2, 2, 0},  {3, 2, 4},  {4, 2, 4},  {5, 2, 5},  {9, 3, 6},
                          {10, 5, 6}, {18, 4, 8}, {19, 3, 8}, {30, 5, 8}, {40, 6, 8}, {80, 6, 9}};
    for (const Case& c : cases)
    {
        int f = -1, cr = -1;
        BugBudget::BudgetForLevel(c.level, 3, &f, &cr);
        EXPECT_EQ(f, c.flyers) << c.level;
        EXPECT_EQ(cr, c.crawlers) << c.level;
    }
}

TEST(BugBudgetTable, RandomBandsStayInTheirRanges)
{
    struct Case
    {
        int level, fLo, fHi, cLo, cHi;
    };
    const int m = 2;
    const Case cases[] = {{81, 4, 9, m + 6, m + 10},
                          {250, 9, 14, m + 6, m + 9},
                          {400, 10, 15, m + 6, m + 9},
                          {401, 11, 16, m + 8, m + 9},
                          {0, 11, 16, m + 8, m + 9}};
    SeedGameRandom(5);
    for (const Case& c : cases)
        for (int i = 0; i < 50; ++i)
        {
            int f = 0, cr = 0;
            BugBudget::BudgetForLevel(c.level, m, &f, &cr);
            EXPECT_GE(f, c.fLo);
            EXPECT_LE(f, c.fHi);
            EXPECT_GE(cr, c.cLo);
            EXPECT_LE(cr, c.cHi);
        }
}

TEST(BugBudgetDraw, LevelFourDrawsOnlySkeetersAndBeetles)
{
    SeedGameRandom(4 + 93136740u);
    BugBudget budget;
    budget.Compute(4, 0);
    EXPECT_EQ(List(budget.mFlyers, budget.mFlyerCount), (std::vector<int>{BUG_SKEETER, BUG_SKEETER}));
    EXPECT_EQ(List(budget.mCrawlers, budget.mCrawlerCount), (std::vector<int>(4, BUG_BEETLE)));
}

TEST(BugBudgetDraw, SeededKindListsPerLevel)
{
    // The lists a level's seed gives; they change only when the draw does.
    struct Case
    {
        int level;
        std::vector<int> flyers, crawlers;
    };
    const Case cases[] = {
        // Flyer budget 5: the last dragonfly passes it by its weight.
        {20, {BUG_SKEETER, BUG_SKEETER, BUG_DRAGONFLY, BUG_DRAGONFLY},
         {BUG_BEETLE, BUG_ROLLY, BUG_CATERPILLAR, BUG_BEETLE, BUG_ROLLY, BUG_BEETLE}},
        {120, {BUG_SKEETER, BUG_BEE, BUG_MOTH}, {BUG_ROLLY, BUG_CENTIPEDE, BUG_ROACH, BUG_ROACH}},
    };
    for (const Case& c : cases)
    {
        SeedGameRandom(c.level + 93136740u);
        BugBudget budget;
        budget.Compute(c.level, 0);
        EXPECT_EQ(List(budget.mFlyers, budget.mFlyerCount), c.flyers) << c.level;
        EXPECT_EQ(List(budget.mCrawlers, budget.mCrawlerCount), c.crawlers) << c.level;
    }
}

TEST(BugBudgetDraw, NoKindEverPassesItsMaximumOrComesBeforeItsFirstLevel)
{
    BugBudget budget;
    for (int level = 4; level <= 520; ++level)
        for (int strikes = 0; strikes <= 3; strikes += 3)
        {
            SeedGameRandom(level * 7 + strikes);
            budget.Compute(level, strikes);
            std::map<int, int> counts;
            for (int i = 0; i < budget.mFlyerCount; ++i)
                ++counts[budget.mFlyers[i]];
            for (int i = 0; i < budget.mCrawlerCount; ++i)
                ++counts[budget.mCrawlers[i]];
            for (auto& [kind, n] : counts)
            {
                EXPECT_LE(n, budget.mTable[kind].mMax) << "level " << level << " kind " << kind;
                EXPECT_LE(budget.mTable[kind].mFirstLevel, level) << "level " << level << " kind " << kind;
            }
            for (int i = 0; i < budget.mFlyerCount; ++i)
                EXPECT_EQ(budget.mTable[budget.mFlyers[i]].mGroup, 2);
        }
}

class BugPlacementTest : public BugTest
{
protected:
    // A field ring of pipes from (2, 2) to (30, 20) and its lists.
    void SetUp() override
    {
        BugTest::SetUp();
        std::vector<std::string> rows;
        rows.push_back("+" + std::string(27, '-') + "+");
        for (int r = 0; r < 17; ++r)
            rows.push_back("|" + std::string(27, ' ') + "|");
        rows.push_back("+" + std::string(27, '-') + "+");
        LayPipes(2, 2, rows);
        for (int c = 3; c < 30; ++c)
            mStraight.push_back(2 * 40 + c), mStraight.push_back(20 * 40 + c);
        for (int r = 3; r < 20; ++r)
            mStraight.push_back(r * 40 + 2), mStraight.push_back(r * 40 + 30);
        for (int r = 3; r < 20; ++r)
            for (int c = 3; c < 30; ++c)
                mInterior.push_back(r * 40 + c);
        for (int i = 0; i < 40; ++i)
            mColumns[i] = (i * 7) % 40;
        for (int i = 0; i < 32; ++i)
            mRows[i] = (i * 5) % 32;
        mLists.mStraight = mStraight.data();
        mLists.mStraightCount = static_cast<int>(mStraight.size());
        mLists.mInterior = mInterior.data();
        mLists.mInteriorCount = static_cast<int>(mInterior.size());
        mLists.mColumns = mColumns;
        mLists.mRows = mRows;
    }
    std::vector<BugObj*> Registry()
    {
        std::vector<BugObj*> out;
        for (int i = 0; BugObj* bug = BugObj::RegistryAt(i); ++i)
            out.push_back(bug);
        return out;
    }
    std::map<int, int> KindCounts()
    {
        std::map<int, int> counts;
        for (BugObj* bug : Registry())
            ++counts[bug->mBugKind];
        return counts;
    }

    std::vector<int> mStraight, mInterior;
    int mColumns[40], mRows[32];
    PlacementLists mLists;
};

TEST_F(BugPlacementTest, FirstLevelsHaveFixedBugsAndLevelZeroNoneForANewProfile)
{
    struct Case
    {
        int level;
        bool completed;
        std::map<int, int> kinds;
    };
    const Case cases[] = {
        {0, false, {}},
        {0, true, {{BUG_SKEETER, 1}}},
        {1, false, {{BUG_SKEETER, 1}}},
        {1, true, {{BUG_SKEETER, 1}, {BUG_BEETLE, 1}}},
        {2, true, {{BUG_SKEETER, 2}, {BUG_BEETLE, 1}}},
        {3, false, {{BUG_SKEETER, 1}, {BUG_BEETLE, 2}}},
        {3, true, {{BUG_SKEETER, 2}, {BUG_BEETLE, 2}}},
    };
    BugBudget budget;
    for (const Case& c : cases)
    {
        PlaceLevelBugs(c.level, c.completed, budget, mLists);
        EXPECT_EQ(KindCounts(), c.kinds) << c.level << (c.completed ? " completed" : "");
        BugObj::RetireAll();
        Tick(50);
    }
}

TEST_F(BugPlacementTest, ListsOf32OrMoreAreCutTo31)
{
    BugBudget budget;
    budget.mFlyerCount = 0;
    budget.mCrawlerCount = 35;
    for (int i = 0; i < 35; ++i)
        budget.mCrawlers[i] = BUG_BEETLE;
    CreateLevelBugs(10, false, budget);
    EXPECT_EQ(BugObj::RegistryCount(), 31);
}

TEST_F(BugPlacementTest, AModeWithNoPointsFailsAndTheBugIsDeleted)
{
    PlacementLists empty;
    BugObj* beetle = CreateBug(BUG_BEETLE);
    BugObj* skeeter = CreateBug(BUG_SKEETER);
    int column = -1, row = -1;
    EXPECT_FALSE(PlaceOnStraight(beetle, empty, &column, &row));
    EXPECT_FALSE(PlaceInInterior(skeeter, empty, &column, &row));
    EXPECT_FALSE(PlaceFromEdge(skeeter, empty, &column, &row));
    PlaceBugs(empty);
    EXPECT_FALSE(beetle->mPlaced);
    Tick();
    EXPECT_EQ(BugObj::RegistryCount(), 0);
    EXPECT_EQ(gLiveBugCount, 0);
}

TEST_F(BugPlacementTest, EveryModePlacesWhereItShould)
{
    BugObj* beetle = CreateBug(BUG_BEETLE);
    BugObj* skeeter = CreateBug(BUG_SKEETER);
    BugObj* rolly = CreateBug(BUG_ROLLY);
    SeedGameRandom(99);
    PlaceBugs(mLists);
    for (BugObj* bug : {beetle, skeeter, rolly})
        ASSERT_TRUE(bug->mPlaced) << bug->mBugKind;
    int shapeBeetle = CellAt(beetle->mColumn, beetle->mRow).pipe->mShape;
    EXPECT_TRUE(shapeBeetle == PIPE_HORIZONTAL || shapeBeetle == PIPE_VERTICAL);
    int shapeRolly = CellAt(rolly->mColumn, rolly->mRow).pipe->mShape;
    EXPECT_TRUE(shapeRolly == PIPE_HORIZONTAL || shapeRolly == PIPE_VERTICAL);
    EXPECT_GE(skeeter->mColumn, 4);
    EXPECT_LE(skeeter->mColumn, 28);
    EXPECT_GE(skeeter->mRow, 4);
    EXPECT_LE(skeeter->mRow, 18);
}

TEST_F(BugPlacementTest, GroupsAreMadeWithTheirMembersAndLargestBugsArePlacedFirst)
{
    BugBudget budget;
    budget.mFlyerCount = 1;
    budget.mFlyers[0] = BUG_SKEETER;
    budget.mCrawlerCount = 3;
    budget.mCrawlers[0] = BUG_ANT;
    budget.mCrawlers[1] = BUG_CATERPILLAR;
    budget.mCrawlers[2] = BUG_CENTIPEDE;
    SeedGameRandom(1);
    SeedRuntimeRand(1);
    CreateLevelBugs(80, false, budget);
    std::vector<BugObj*> made = Registry();
    BugObj::SortBySize();
    EXPECT_EQ(BugObj::RegistryAt(0)->mBugKind, BUG_CENTIPEDE);
    EXPECT_EQ(BugObj::RegistryAt(3)->mBugKind, BUG_SKEETER);
    PlaceBugs(mLists);
    std::map<int, int> counts = KindCounts();
    EXPECT_EQ(counts[BUG_ANT], 6);
    EXPECT_EQ(counts[BUG_CATERPILLAR], 18);
    EXPECT_EQ(counts[BUG_CENTIPEDE], 16);
    for (BugObj* bug : Registry())
        EXPECT_TRUE(bug->mPlaced);
    // The second ant started 240 frames of walking behind the first.
    std::vector<BugObj*> ants;
    for (BugObj* bug : Registry())
        if (bug->mBugKind == BUG_ANT)
            ants.push_back(bug);
    EXPECT_NE(ants[0]->mParams[PARAM_X] + ants[0]->mParams[PARAM_Y],
              ants[1]->mParams[PARAM_X] + ants[1]->mParams[PARAM_Y]);
}

TEST_F(BugPlacementTest, TheSameSeedsPlaceTheSameWay)
{
    auto placement = [&] {
        BugBudget budget;
        SeedGameRandom(20 + 93136740u);
        SeedRuntimeRand(7);
        budget.Compute(20, 0);
        int coin = PlaceLevelBugs(20, true, budget, mLists);
        std::vector<int> out{coin};
        for (BugObj* bug : Registry())
            out.insert(out.end(), {bug->mBugKind, bug->mColumn, bug->mRow});
        BugObj::RetireAll();
        Tick(50);
        return out;
    };
    std::vector<int> first = placement();
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(placement(), first);
}
