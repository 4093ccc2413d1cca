// Thin entry point until the game cursor lands.
#pragma once

#include "game/shell/ObjBase.h"

class Cursor : public ObjBase
{
};

extern Cursor* gGameCursor;
