// The frame picture of a window: columns x rows tiles of 100 units composed
// from the nine-tile sheet (corners, edges, centre), optionally without its
// right border, built at the screen scale and rebuilt after a mode switch.
#pragma once

#include "game/shell/Anim.h"

class MenuAnim : public Anim
{
public:
    float mWidth;
    float mHeight;
    int mCols;
    int mRows;
    bool mOpenRight;

public:
    // Callers check the size: MenuObj::BuildFrame refuses fewer than 2
    // columns or rows.
    MenuAnim(int cols, int rows, int openRight);
    void Reload() override;

    void Compose();
    // The sheet tile for (col, row), first matching rule wins.
    int TileIndex(int col, int row) const;

    static void LoadImages();
};
