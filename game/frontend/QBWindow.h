// Thin entry point until the window base lands: the count of open windows
// and the close the level asks of its in-level menu.
#pragma once

#include "game/shell/ObjBase.h"

extern int gOpenWindowCount;

class QBWindow
{
public:
    static void Close(ObjBase* window)
    {
        if (window != nullptr)
            window->DeleteLater();
    }
};
