#include "game/bugs/BugFactory.h"

#include "game/bugs/BugBrainAnt.h"
#include "game/bugs/BugBrainBee.h"
#include "game/bugs/BugBrainBeetle.h"
#include "game/bugs/BugBrainCaterpillar.h"
#include "game/bugs/BugBrainCentipede.h"
#include "game/bugs/BugBrainDragonFly.h"
#include "game/bugs/BugBrainFly.h"
#include "game/bugs/BugBrainMoth.h"
#include "game/bugs/BugBrainRoach.h"
#include "game/bugs/BugBrainRolly.h"
#include "game/bugs/BugBrainSkeeter.h"
#include "game/bugs/BugBudget.h"
#include "game/bugs/FlyerGrid.h"
#include "game/level/GridCell.h"
#include "game/level/PipeObj.h"
#include "game/level/PipeShape.h"
#include "game/shell/GameRandom.h"

namespace
{

// Tries n + 1 entries of a list from a random start; accept decides.
template <typename Accept>
bool PickFromList(const int* list, int n, int* column, int* row, Accept accept)
{
    if (!list || n <= 0)
        return false;
    int start = static_cast<int>(GameRandom() % static_cast<unsigned>(n));
    for (int i = 0; i <= n; ++i)
    {
        int entry = list[(start + i) % n];
        int c = entry % 40;
        int r = entry / 40;
        if (accept(c, r))
        {
            *column = c;
            *row = r;
            return true;
        }
    }
    return false;
}
} // namespace

BugObj* CreateBug(int kind)
{
    BugObj* bug = nullptr;
    switch (kind)
    {
    case BUG_SKEETER: bug = new BugBrainSkeeter(); break;
    case BUG_BEETLE: bug = new BugBrainBeetle(); break;
    case BUG_DRAGONFLY: bug = new BugBrainDragonFly(); break;
    case BUG_ROLLY: bug = new BugBrainRolly(); break;
    case BUG_ANT: bug = new BugBrainAnt(); break;
    case BUG_ROACH: bug = new BugBrainRoach(); break;
    case BUG_CATERPILLAR: bug = new BugBrainCaterpillar(); break;
    case BUG_FLY: bug = new BugBrainFly(); break;
    case BUG_CENTIPEDE: bug = new BugBrainCentipede(); break;
    case BUG_MOTH: bug = new BugBrainMoth(); break;
    case BUG_BEE: bug = new BugBrainBee(); break;
    default: return nullptr;
    }
    switch (kind)
    {
    case BUG_ANT:
        bug->Spawn(SEGMENT_HEAD, 240, nullptr, nullptr);
        bug->SetGroupSize(6);
        break;
    case BUG_CATERPILLAR:
        bug->Spawn(SEGMENT_HEAD, 60, bug, nullptr);
        bug->SetGroupSize(18);
        bug->SetPickable(true);
        break;
    case BUG_CENTIPEDE:
        bug->Spawn(SEGMENT_HEAD, 60, bug, nullptr);
        bug->SetGroupSize(16);
        bug->SetPickable(true);
        break;
    default: bug->Spawn(SEGMENT_HEAD, 0, nullptr, nullptr); break;
    }
    return bug;
}

BugObj* CreateGroupMember(int kind, int index, int size, BugObj* leader, BugObj* previous)
{
    BugObj* member = nullptr;
    switch (kind)
    {
    case BUG_ANT:
        member = new BugBrainAnt();
        member->Spawn(SEGMENT_HEAD, 240, nullptr, nullptr);
        break;
    case BUG_CENTIPEDE:
        member = new BugBrainCentipede();
        member->Spawn(index >= size - 1 ? SEGMENT_TAIL : SEGMENT_BODY, 60, leader, previous);
        member->SetPickable(false);
        break;
    case BUG_CATERPILLAR:
        member = new BugBrainCaterpillar();
        member->Spawn(SEGMENT_BODY, 28, leader, previous);
        member->SetPickable(false);
        break;
    default: break;
    }
    return member;
}

int PlacementMode(int kind) { return BugBudget::GroupOf(kind); }

bool PlaceOnStraight(BugObj* bug, const PlacementLists& lists, int* column, int* row)
{
    return PickFromList(lists.mStraight, lists.mStraightCount, column, row,
                        [bug](int c, int r) { return !bug->OverlapsPlacedBug(r, c); });
}

bool PlaceInInterior(BugObj* bug, const PlacementLists& lists, int* column, int* row)
{
    return PickFromList(lists.mInterior, lists.mInteriorCount, column, row, [bug](int c, int r) {
        if (c < 1 || c > 38 || r < 1 || r > 30)
            return false;
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr)
                if (CellHasPipe(c + dc, r + dr))
                    return false;
        return !bug->OverlapsPlacedBug(r, c);
    });
}

bool PlaceFromEdge(BugObj* bug, const PlacementLists& lists, int* column, int* row)
{
    int a = static_cast<int>(GameRandom() % 40);
    int b = static_cast<int>(GameRandom() & 31);
    int a2 = static_cast<int>(GameRandom() % 40);
    int b2 = static_cast<int>(GameRandom() & 31);
    int side = static_cast<int>(GameRandom() & 3);
    if (!lists.mColumns || !lists.mRows)
        return false;

    bool vertical = side == 0 || side == 2;
    int lines = vertical ? 40 : 32;
    int cursor = side == 0 ? a : side == 1 ? b : side == 2 ? a2 : b2;
    int steps = vertical ? 32 : 40;
    for (int i = 0; i < lines; ++i)
    {
        int line = vertical ? lists.mColumns[(cursor + i) % 40] : lists.mRows[(cursor + i) % 32];
        for (int s = 0; s < steps; ++s)
        {
            int c = vertical ? line : (side == 1 ? 39 - s : s);
            int r = vertical ? (side == 0 ? s : 31 - s) : line;
            if (!CellHasPipe(c, r))
                continue;
            if (CellAt(c, r).pipe->mShape <= PIPE_CORNER)
                break;
            if (!bug->OverlapsPlacedBug(r, c))
            {
                *column = c;
                *row = r;
                return true;
            }
        }
    }
    return false;
}

void CreateLevelBugs(int level, bool hasCompletedLevel, const BugBudget& budget)
{
    switch (level)
    {
    case 0:
        if (hasCompletedLevel)
            CreateBug(BUG_SKEETER);
        return;
    case 1:
        if (hasCompletedLevel)
            CreateBug(BUG_BEETLE);
        CreateBug(BUG_SKEETER);
        return;
    case 2:
        if (hasCompletedLevel)
            CreateBug(BUG_BEETLE);
        CreateBug(BUG_SKEETER);
        CreateBug(BUG_SKEETER);
        return;
    case 3:
        if (hasCompletedLevel)
            CreateBug(BUG_SKEETER);
        CreateBug(BUG_SKEETER);
        CreateBug(BUG_BEETLE);
        CreateBug(BUG_BEETLE);
        return;
    default: break;
    }
    for (int i = 0; i < budget.MadeFlyerCount(); ++i)
        CreateBug(budget.mFlyers[i]);
    for (int i = 0; i < budget.MadeCrawlerCount(); ++i)
        CreateBug(budget.mCrawlers[i]);
}

int PlaceBugs(const PlacementLists& lists)
{
    BugObj::SortBySize();
    int coinStart = RuntimeRand() % 1280;
    for (int i = 0; BugObj* bug = BugObj::RegistryAt(i); ++i)
    {
        if (bug->mPlaced)
            continue;
        int column = 0;
        int row = 0;
        bool found = false;
        switch (PlacementMode(bug->mBugKind))
        {
        case 0: found = PlaceOnStraight(bug, lists, &column, &row); break;
        case 1: found = PlaceFromEdge(bug, lists, &column, &row); break;
        default: found = PlaceInInterior(bug, lists, &column, &row); break;
        }
        if (!found)
        {
            bug->DeleteLater();
            continue;
        }
        bug->PlaceAtCell(column, row);
        int size = bug->GetGroupSize();
        BugObj* members[BugObj::kRegistrySize];
        int placed = 0;
        members[placed++] = bug;
        BugObj* last = bug;
        for (int m = 1; m < size; ++m)
        {
            BugObj* member = CreateGroupMember(bug->mBugKind, m, size, bug, last);
            if (!member)
                break;
            for (int p = 0; p < placed; ++p)
                for (int step = 0; step < member->GetSpawnSpacing(); ++step)
                    members[p]->PreStep();
            member->PlaceAtCell(column, row);
            if (placed < BugObj::kRegistrySize)
                members[placed++] = member;
            last = member;
        }
    }
    return coinStart;
}

int PlaceLevelBugs(int level, bool hasCompletedLevel, const BugBudget& budget, const PlacementLists& lists)
{
    BugObj::ClearRegistry();
    CreateLevelBugs(level, hasCompletedLevel, budget);
    int coinStart = PlaceBugs(lists);
    BugObj::ShuffleRegistry();
    return coinStart;
}
