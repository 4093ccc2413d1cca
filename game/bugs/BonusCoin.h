// Thin entry point until the bonus coin lands: its picture loader, and the
// coin a fill square collects.
#pragma once

#include "game/shell/ObjBase.h"

class FillObj;

class BonusCoin : public ObjBase
{
public:
    FillObj* mFillCell = nullptr;

    static void LoadImages();
    void Collect();
};
