// Thin entry point until the victory sequence lands.
#pragma once

#include "game/shell/ObjBase.h"

class Victory : public ObjBase
{
public:
    bool mDone = true;
    void Start() {}
};
