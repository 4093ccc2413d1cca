// The stand-in's own small form window, for the windows the crash handler
// and the screen-saver password check show: read-only and editable text
// boxes and push buttons at given client positions, drawn with the GDI
// stand-in into an SDL window. The text box with the focus takes typed
// characters (Backspace deletes, Tab moves the focus, Return in a one-line
// box presses the default button); a click presses a button or focuses a
// box. With QUOBBLE_MESSAGE_BOXES=log, or without a display, the window is
// written to stderr as "[window] title: texts [Button] ..." and, unless an
// input script (QUOBBLE_INPUT_SCRIPT) drives it, its default button is
// pressed at the first pump.
#pragma once

#include <string>
#include <vector>

#include "win32/WinTypes.h"

namespace Win32Host
{
enum FormControlKind
{
    FORM_TEXT,   // read-only text
    FORM_EDIT,   // editable text box
    FORM_BUTTON, // push button
};

struct FormControl
{
    FormControlKind mKind;
    int mId;
    RECT mRect; // client pixels
    std::string mText;
    bool mEnabled = true;
    bool mDefault = false;   // the button Return (and the log mode) presses
    bool mMultiLine = false; // edit boxes: Return starts a new line
    bool mPassword = false;  // edit boxes: shown as '*'
    bool mBold = false;
};

class FormWindow
{
public:
    FormWindow(const std::string& theTitle, int theX, int theY, int theWidth, int theHeight,
               const std::vector<FormControl>& theControls, int theFocusId);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // Dispatches the window's messages: the id of a button pressed since
    // the last call, 0 when the window was closed, -1 while nothing happened.
    int Pump();
    void SetText(int theId, const std::string& theText);
    std::string Text(int theId) const;
    void Hide();

    struct State;

private:
    State* mState;
};
}
