// The "NEW PLAYER" window: a 15-character name typed into an input field;
// OK (or Enter) creates the profile in the first free slot and selects it,
// a taken name shows "NAME IS ALREADY" / "USED!", any other refused one
// "YOU NEED TO ENTER" / "A VALID NAME", and a typed character a name
// cannot hold "NAMES TAKE ONLY" / "A-Z, 0-9, SPACE".
#pragma once

#include "game/frontend/QBWindow.h"

class AskWin;
class ObjString;

const int kNameCapacity = 15;

class NewUser : public QBWindow
{
public:
    AskWin* mMessage;
    int mNewUserButtons;
    ObjString* mName;
    Anim* mFieldStrip;
    ObjBase* mField;

public:
    // buttonMode 1: OK only (it cannot be cancelled); 2: OK and cancel.
    explicit NewUser(int buttonMode);

    bool Update() override;
    bool OnClick(ObjBase* obj) override;

    void Open(ObjBase* parent);

private:
    void BuildInputField();
    void ShowMessage(const char* first, const char* second);
};

// Applies the editing keys (8 backspace, 37 left, 39 right, 46 delete) of
// keyCode to text; false for any other code.
bool EditNameByKey(ObjString* text, int keyCode);
// Inserts the last typed character at the caret; on a full name it replaces
// the last character. False when it is a visible character a name cannot
// hold (an accented letter, a sign): the caller says so.
bool TypeIntoName(ObjString* text);
// The message for a refused character, in the message box's two lines.
extern const char* const kNameCharsFirst;
extern const char* const kNameCharsSecond;
