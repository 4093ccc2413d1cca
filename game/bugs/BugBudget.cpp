#include "game/bugs/BugBudget.h"

#include "game/shell/GameRandom.h"

namespace
{
const BugKindRow kKindTable[BUG_KIND_COUNT] = {
    {0, 5, 0, 2, 1},   // Skeeter
    {0, 8, 0, 0, 1},   // Beetle
    {0, 2, 8, 2, 2},   // DragonFly
    {0, 2, 16, 1, 1},  // Rolly
    {0, 1, 57, 1, 5},  // Ant
    {0, 5, 24, 0, 1},  // Roach
    {0, 1, 20, 1, 1},  // Caterpillar
    {0, 2, 36, 2, 1},  // Fly
    {0, 1, 72, 1, 4},  // Centipede
    {0, 2, 100, 2, 1}, // Moth
    {0, 2, 120, 2, 2}, // Bee
};

} // namespace

BugBudget::BugBudget() { InitBugTable(); }

int BugBudget::GroupOf(int kind)
{
    return (kind >= 0 && kind < BUG_KIND_COUNT) ? kKindTable[kind].mGroup : 2;
}

void BugBudget::InitBugTable()
{
    for (int k = 0; k < BUG_KIND_COUNT; ++k)
        mTable[k] = kKindTable[k];
}

void BugBudget::BudgetForLevel(int level, int godStrikes, int* flyers, int* crawlers)
{
    int f = 0;
    int c = 0;
    if (level == 1) { f = 1; c = 0; }
    else if (level == 2) { f = 2; c = 0; }
    else if (level >= 3 && level <= 4) { f = 2; c = 4; }
    else if (level == 5) { f = 2; c = 5; }
    else if (level >= 6 && level <= 9) { f = 3; c = 6; }
    else if (level >= 10 && level <= 14) { f = 5; c = 6; }
    else if (level >= 15 && level <= 18) { f = 4; c = 8; }
    else if (level == 19) { f = 3; c = 8; }
    else if (level >= 20 && level <= 30) { f = 5; c = 8; }
    else if (level >= 31 && level <= 40) { f = 6; c = 8; }
    else if (level >= 41 && level <= 80) { f = 6; c = 9; }
    else if (level >= 81 && level <= 200)
    {
        f = 4 + static_cast<int>(GameRandom() % 6);
        c = godStrikes + 6 + static_cast<int>(GameRandom() % 5);
    }
    else if (level >= 201 && level <= 300)
    {
        f = 9 + static_cast<int>(GameRandom() % 6);
        c = godStrikes + 6 + static_cast<int>(GameRandom() & 3);
    }
    else if (level >= 301 && level <= 400)
    {
        f = 10 + static_cast<int>(GameRandom() % 6);
        c = godStrikes + 6 + static_cast<int>(GameRandom() & 3);
    }
    else
    {
        f = 11 + static_cast<int>(GameRandom() % 6);
        c = godStrikes + 8 + static_cast<int>(GameRandom() & 1);
    }
    *flyers = f;
    *crawlers = c;
}

void BugBudget::Compute(int level, int godStrikes)
{
    InitBugTable();
    int flyerBudget = 0;
    int crawlerBudget = 0;
    BudgetForLevel(level, godStrikes, &flyerBudget, &crawlerBudget);
    DrawList(level, true, flyerBudget, mFlyers, &mFlyerCount);
    DrawList(level, false, crawlerBudget, mCrawlers, &mCrawlerCount);
}

void BugBudget::DrawList(int level, bool flying, int budget, int* list, int* count)
{
    int eligible[BUG_KIND_COUNT];
    int eligibleCount = 0;
    for (int k = 0; k < BUG_KIND_COUNT; ++k)
        if (mTable[k].mFirstLevel <= level && (mTable[k].mGroup == 2) == flying)
            eligible[eligibleCount++] = k;

    *count = 0;
    if (eligibleCount == 0)
        return;
    int sum = 0;
    for (int tries = 0; tries < 2 * budget && sum < budget; ++tries)
    {
        int k = eligible[GameRandom() % static_cast<unsigned>(eligibleCount)];
        BugKindRow& row = mTable[k];
        if (row.mPicked >= row.mMax || *count >= kListCapacity)
            continue;
        list[(*count)++] = k;
        row.mPicked += 1;
        sum += row.mWeight;
    }
}

int BugBudget::MadeFlyerCount() const
{
    return mFlyerCount > kMadePerList ? kMadePerList : mFlyerCount;
}

int BugBudget::MadeCrawlerCount() const
{
    return mCrawlerCount > kMadePerList ? kMadePerList : mCrawlerCount;
}
