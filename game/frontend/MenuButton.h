// Thin entry point until the menu buttons land: the level's menu button.
#pragma once

#include "game/shell/ObjBase.h"

class MenuButton : public ObjBase
{
public:
    bool mClicked = false;
    static void Show(MenuButton* button)
    {
        if (button != nullptr)
            button->Activate(button, false);
    }
    static void HoldPointer(MenuButton*, bool) {}
    static bool TakeClick(MenuButton* button)
    {
        bool clicked = button != nullptr && button->mClicked;
        if (button != nullptr)
            button->mClicked = false;
        return clicked;
    }
};
