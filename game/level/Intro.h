// Thin entry point until the story intro lands.
#pragma once

#include "game/shell/ObjBase.h"

class Intro : public ObjBase
{
public:
    bool mDone = true;
};
