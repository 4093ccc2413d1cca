// Thin entry point until the bonus coin lands: its picture loader, its
// square and its collection.
#pragma once

#include "game/shell/ObjBase.h"

class FillObj;

class BonusCoin : public ObjBase
{
public:
    FillObj* mFillCell = nullptr;
    int mColumn = -1;
    int mRow = -1;

public:
    static void LoadImages();
    void Appear(int col, int row)
    {
        mColumn = col;
        mRow = row;
    }
    void Collect() {}
};
