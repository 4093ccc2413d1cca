// The root object of a screen the game widget swaps behind the doors (the
// main menu, the level's board): it keeps the indices of its appearing and
// leaving sequences, so the widget closes any screen the same way.
#pragma once

#include "game/shell/ObjBase.h"

class ScreenObj : public ObjBase
{
public:
    int mOpenSequence = -1;
    int mCloseSequence = -1;

public:
    // Plays the leaving sequence; nothing while none was built.
    void Close()
    {
        if (mCloseSequence >= 0)
            PlaySequence(mCloseSequence);
    }
};
