// Thin entry point until the game's pointer object lands.
#pragma once

#include "game/shell/ObjBase.h"

class Cursor : public ObjBase
{
public:
    static void Create();
    static void Show();
    static void Hide();
};

extern Cursor* gGameCursor;
