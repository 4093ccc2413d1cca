// The framework's stock message dialog: a title, a word-wrapped body, a
// footer and up to two buttons (ids 1000 and 1001) whose presses and clicks
// go to a DialogListener; it can be dragged and run until answered.
#pragma once

#include <memory>
#include <string>

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

namespace Vesk
{

class DialogButton;
class DialogListener;
class Font;
class Image;

enum DialogButtons
{
    DLG_NO_BUTTONS = 0,
    DLG_YES_NO = 1,
    DLG_OK_CANCEL = 2,
    DLG_SINGLE_FOOTER = 3
};

enum
{
    DIALOG_YES_BUTTON = 1000,
    DIALOG_NO_BUTTON = 1001,
    DIALOG_NO_RESULT = 2147483647
};

// Outlives its dialog for whoever waits on it: whether the dialog still
// exists, and its result when it was deleted.
class DialogLife
{
public:
    bool mAlive = true;
    int mFinalResult = DIALOG_NO_RESULT;
};

class Dialog : public Widget, public ButtonListener
{
public:
    DialogListener* mDialogListener;
    Image* mBackgroundImage = nullptr;
    DialogButton* mYesButton = nullptr; // owned
    DialogButton* mNoButton = nullptr;  // owned
    std::string mTitle;
    std::string mFooter;
    std::string mLines;
    DialogButtons mButtonMode;
    Font* mTitleFont = nullptr; // owned
    Font* mLinesFont = nullptr; // owned
    int mTextJustify = 0;
    int mExtraLineSpacing = 0;
    int mButtonHeight = 24;
    int mBackgroundInsets[4] = {0, 0, 0, 0}; // left, top, right, bottom
    Margins mContentInsets = Margins(24, 24, 24, 24);
    int mSpaceAfterTitle = 10;
    bool mDragging = false;
    int mDragX = 0;
    int mDragY = 0;
    int mDialogId;
    // The name the application's dialog bookkeeping uses for mDialogId.
    int& mId = mDialogId;
    bool mIsModal;
    int mResult = DIALOG_NO_RESULT;
    int mButtonGap = 8;
    int mButtonSideInset = 0;
    std::shared_ptr<DialogLife> mLife = std::make_shared<DialogLife>();

public:
    Dialog(int theId, bool isModal, const std::string& theTitle, const std::string& theLines,
           const std::string& theFooter, int theButtonMode);
    ~Dialog() override;

    virtual void UseButtonFont(Font* theFont);
    virtual void UseTitleFont(Font* theFont);
    virtual void UseBodyFont(Font* theFont);
    virtual int MeasureHeight(int theWidth);
    virtual bool IsModal();
    virtual int RunUntilAnswered(bool autoKill);

    void SetColor(int theIndex, const Color& theColor) override;
    void Resize(int theX, int theY, int theWidth, int theHeight) override;
    void OnAttached(WidgetManager* theManager) override;
    void OnDetached(WidgetManager* theManager) override;
    void OnZOrderChanged() override;
    void Draw(Graphics* g) override;
    void MouseDown(int theX, int theY, int theClickCount) override;
    void MouseDrag(int theX, int theY) override;
    void MouseUp(int theX, int theY, int theClickCount) override;

    void OnButtonPressed(int theId) override;
    void OnButtonClicked(int theId) override;

protected:
    void MakeFonts();
    // Where the body goes: below the title, above the buttons (own coordinates).
    Rect BodyRect();
    void SetCursor(int theKind);
};

} // namespace Vesk
