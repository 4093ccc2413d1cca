#include "game/frontend/MenuButton.h"

#include "game/frontend/MenuKeys.h"
#include "game/level/Cursor.h"
#include "game/level/LevelObj.h"
#include "game/shell/Anim.h"

MenuButton::MenuButton() : mClicked(false), mCooldown(kMenuButtonCooldown), mHold(false), mHovered(false)
{
    mStrip = LoadAnim("images/menu_button", 2, false, 123, 75, 2, false);
    SetParam(PARAM_X, -900);
    SetParam(PARAM_Y, -564);
    SetParam(PARAM_DEPTH, 190);
    SetParam(PARAM_FRAME, 0);
    SetParam(PARAM_ALPHA, 1);
    EnableMouse(32, 32);
}

MenuButton::~MenuButton() {}

bool MenuButton::LevelKeepsButtonIdle()
{
    return gCurrentLevel && !gCurrentLevel->mMenuButtonShown;
}

bool MenuButton::Update()
{
    if (!ObjBase::Update())
        return false;
    if (mCooldown > 0)
        --mCooldown;
    return true;
}

bool MenuButton::OnClick(ObjBase*)
{
    if (mCooldown < 1)
    {
        mClicked = true;
        mCooldown = kMenuButtonCooldown;
        RequestSound(58);
    }
    return true;
}

void MenuButton::OnMouseOver(ObjBase*, bool entered)
{
    if (!entered || LevelKeepsButtonIdle())
        return;
    mHovered = true;
    SetParam(PARAM_FRAME, 1);
    if (gCurrentLevel)
        Cursor::Show();
}

void MenuButton::OnMouseLeave(ObjBase*)
{
    mHovered = false;
    if (LevelKeepsButtonIdle())
        return;
    SetParam(PARAM_FRAME, 0);
    if (gCurrentLevel && !mHold)
        Cursor::Hide();
}

void MenuButton::Deactivate(ObjBase* obj)
{
    ObjBase::Deactivate(obj);
    if (obj == this)
        mHovered = false;
}

bool MenuButton::TakeClick(MenuButton* button)
{
    if (!button)
        return false;
    bool clicked = button->mClicked;
    button->mClicked = false;
    return clicked;
}

void MenuButton::Show(MenuButton* button)
{
    if (!button)
        return;
    button->SetParam(PARAM_FRAME, 0);
    button->Activate(button, false);
}

void MenuButton::HoldPointer(MenuButton* button, bool hold)
{
    if (!button)
        return;
    button->mHold = hold;
    if (hold)
        Cursor::Show();
    else
        Cursor::Hide();
}
