// The level's part in its bugs: the budget computed when a level begins and
// the bugs made and placed when play starts (the placement itself is
// BugFactory's).
#include "game/bugs/BugFactory.h"
#include "game/level/LevelObj.h"
#include "game/level/Player.h"

namespace
{
PlacementLists ListsOf(LevelObj* level)
{
    PlacementLists lists;
    lists.mStraight = level->mLayout.mStraightList;
    lists.mStraightCount = level->mLayout.mStraightCount;
    lists.mInterior = level->mLayout.mInteriorList;
    lists.mInteriorCount = level->mLayout.mInteriorCount;
    lists.mColumns = level->mShuffledColumns;
    lists.mRows = level->mShuffledRows;
    return lists;
}
} // namespace

void LevelObj::InitBugTable() { mBugBudget.InitBugTable(); }

void LevelObj::ComputeBugBudget()
{
    int level = gCurrentPlayer ? gCurrentPlayer->mLevel : 0;
    int strikes = gCurrentPlayer ? gCurrentPlayer->mMonkeyGodStrikes : 0;
    mBugBudget.Compute(level, strikes);
}

void LevelObj::PlaceLevelBugs()
{
    int level = gCurrentPlayer ? gCurrentPlayer->mLevel : 0;
    bool completed = gCurrentPlayer && gCurrentPlayer->mHasCompletedLevel;
    mCoinCursor = ::PlaceLevelBugs(level, completed, mBugBudget, ListsOf(this));
}

void LevelObj::PlaceBugs() { mCoinCursor = ::PlaceBugs(ListsOf(this)); }
