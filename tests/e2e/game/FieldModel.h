// The test's own picture of a level's field for choosing shots: the open
// squares of the level's layout (the field-layout goldens), which side a
// rope fills by the split's rule, and the squares it fills.
#pragma once

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game/level/FieldLayout.h"
#include "game/level/GridCell.h"
#include "game/shell/GameRandom.h"

class FieldModel
{
public:
    static constexpr int kColumns = 40;
    static constexpr int kRows = 32;

    struct Shot
    {
        int mCol = 0, mRow = 0;
        bool mVertical = false;
        int mStart = 0, mEnd = 0;
        std::vector<int> mFills; // square indices (col + row x 40)
    };

    // Reads a layout golden (40 x 32 points, '.' outside the field).
    bool Load(const std::string& thePath)
    {
        std::ifstream in(thePath);
        std::vector<std::string> rows;
        std::string line;
        while (std::getline(in, line))
            rows.push_back(line);
        if (rows.size() < (size_t)kRows)
            return false;
        return SetPoints([&](int c, int r) { return rows[r].size() > (size_t)c && rows[r][c] != '.'; });
    }

    // The layout the generator makes for a level, made here as the level
    // makes it.
    bool Generate(int theLevel)
    {
        FieldLayout layout;
        SeedGameRandom(static_cast<uint32_t>(theLevel) + 93136740u);
        layout.ResetGrid();
        layout.GenerateLayout(theLevel);
        layout.MarkInteriorCells();
        layout.ClassifyBorderCells();
        return SetPoints([](int c, int r) { return GetCellKind(c, r) % CELL_SQUARE_INSIDE != CELL_OUTSIDE; });
    }

    // A square is open when its four corner points lie in the field.
    template <class InField> bool SetPoints(InField theInField)
    {
        mOpen.assign(kColumns * kRows, false);
        mWalls.clear();
        mRopes.clear();
        for (int r = 0; r + 1 < kRows; ++r)
            for (int c = 0; c + 1 < kColumns; ++c)
                mOpen[Index(c, r)] =
                    theInField(c, r) && theInField(c + 1, r) && theInField(c, r + 1) && theInField(c + 1, r + 1);
        mFillable = OpenCount();
        return mFillable > 0;
    }

    int OpenCount() const
    {
        int count = 0;
        for (bool open : mOpen)
            count += open;
        return count;
    }
    int FilledPercent() const { return mFillable == 0 ? 0 : (mFillable - OpenCount()) * 100 / mFillable; }

    bool Open(int c, int r) const { return c >= 0 && r >= 0 && c < kColumns && r < kRows && mOpen[Index(c, r)]; }
    // A lattice point carries a pipe where open squares meet closed ones.
    bool Pipe(int c, int r) const
    {
        int open = Open(c - 1, r - 1) + Open(c, r - 1) + Open(c - 1, r) + Open(c, r);
        return (open > 0 && open < 4) || WallAt(c, r);
    }
    bool Aimable(int c, int r) const { return Open(c, r) && !Pipe(c, r); }

    // The span the monkey takes from an aimed point (the shorter one unless
    // flipped), by the monkey's own scan.
    Shot Aim(int c, int r, bool theFlipped) const
    {
        int right = c, left = c, bottom = r, top = r;
        while (right < kColumns - 1 && !Pipe(right, r))
            ++right;
        while (left > 0 && !Pipe(left, r))
            --left;
        while (bottom < kRows - 1 && !Pipe(c, bottom))
            ++bottom;
        while (top > 0 && !Pipe(c, top))
            --top;
        Shot shot;
        shot.mCol = c;
        shot.mRow = r;
        shot.mVertical = !(right - left < bottom - top);
        if (theFlipped)
            shot.mVertical = !shot.mVertical;
        shot.mStart = shot.mVertical ? top : left;
        shot.mEnd = shot.mVertical ? bottom : right;
        return shot;
    }

    // The squares the shot would fill: the smaller side, both when both are
    // tiny or no bug is left; none when the rope does not cut the field in
    // two. False when the rope has no open square beside it at all.
    bool Split(Shot& theShot, bool theNoBugs) const
    {
        theShot.mFills.clear();
        std::vector<int> side(kColumns * kRows, 0);
        int size3 = Flood(theShot, true, side, 3) * 4 + (theShot.mEnd - theShot.mStart + 1);
        int size2 = Flood(theShot, false, side, 2) * 4;
        if (size3 <= theShot.mEnd - theShot.mStart + 1)
            return false;
        if (size2 == 0)
            return true;
        bool fill3 = size3 < size2 || (size3 <= 32 && size2 <= 32) || theNoBugs;
        bool fill2 = !(size3 < size2) || (size3 <= 32 && size2 <= 32) || theNoBugs;
        for (int i = 0; i < kColumns * kRows; ++i)
            if ((side[i] == 3 && fill3) || (side[i] == 2 && fill2))
                theShot.mFills.push_back(i);
        return true;
    }

    void Commit(const Shot& theShot)
    {
        for (int k = theShot.mStart; k <= theShot.mEnd; ++k)
            mWalls.push_back(theShot.mVertical ? Index(theShot.mCol, k) : Index(k, theShot.mRow));
        mRopes.push_back(theShot);
        for (int i : theShot.mFills)
            mOpen[i] = false;
    }

    static int Index(int c, int r) { return c + r * kColumns; }

private:
    bool WallAt(int c, int r) const
    {
        for (int w : mWalls)
            if (w == Index(c, r))
                return true;
        return false;
    }
    // Whether the edge between two neighbouring squares is a rope laid here.
    bool Blocked(int c0, int r0, int c1, int r1, const Shot* theExtra) const
    {
        auto cuts = [&](const Shot& s) {
            if (s.mVertical && r0 == r1 && std::max(c0, c1) == s.mCol)
                return r0 >= s.mStart && r0 < s.mEnd;
            if (!s.mVertical && c0 == c1 && std::max(r0, r1) == s.mRow)
                return c0 >= s.mStart && c0 < s.mEnd;
            return false;
        };
        for (const Shot& s : mRopes)
            if (cuts(s))
                return true;
        return theExtra != nullptr && cuts(*theExtra);
    }
    // Floods the open squares on one side of the rope; returns their count.
    int Flood(const Shot& theShot, bool theAfter, std::vector<int>& theSide, int theMark) const
    {
        std::vector<int> stack;
        for (int k = theShot.mStart; k < theShot.mEnd; ++k)
        {
            int c = theShot.mVertical ? theShot.mCol - (theAfter ? 0 : 1) : k;
            int r = theShot.mVertical ? k : theShot.mRow - (theAfter ? 0 : 1);
            stack.push_back(Index(c, r));
        }
        int count = 0;
        while (!stack.empty())
        {
            int i = stack.back();
            stack.pop_back();
            int c = i % kColumns, r = i / kColumns;
            if (!Open(c, r) || theSide[i] != 0)
                continue;
            theSide[i] = theMark;
            ++count;
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : steps)
            {
                int nc = c + d[0], nr = r + d[1];
                if (Open(nc, nr) && theSide[Index(nc, nr)] == 0 && !Blocked(c, r, nc, nr, &theShot))
                    stack.push_back(Index(nc, nr));
            }
        }
        return count;
    }

    std::vector<bool> mOpen;
    std::vector<int> mWalls;
    std::vector<Shot> mRopes;
    int mFillable = 0;
};
