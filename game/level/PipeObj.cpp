#include "game/level/PipeObj.h"

#include "game/level/GridCell.h"

void PipeObj::LoadImages() {}

void RebuildAllLinks()
{
    static const int kStep[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c)
        {
            PipeObj* pipe = CellAt(c, r).pipe;
            if (!pipe)
                continue;
            for (PipeObj*& link : pipe->mLinks)
                link = nullptr;
            if (pipe->mShape == PIPE_NONE)
                continue;
            for (int d = 0; d < 4; ++d)
                for (int x = c + kStep[d][0], y = r + kStep[d][1]; IsOnGrid(x, y); x += kStep[d][0], y += kStep[d][1])
                {
                    PipeObj* next = CellAt(x, y).pipe;
                    if (!next || !next->IsActive())
                        break;
                    if (next->mShape == PIPE_CORNER)
                    {
                        pipe->mLinks[d] = next;
                        break;
                    }
                }
        }
}
