// The level's bug budget: the per-kind table, the flyer and crawler budgets
// of a level number and the seeded draw of the kinds a level is made of.
// The level holds one BugBudget and reads its two kind lists when it
// creates the bugs.
#pragma once

#include "game/bugs/BugKind.h"

struct BugKindRow
{
    int mPicked;
    int mMax;
    int mFirstLevel;
    int mGroup; // 2 flying, 0 or 1 crawling; also the placement mode
    int mWeight;
};

class BugBudget
{
public:
    static const int kListCapacity = 42;
    static const int kMadePerList = 31;

    BugKindRow mTable[BUG_KIND_COUNT];
    int mFlyers[kListCapacity];
    int mFlyerCount = 0;
    int mCrawlers[kListCapacity];
    int mCrawlerCount = 0;

    BugBudget();

    // The placement group of a kind (2 flying, 0 or 1 crawling).
    static int GroupOf(int kind);

    void InitBugTable();
    // Flyer budget F and crawler budget C of a level; the random rows draw F
    // before C.
    static void BudgetForLevel(int level, int godStrikes, int* flyers, int* crawlers);
    // InitBugTable, the two budgets and the draw of both kind lists.
    void Compute(int level, int godStrikes);

    // The lists as they are made: cut to 31 entries each.
    int MadeFlyerCount() const;
    int MadeCrawlerCount() const;

private:
    void DrawList(int level, bool flying, int budget, int* list, int* count);
};
