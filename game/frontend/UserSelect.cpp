#include "game/frontend/UserSelect.h"

#include <cstring>
#include <string>

#include "game/frontend/AskWin.h"
#include "game/frontend/MenuKeys.h"
#include "game/frontend/NewUser.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/ObjString.h"
#include "game/shell/QBFont.h"

namespace
{
enum
{
    ID_OK = 100,
    ID_CANCEL = 101,
    ID_FIRST_ROW = 102,
    ID_RENAME = 110,
    ID_DELETE = 111
};

enum
{
    ROW_PLAIN = 0,
    ROW_FREE = 1,
    ROW_SELECTED = 2
};

const int kMinRenameLength = 2;
} // namespace

UserSelect::UserSelect()
    : mDeleteQuestion(nullptr), mMessage(nullptr), mNewUser(nullptr), mFreeSlot(0), mSelected(-1), mRows{}, mNames{},
      mEdited(nullptr), mRenameButton(nullptr), mDeleteButton(nullptr), mOldName{}, mEditing(false)
{
    SetParam(PARAM_DEPTH, 300);
    Open(11, 11, 2, false);
    CreateLines(gGameApp ? gGameApp->mFont : nullptr, false);
    ShiftLines(0, 48, true);
    SetLineColour(0, 1, 1, 0, 1);
    SetLineScale(0, 1, 1);
    SetLineText(0, "WHO ARE YOU ?");
    mFreeSlot = FindFreeProfileSlot();
    BuildRows();
    BuildEditButtons();
    RefreshNames();
}

UserSelect::~UserSelect() {}

void UserSelect::BuildRows()
{
    Anim* strip = LoadAnim("images/menu/inputback", 2, false, 800, 65, 3, false);
    for (int i = 0; i < kProfileRows; ++i)
    {
        ObjBase* row = new ObjBase();
        row->SetParent(this, nullptr);
        row->mStrip = strip;
        row->SetParam(PARAM_Y, -300.0f + 65.0f * i);
        row->SetParam(PARAM_DEPTH, 1);
        row->SetParam(PARAM_ALPHA, 1);
        row->SetParam(PARAM_FRAME, i == mFreeSlot ? ROW_FREE : ROW_PLAIN);
        row->mObjectId = ID_FIRST_ROW + i;
        row->EnableMouse(32, 32);
        row->SetListener(this);
        ObjString* name = new ObjString();
        name->SetParent(row, nullptr);
        name->SetFont(gGameApp ? gGameApp->mFont : nullptr);
        name->CreateText(std::string(kNameCapacity, ' ').c_str(), false, 0);
        name->SetText(nullptr);
        name->SetParam(PARAM_DEPTH, 3);
        name->SetCaret(-1);
        row->Activate(row, false);
        name->Activate(name, false);
        mRows[i] = row;
        mNames[i] = name;
    }
}

void UserSelect::BuildEditButtons()
{
    Anim* strip = LoadAnim("images/menu/usrsel_buttons", 2, false, 359, 103, 4, false);
    for (int i = 0; i < 2; ++i)
    {
        ObjBase* button = new ObjBase();
        button->SetParent(this, nullptr);
        button->mStrip = strip;
        button->mObjectId = i == 0 ? ID_RENAME : ID_DELETE;
        button->SetParam(PARAM_FRAME, (float)i);
        button->SetParam(PARAM_X, i == 0 ? -247.0f : 247.0f);
        button->SetParam(PARAM_Y, 294);
        button->SetParam(PARAM_DEPTH, 1);
        button->EnableMouse(32, 32);
        button->SetListener(this);
        AddButtonSequences(button, 0.1f, 50);
        button->Activate(button, false);
        (i == 0 ? mRenameButton : mDeleteButton) = button;
    }
}

void UserSelect::SetRowFrame(int index, int frame)
{
    if (index >= 0 && index < kProfileRows)
        mRows[index]->SetParam(PARAM_FRAME, (float)frame);
}

void UserSelect::RefreshNames()
{
    for (ObjString* name : mNames)
        name->SetText(nullptr);
    int row = 0;
    for (int slot = 0; slot < kProfileRows; ++slot)
        if (const char* name = ProfileName(slot))
            mNames[row++]->SetText(name);
    mFreeSlot = FindFreeProfileSlot();
    mSelected = CurrentProfileIndex();
    SelectRow(mSelected);
}

void UserSelect::SelectRow(int index)
{
    if (mFreeSlot >= 0 ? (index < 0 || index > mFreeSlot) : (index < 0 || index >= kProfileRows))
        return;
    DeselectRow();
    mSelected = index;
    mEditing = false;
    mEdited = mNames[index];
    mEdited->SetCaret(-1);
    SetRowFrame(index, ROW_SELECTED);
}

void UserSelect::DeselectRow()
{
    if (mEdited)
        mEdited->SetCaret(-1);
    if (mSelected >= 0 && mSelected < kProfileRows)
    {
        SetRowFrame(mSelected, ROW_PLAIN);
        mNames[mSelected]->SetCaret(-1);
    }
    mEdited = nullptr;
}

void UserSelect::ShowMessage(const char* first, const char* second)
{
    if (mMessage)
        return;
    mMessage = new AskWin();
    mMessage->SetParent(this, nullptr);
    mMessage->Ask(second, first, ASK_SINGLE);
}

int UserSelect::CheckRename(int selected, const char* name)
{
    if (!name || (int)std::strlen(name) < kMinRenameLength)
        return RENAME_TOO_SHORT;
    if (!IsProfileNameFree(selected, name))
        return RENAME_NAME_USED;
    return RENAME_OK;
}

void UserSelect::StartRename()
{
    std::strncpy(mOldName, mEdited->mText, sizeof mOldName - 1);
    mOldName[sizeof mOldName - 1] = 0;
    mEdited->SetCaret(mEdited->GetLength());
    mEditing = true;
    gLastKeyCode = 0;
    ClearTypedChars();
}

void UserSelect::AbandonRename()
{
    if (!mEditing)
        return;
    if (mEdited)
        mEdited->SetText(mOldName);
    mEditing = false;
}

bool UserSelect::FinishRename()
{
    mEdited->Trim();
    switch (CheckRename(mSelected, mEdited->mText))
    {
    case RENAME_TOO_SHORT:
        ShowMessage("NAME IS TOO", "SHORT!");
        return false;
    case RENAME_NAME_USED:
        ShowMessage("NAME IS ALREADY", "USED!");
        mEdited->SetText(mOldName);
        mEdited->SetCaret(mEdited->GetLength());
        return false;
    default:
        break;
    }
    CreateProfile(mSelected, mEdited->mText);
    if (mEdited->GetLength() == 0)
        mEdited->SetText(mOldName);
    SelectRow(mSelected);
    mEditing = false;
    return true;
}

void UserSelect::FinishRenameByEnter()
{
    // Enter checks only that no profile, the edited one included, has the
    // name; it takes a name of any length and always ends the editing.
    mEdited->Trim();
    if (IsProfileNameFree(-1, mEdited->mText))
        CreateProfile(mSelected, mEdited->mText);
    else
    {
        ShowMessage("NAME IS ALREADY", "USED!");
        mEdited->SetText(mOldName);
    }
    if (mEdited->GetLength() == 0)
        mEdited->SetText(mOldName);
    SelectRow(mSelected);
    mEditing = false;
}

bool UserSelect::OnClick(ObjBase* obj)
{
    if (!IsOpen() || !obj)
        return false;
    int id = obj->mObjectId;
    bool mayClose = true;
    if (id >= ID_FIRST_ROW && id < ID_FIRST_ROW + kProfileRows)
    {
        int row = id - ID_FIRST_ROW;
        ClearTypedChars();
        AbandonRename();
        if (row == mFreeSlot)
        {
            if (!mNewUser)
            {
                DeselectRow();
                mSelected = mFreeSlot;
                mNewUser = new NewUser(2);
                mNewUser->Open(this);
                SetRowFrame(mFreeSlot, ROW_PLAIN);
            }
        }
        else
            SelectRow(row);
    }
    else if (id == ID_RENAME)
    {
        if (!mEdited)
            ShowMessage("YOU MUST SELECT", "A PLAYER");
        else
            StartRename();
    }
    else if (id == ID_DELETE)
    {
        if (mEdited && mSelected >= 0 && mSelected < kProfileRows && !mDeleteQuestion)
        {
            mDeleteQuestion = new AskWin();
            mDeleteQuestion->SetParent(this, nullptr);
            mDeleteQuestion->Ask("ARE YOU SURE?", "DELETE PLAYER", ASK_YES_NO);
        }
        else if (!mDeleteQuestion)
            ShowMessage("YOU MUST SELECT", "A PLAYER");
    }
    else if (id == ID_OK)
    {
        if (mEditing && !FinishRename())
            mayClose = false;
        else if (mEdited)
            CreateProfile(mSelected, mEdited->mText);
        else
        {
            ShowMessage("YOU MUST SELECT", "A PLAYER");
            mayClose = false;
        }
    }
    else if (id == ID_CANCEL)
    {
        if (!mEdited)
        {
            ShowMessage("YOU MUST SELECT", "A PLAYER");
            mayClose = false;
        }
        else
            AbandonRename();
    }
    if (mayClose)
        QBWindow::OnClick(obj);
    return true;
}

void UserSelect::HandleRenameKeys()
{
    // Every key and character typed since the last update, in order; an
    // Enter ends the edit and what was typed behind it is dropped.
    while (mEditing && NextTypedInput())
    {
        if (int key = TakeKeyCode())
        {
            EditNameByKey(mEdited, key);
            continue;
        }
        if (gLastTypedChar == 13)
        {
            ClearTypedChars();
            FinishRenameByEnter();
            return;
        }
        bool taken = TypeIntoName(mEdited);
        gLastTypedChar = 0;
        if (!taken)
        {
            // Said at once; what was typed behind it is dropped with it.
            ClearTypedChars();
            ShowMessage(kNameCharsFirst, kNameCharsSecond);
            return;
        }
    }
}

bool UserSelect::Update()
{
    if (!QBWindow::Update())
        return false;
    if (AskWin::WaitOut(mMessage))
        return true;
    if (mDeleteQuestion)
    {
        int answer = mDeleteQuestion->GetAnswer();
        if (answer >= 0 && mDeleteQuestion->IsClosed())
        {
            mDeleteQuestion->DeleteLater();
            mDeleteQuestion = nullptr;
            if (answer == 0)
            {
                int selected = mSelected;
                DeselectRow();
                SetRowFrame(mFreeSlot, ROW_PLAIN);
                DeleteProfile(selected);
                RefreshNames();
                SetRowFrame(mFreeSlot, ROW_FREE);
            }
        }
        return true;
    }
    if (mNewUser)
    {
        if (mNewUser->GetState() == QBWINDOW_CLOSED)
        {
            mNewUser->DeleteLater();
            mNewUser = nullptr;
            RefreshNames();
            SetRowFrame(mFreeSlot, ROW_FREE);
            SelectRow(CurrentProfileIndex());
        }
        return true;
    }
    UpdateButtonHover(mRenameButton, 3);
    UpdateButtonHover(mDeleteButton, 3);
    if (mEditing && mEdited)
        HandleRenameKeys();
    return true;
}
