// Thin entry point until `BugImg` lands: only what the game widget's
// loading steps call.
#pragma once

#include "game/shell/ObjBase.h"

class BugImg : public ObjBase
{
public:
    static void LoadImages();
};
