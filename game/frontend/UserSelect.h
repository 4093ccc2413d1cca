// The "WHO ARE YOU ?" window: the eight profiles in rows, the free row for a
// new player, renaming a profile in place and deleting one. A rename is
// checked the same way whether it ends with Enter or with OK.
#pragma once

#include "game/frontend/QBWindow.h"

class AskWin;
class NewUser;
class ObjString;

const int kProfileRows = 8;

// What a rename check found.
enum RenameCheck
{
    RENAME_OK = 0,
    RENAME_TOO_SHORT = 1,
    RENAME_NAME_USED = 2
};

class UserSelect : public QBWindow
{
public:
    AskWin* mDeleteQuestion;
    AskWin* mMessage;
    NewUser* mNewUser;
    int mFreeSlot;
    int mSelected;
    ObjBase* mRows[kProfileRows];
    ObjString* mNames[kProfileRows];
    ObjString* mEdited;
    ObjBase* mRenameButton;
    ObjBase* mDeleteButton;
    char mOldName[32];
    bool mEditing;

public:
    UserSelect();
    ~UserSelect() override;

    bool Update() override;
    bool OnClick(ObjBase* obj) override;

    void RefreshNames();
    void SelectRow(int index);
    void DeselectRow();

    // The one check of a new name for the selected profile (trimmed first):
    // at least 2 characters, and no other profile of that name.
    static int CheckRename(int selected, const char* name);

private:
    void BuildRows();
    void BuildEditButtons();
    void ShowMessage(const char* first, const char* second);
    void StartRename();
    void AbandonRename();
    // Ends a rename in progress through OK; false when it was refused.
    bool FinishRename();
    void FinishRenameByEnter();
    void HandleRenameKeys();
    void SetRowFrame(int index, int frame);
};
