#include "framework/widgets/Dialog.h"

#include <algorithm>

#include "framework/display/SysFont.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

namespace
{
// The labels of the two button layouts.
const std::string gYesWord = "YES";
const std::string gNoWord = "NO";
const std::string gOkWord = "OK";
const std::string gCancelWord = "CANCEL";

enum
{
    INSET_LEFT,
    INSET_TOP,
    INSET_RIGHT,
    INSET_BOTTOM
};
} // namespace

Dialog::Dialog(int theId, bool isModal, const std::string& theTitle, const std::string& theLines,
               const std::string& theFooter, int theButtonMode)
    : mDialogListener(gWidgetHost), mTitle(theTitle), mFooter(theFooter), mLines(theLines),
      mButtonMode((DialogButtons)theButtonMode), mDialogId(theId), mIsModal(isModal)
{
    if (mButtonMode == DLG_YES_NO || mButtonMode == DLG_OK_CANCEL)
    {
        mYesButton = new DialogButton(DIALOG_YES_BUTTON, this);
        mNoButton = new DialogButton(DIALOG_NO_BUTTON, this);
        mYesButton->mLabel = mButtonMode == DLG_YES_NO ? gYesWord : gOkWord;
        mNoButton->mLabel = mButtonMode == DLG_YES_NO ? gNoWord : gCancelWord;
    }
    else if (mButtonMode == DLG_SINGLE_FOOTER)
    {
        mYesButton = new DialogButton(DIALOG_YES_BUTTON, this);
        mYesButton->mLabel = mFooter;
    }
    mTranslucent = true;
    mHasGaps = true;
    mDrawPriority = 1;
    const int kColors[7][3] = {{255, 255, 255}, {255, 255, 0}, {255, 255, 255}, {0, 0, 0},
                               {0, 0, 0},       {80, 80, 80},  {255, 255, 255}};
    SetColorsRGB(kColors, 7);
}

Dialog::~Dialog()
{
    mLife->mAlive = false;
    mLife->mFinalResult = mResult;
    // Leave the tree while this is still a Dialog, so that the buttons go
    // with it.
    if (mParent)
        mParent->RemoveWidget(this);
    delete mYesButton;
    delete mNoButton;
    delete mTitleFont;
    delete mLinesFont;
}

void Dialog::MakeFonts()
{
    WidgetHost* anApp = mManager ? mManager->mApp : gWidgetHost;
    if (!mTitleFont)
        mTitleFont = new SysFont(anApp, "Arial Unicode MS", 14, ANSI_CHARSET);
    if (!mLinesFont)
        mLinesFont = new SysFont(anApp, "Arial Unicode MS", 12, ANSI_CHARSET);
}

void Dialog::UseButtonFont(Font* theFont)
{
    if (mYesButton)
        mYesButton->SetFont(theFont);
    if (mNoButton)
        mNoButton->SetFont(theFont);
}

void Dialog::UseTitleFont(Font* theFont)
{
    Font* aCopy = theFont ? theFont->Clone() : nullptr;
    delete mTitleFont;
    mTitleFont = aCopy;
}

void Dialog::UseBodyFont(Font* theFont)
{
    Font* aCopy = theFont ? theFont->Clone() : nullptr;
    delete mLinesFont;
    mLinesFont = aCopy;
}

int Dialog::MeasureHeight(int theWidth)
{
    MakeFonts();
    int aHeight = mContentInsets.mTop + mContentInsets.mBottom + mBackgroundInsets[INSET_TOP] +
                  mBackgroundInsets[INSET_BOTTOM];
    bool aSomething = false;
    if (!mTitle.empty())
    {
        aHeight += mTitleFont->GetHeight() - mTitleFont->GetAscentPadding();
        aSomething = true;
    }
    if (!mLines.empty())
    {
        if (aSomething)
            aHeight += mSpaceAfterTitle;
        Graphics g;
        g.SetFont(mLinesFont);
        int aWidth = theWidth - mContentInsets.mLeft - mContentInsets.mRight - mBackgroundInsets[INSET_LEFT] -
                     mBackgroundInsets[INSET_RIGHT] - 4;
        aHeight += MeasureWrappedText(&g, aWidth, mLines, mLinesFont->GetLineSpacing() + mExtraLineSpacing);
        aSomething = true;
    }
    if (!mFooter.empty() && mButtonMode != DLG_SINGLE_FOOTER)
    {
        if (aSomething)
            aHeight += 8;
        aHeight += mTitleFont->GetLineSpacing();
        aSomething = true;
    }
    if (mYesButton)
    {
        if (aSomething)
            aHeight += 8;
        aHeight += mButtonHeight + 8;
    }
    return aHeight;
}

bool Dialog::IsModal()
{
    return mIsModal;
}

int Dialog::RunUntilAnswered(bool autoKill)
{
    WidgetHost* anApp = mManager ? mManager->mApp : gWidgetHost;
    if (!anApp)
        return mResult;
    // A pump step may close and delete this dialog (an answer handler
    // usually does): after each step only the shared record is safe to read.
    std::shared_ptr<DialogLife> aLife = mLife;
    int anId = mDialogId;
    bool anUpdated = false;
    while (aLife->mAlive && mManager && mResult == DIALOG_NO_RESULT && anApp->PumpStep(anUpdated))
    {
    }
    if (!aLife->mAlive)
        return aLife->mFinalResult;
    int aResult = mResult;
    if (autoKill)
        anApp->CloseDialogById(anId); // deletes this dialog later, not now
    return aResult;
}

void Dialog::SetColor(int theIndex, const Color& theColor)
{
    Widget::SetColor(theIndex, theColor);
    for (DialogButton* aButton : {mYesButton, mNoButton})
    {
        if (!aButton)
            continue;
        if (theIndex == 3)
            aButton->SetColor(0, theColor);
        else if (theIndex == 4)
            aButton->SetColor(1, theColor);
    }
}

void Dialog::Resize(int theX, int theY, int theWidth, int theHeight)
{
    Widget::Resize(theX, theY, theWidth, theHeight);
    if (!mYesButton)
        return;
    int anInner = mWidth - 2 * mButtonSideInset - mContentInsets.mLeft - mContentInsets.mRight -
                  mBackgroundInsets[INSET_LEFT] - mBackgroundInsets[INSET_RIGHT];
    int x = mX + mBackgroundInsets[INSET_LEFT] + mContentInsets.mLeft + mButtonSideInset;
    int y = mY + mHeight - mContentInsets.mBottom - mBackgroundInsets[INSET_BOTTOM] - mButtonHeight;
    if (!mNoButton)
    {
        mYesButton->Resize(x, y, anInner, mButtonHeight);
        return;
    }
    int aWidth = (anInner - mButtonGap) / 2;
    mYesButton->Resize(x, y, aWidth, mButtonHeight);
    mNoButton->Resize(x + aWidth + mButtonGap, y, aWidth, mButtonHeight);
}

void Dialog::OnAttached(WidgetManager* theManager)
{
    Widget::OnAttached(theManager);
    if (mYesButton)
        theManager->AddWidget(mYesButton);
    if (mNoButton)
        theManager->AddWidget(mNoButton);
}

void Dialog::OnDetached(WidgetManager* theManager)
{
    Widget::OnDetached(theManager);
    if (mYesButton)
        theManager->RemoveWidget(mYesButton);
    if (mNoButton)
        theManager->RemoveWidget(mNoButton);
}

void Dialog::OnZOrderChanged()
{
    if (!mParent)
        return;
    if (mYesButton)
        mParent->PlaceInFront(mYesButton, this);
    if (mNoButton)
        mParent->PlaceInFront(mNoButton, this);
}

void Dialog::Draw(Graphics* g)
{
    MakeFonts();
    int w = mWidth, h = mHeight;
    if (mBackgroundImage)
    {
        g->DrawNineSlice(mBackgroundImage,
                         Rect(mBackgroundInsets[INSET_LEFT], mBackgroundInsets[INSET_TOP],
                              w - mBackgroundInsets[INSET_LEFT] - mBackgroundInsets[INSET_RIGHT],
                              h - mBackgroundInsets[INSET_TOP] - mBackgroundInsets[INSET_BOTTOM]));
    }
    else
    {
        g->SetColor(GetColorOr(6, Color(255, 255, 255)));
        g->OutlineRectangle(12, 12, w - 25, h - 25);
        g->SetColor(GetColorOr(5, Color(80, 80, 80)));
        g->FillRectangle(13, 13, w - 26, h - 26);
        g->SetColor(Color(0, 0, 0, 128));
        g->FillRectangle(w - 12, 24, 12, h - 36);
        g->FillRectangle(24, h - 12, w - 24, 12);
    }

    int aLeft = mBackgroundInsets[INSET_LEFT] + mContentInsets.mLeft;
    int aRight = mBackgroundInsets[INSET_RIGHT] + mContentInsets.mRight;
    int aTop = mBackgroundInsets[INSET_TOP] + mContentInsets.mTop;
    int y = aTop;
    if (!mTitle.empty())
    {
        g->SetFont(mTitleFont);
        g->SetColor(GetColor(0));
        DrawCenteredText(g, aTop + mTitleFont->GetAscent() - mTitleFont->GetAscentPadding(), mTitle);
        y += mTitleFont->GetHeight() - mTitleFont->GetAscentPadding() + mSpaceAfterTitle;
    }
    if (!mLines.empty())
    {
        g->SetFont(mLinesFont);
        g->SetColor(GetColor(1));
        Rect aBody(aLeft + 2, y, w - aLeft - aRight - 4, h - y);
        y += DrawWrappedText(g, aBody, mLines, mLinesFont->GetLineSpacing() + mExtraLineSpacing, mTextJustify);
    }
    if (!mFooter.empty() && mButtonMode != DLG_SINGLE_FOOTER)
    {
        g->SetFont(mTitleFont);
        g->SetColor(GetColor(2));
        DrawCenteredText(g, y + 8 + mTitleFont->GetLineSpacing(), mFooter);
    }
}

Rect Dialog::BodyRect()
{
    MakeFonts();
    int aLeft = mBackgroundInsets[INSET_LEFT] + mContentInsets.mLeft;
    int aRight = mBackgroundInsets[INSET_RIGHT] + mContentInsets.mRight;
    int aTop = mBackgroundInsets[INSET_TOP] + mContentInsets.mTop;
    if (!mTitle.empty())
        aTop += mTitleFont->GetHeight() - mTitleFont->GetAscentPadding() + mSpaceAfterTitle;
    int aBottom = mHeight - mContentInsets.mBottom - mBackgroundInsets[INSET_BOTTOM];
    if (mYesButton)
        aBottom -= mButtonHeight + 8;
    return Rect(aLeft, aTop, mWidth - aLeft - aRight, aBottom - aTop);
}

void Dialog::SetCursor(int theKind)
{
    if (mManager && mManager->mApp)
        mManager->mApp->SetCursorKind((CursorKind)theKind);
}

void Dialog::MouseDown(int theX, int theY, int theClickCount)
{
    if (theClickCount == 1)
    {
        mDragging = true;
        mDragX = theX;
        mDragY = theY;
        SetCursor(CURSOR_GRAB_CUSTOM);
    }
    Widget::MouseDown(theX, theY, theClickCount);
}

void Dialog::MouseDrag(int theX, int theY)
{
    if (!mDragging || !mManager)
        return;
    // The dialog may pass the screen's edges by 8 pixels at most; at a limit
    // the grab point slides with the mouse, staying 8 pixels inside the
    // dialog.
    int aMouseX = mX + theX;
    int aMouseY = mY + theY;
    int x = std::max(-8, std::min(aMouseX - mDragX, mManager->mWidth + 8 - mWidth));
    int y = std::max(-8, std::min(aMouseY - mDragY, mManager->mHeight + 8 - mHeight));
    mDragX = std::max(8, std::min(aMouseX - x, mWidth - 9));
    mDragY = std::max(8, std::min(aMouseY - y, mHeight - 9));
    Move(x, y);
}

void Dialog::MouseUp(int theX, int theY, int theClickCount)
{
    if (mDragging)
    {
        mDragging = false;
        SetCursor(CURSOR_ARROW);
    }
    Widget::MouseUp(theX, theY, theClickCount);
}

void Dialog::OnButtonPressed(int theId)
{
    if ((theId == DIALOG_YES_BUTTON || theId == DIALOG_NO_BUTTON) && mDialogListener)
        mDialogListener->OnDialogButtonPressed(mDialogId, theId);
}

void Dialog::OnButtonClicked(int theId)
{
    if (theId != DIALOG_YES_BUTTON && theId != DIALOG_NO_BUTTON)
        return;
    mResult = theId;
    if (mDialogListener)
        mDialogListener->OnDialogButtonClicked(mDialogId, theId);
}

} // namespace Vesk
