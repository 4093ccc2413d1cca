// Thin entry point until the tiled window frame lands: a panel of
// columns x rows tiles of 100 units, its size, and the tile sheet loader.
#pragma once

#include "game/shell/Anim.h"

class MenuAnim : public Anim
{
public:
    float mWidth;
    float mHeight;
    int mCols;
    int mRows;

public:
    MenuAnim(int cols, int rows, int tileSet);
    static void LoadImages();
};
