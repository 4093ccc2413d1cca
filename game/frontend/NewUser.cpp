#include "game/frontend/NewUser.h"

#include <string>

#include "game/frontend/AskWin.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/ObjString.h"
#include "game/shell/QBFont.h"

namespace
{
const int kFieldId = 100;
const int kCancelId = 101;
} // namespace

bool EditNameByKey(ObjString* text, int keyCode)
{
    switch (keyCode)
    {
    case 8:
        text->Backspace();
        return true;
    case 37:
        text->MoveCaret(-1);
        return true;
    case 39:
        text->MoveCaret(1);
        return true;
    case 46:
        text->DeleteAtCaret();
        return true;
    default:
        return false;
    }
}

const char* const kNameCharsFirst = "NAMES TAKE ONLY";
const char* const kNameCharsSecond = "A-Z, 0-9, SPACE";

bool TypeIntoName(ObjString* text)
{
    // Control characters (Escape, Tab) are no letters the player meant.
    if (!ObjString::TakesTypedChar(gLastTypedChar))
        return (unsigned char)gLastTypedChar <= ' ' || gLastTypedChar == 127;
    // A full name takes no more: the letters it holds stay as typed.
    text->InsertTypedChar();
    return true;
}

NewUser::NewUser(int buttonMode)
    : mMessage(nullptr), mNewUserButtons(buttonMode), mName(nullptr), mFieldStrip(nullptr), mField(nullptr)
{
    mName = new ObjString();
    mName->SetParent(this, nullptr);
    mName->SetFont(gGameApp ? gGameApp->mFont : nullptr);
    mName->CreateText(std::string(kNameCapacity, ' ').c_str(), false, 0);
    mName->SetParam(PARAM_DEPTH, 2);
    mName->SetCaret(10);
    BuildInputField();
}

void NewUser::BuildInputField()
{
    mFieldStrip = LoadAnim("images/menu/inputback", 2, false, 800, 65, 2, false);
    mField = new ObjBase();
    mField->SetParent(this, nullptr);
    mField->mStrip = mFieldStrip;
    mField->SetParam(PARAM_FRAME, 0);
    mField->SetParam(PARAM_DEPTH, 1);
    mField->SetParam(PARAM_ALPHA, 1);
    mField->mObjectId = kFieldId;
    mField->EnableMouse(32, 32);
    mField->SetListener(this);
    mField->Activate(mField, false);
}

void NewUser::Open(ObjBase* parent)
{
    SetParam(PARAM_DEPTH, 100);
    SetParent(parent, nullptr);
    UpdateWorld();
    mName->SetText(nullptr);
    // The name begins with what is typed once the window is up.
    ClearTypedChars();
    mName->Activate(mName, false);
    QBWindow::Open(11, 7, mNewUserButtons, false);
    CreateLines(gGameApp ? gGameApp->mFont : nullptr, false);
    const char* const lines[2] = {"NEW PLAYER", "PLEASE ENTER YOUR NAME"};
    for (int line = 0; line < 2; ++line)
    {
        ShiftLines(line, 48, true);
        SetLineColour(line, 1, 1, 0, 1);
        SetLineScale(line, 1, 1);
        SetLineText(line, lines[line]);
    }
}

bool NewUser::Update()
{
    if (!QBWindow::Update())
        return false;
    if (AskWin::WaitOut(mMessage))
    {
        // What was typed while the message was up is not part of the name.
        if (!mMessage)
            ClearTypedChars();
        return true;
    }
    // Every key and character typed since the last update, in order; an
    // Enter confirms the name and what was typed behind it is dropped.
    while (NextTypedInput())
    {
        if (int key = TakeKeyCode())
        {
            EditNameByKey(mName, key);
            continue;
        }
        bool enter = gLastTypedChar == 13;
        bool refused = false;
        if (enter)
        {
            ClearTypedChars();
            OnClick(mField);
        }
        else if (!TypeIntoName(mName))
        {
            // Said at once; what was typed behind it is dropped with it.
            refused = true;
            ClearTypedChars();
            ShowMessage(kNameCharsFirst, kNameCharsSecond);
        }
        gLastTypedChar = 0;
        gLastKeyCode = 0;
        if (enter || refused)
            break;
    }
    return true;
}

void NewUser::ShowMessage(const char* first, const char* second)
{
    mMessage = new AskWin();
    mMessage->SetParent(this, nullptr);
    mMessage->Ask(second, first, ASK_SINGLE);
}

bool NewUser::OnClick(ObjBase* obj)
{
    if (!IsOpen() || !obj)
        return false;
    if (obj->mObjectId == kFieldId)
    {
        if (mMessage)
            return true;
        mName->Trim();
        int created = CreateProfile(-1, mName->mText);
        if (created < 0)
        {
            // A taken name is said so, as the player selection says it.
            if (created == -3)
                ShowMessage("NAME IS ALREADY", "USED!");
            else
                ShowMessage("YOU NEED TO ENTER", "A VALID NAME");
            return true;
        }
        QBWindow::OnClick(obj);
    }
    else if (obj->mObjectId == kCancelId)
        QBWindow::OnClick(obj);
    return true;
}
