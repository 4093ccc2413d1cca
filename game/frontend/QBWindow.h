// Thin entry point until the pop-up windows land.
#pragma once

#include "game/shell/ObjBase.h"

class QBWindow
{
public:
    static void Close(ObjBase* window)
    {
        if (window != nullptr)
            window->DeleteLater();
    }
};
