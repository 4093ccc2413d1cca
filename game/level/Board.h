// Thin entry point until the level screen lands: a screen root with its
// level, which the game widget creates, polls and deletes, and the screen
// sequences the main menu's root shares.
#pragma once

#include "game/shell/ScreenObj.h"

class LevelObj;

class Board : public ScreenObj
{
public:
    LevelObj* mLevel;

public:
    Board();
    ~Board() override;

    // Both return the index of the sequence added to theRoot and store it
    // in theRoot when it is a screen.
    static int BuildOpenSequence(ObjBase* theRoot);
    static int BuildCloseSequence(ObjBase* theRoot);
};
