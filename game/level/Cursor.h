// The game's animated mouse pointer, shown over menus and windows; it runs
// even while the game is paused.
#pragma once

#include "game/shell/ObjBase.h"

class Cursor : public ObjBase
{
public:
    Cursor();
    ~Cursor() override;
    bool Update() override;

    static void Create();
    static void Show();
    static void Hide();
};

extern Cursor* gGameCursor;
