// The small corner menu button of the level and the village screen: it
// lights up under the pointer, and takes a click only 100 frames after it
// was made or after the last click it took; the owner polls TakeClick.
#pragma once

#include "game/shell/ObjBase.h"

const int kMenuButtonCooldown = 100;

class MenuButton : public ObjBase
{
public:
    bool mClicked;
    int mCooldown;
    bool mHold;
    bool mHovered;

public:
    MenuButton();
    ~MenuButton() override;

    void Deactivate(ObjBase* obj) override;
    bool Update() override;
    bool OnClick(ObjBase* obj) override;
    void OnMouseOver(ObjBase* obj, bool entered) override;
    void OnMouseLeave(ObjBase* obj) override;

    // The clicked flag, cleared.
    static bool TakeClick(MenuButton* button);
    static void Show(MenuButton* button);
    // A held pointer stays shown when the pointer leaves the button.
    static void HoldPointer(MenuButton* button, bool hold);

private:
    static bool LevelKeepsButtonIdle();
};
