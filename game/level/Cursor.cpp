#include "game/level/Cursor.h"

#include "game/level/KeyScript.h"
#include "game/shell/Anim.h"
#include "game/shell/KeyFrame.h"

Cursor* gGameCursor = nullptr;

Cursor::Cursor()
{
    mStrip = LoadAnim("images/cursor_anim", 2, false, 96, 96, 32, false);
    SetParam(PARAM_DEPTH, 2010);
    float aHalfW = mStrip != nullptr ? mStrip->GetCellWidth() / 2 : 48;
    float aHalfH = mStrip != nullptr ? mStrip->GetCellHeight() / 2 : 48;
    // The picture's top-left corner is the pointer's spot.
    SetParam(PARAM_OFFSET_X, aHalfW);
    SetParam(PARAM_OFFSET_Y, aHalfH);
    KeyFrame* aSpin = KeyScript::Frame(32);
    aSpin->AddParamKey(false, PARAM_FRAME, 0, 8, 100, 32, 0, nullptr);
    KeyScript::Add(this, {aSpin}, 0);
    Activate(this, false);
    mLayer = 0;
}

Cursor::~Cursor()
{
    if (gGameCursor == this)
        gGameCursor = nullptr;
}

bool Cursor::Update()
{
    if (!ObjBase::Update())
        return false;
    // The pointer's window pixels go straight into the world values, which
    // are window pixels whatever the root's place and scale: the arrow is
    // drawn at the pointer at every window size and layout.
    SetParam(PARAM_X, gMouseWindowPos.mX);
    SetParam(PARAM_Y, gMouseWindowPos.mY);
    return true;
}

void Cursor::Create() { gGameCursor = new Cursor(); }

void Cursor::Show()
{
    if (gGameCursor != nullptr)
        gGameCursor->Activate(gGameCursor, false);
}

void Cursor::Hide()
{
    if (gGameCursor != nullptr)
        gGameCursor->Deactivate(gGameCursor);
}
