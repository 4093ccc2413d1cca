// Making and placing a level's bugs: the factory that makes a bug of a
// kind, the further members of ant columns and chains, and the placement
// of every bug on a straight border piece, from a field edge or in the
// open interior.
#pragma once

class BugBudget;
class BugObj;

BugObj* CreateBug(int kind);
// One further member of an ant column, caterpillar or centipede; null for
// other kinds.
BugObj* CreateGroupMember(int kind, int index, int size, BugObj* leader, BugObj* previous);

// What placement reads of the level: the straight-piece and interior lists
// (entries row x 40 + column) and the shuffled column and row numbers.
struct PlacementLists
{
    const int* mStraight = nullptr;
    int mStraightCount = 0;
    const int* mInterior = nullptr;
    int mInteriorCount = 0;
    const int* mColumns = nullptr; // 40 shuffled column numbers
    const int* mRows = nullptr;    // 32 shuffled row numbers
};

// Placement mode of a kind: 0 straight border piece, 1 from a field edge,
// 2 open interior.
int PlacementMode(int kind);

// Each finds a cell for the bug; false when the mode finds none (also for
// an empty list).
bool PlaceOnStraight(BugObj* bug, const PlacementLists& lists, int* column, int* row);
bool PlaceInInterior(BugObj* bug, const PlacementLists& lists, int* column, int* row);
bool PlaceFromEdge(BugObj* bug, const PlacementLists& lists, int* column, int* row);

// Creates the level's bugs: the fixed ones of levels 0..3, otherwise the
// budget's two kind lists (each cut to 31 entries).
void CreateLevelBugs(int level, bool hasCompletedLevel, const BugBudget& budget);
// Sorts the registry by size and places every bug that is not yet placed,
// with its group; a bug that finds no cell is deleted. Returns where the
// bonus coin's search starts (0..1279).
int PlaceBugs(const PlacementLists& lists);
// Clears the registry, creates and places the level's bugs and shuffles
// the registry; returns the coin search start.
int PlaceLevelBugs(int level, bool hasCompletedLevel, const BugBudget& budget, const PlacementLists& lists);
