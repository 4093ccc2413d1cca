// The widget manager's input side: mouse moves, presses, drags and
// releases with the last-pressed widget, the mouse-over widget, the wheel
// and the keys with their held-key table.
#include <windows.h>

#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

namespace
{
int ButtonBitOf(int theClickCount)
{
    if (theClickCount < 0)
        return 2;
    if (theClickCount == 3)
        return 4;
    return 1;
}

bool InKeyTable(int theKey)
{
    return theKey >= 0 && theKey < KEY_TABLE_SIZE;
}
} // namespace

void WidgetManager::EnterWidget(Widget* theWidget)
{
    theWidget->mIsOver = true;
    theWidget->MouseEnter();
    if (theWidget->mHandCursor)
        theWidget->ShowHandCursor(true);
}

void WidgetManager::LeaveWidget(Widget* theWidget)
{
    theWidget->mIsOver = false;
    theWidget->MouseLeave();
    if (theWidget->mHandCursor)
        theWidget->ShowHandCursor(false);
}

void WidgetManager::SendMouseUps(Widget* theWidget, int theButtons)
{
    static const int kCounts[3] = {1, -1, 3};
    for (int i = 0; i < 3; ++i)
    {
        if (!(theButtons & (1 << i)))
            continue;
        Point aPosition = theWidget->GetScreenPosition();
        theWidget->mIsDown = false;
        theWidget->MouseUp(mLastMouseX - aPosition.mX, mLastMouseY - aPosition.mY, kCounts[i]);
    }
}

void WidgetManager::MouseMove(int theX, int theY)
{
    bool aMoved = theX != mLastMouseX || theY != mLastMouseY;
    mLastMouseX = theX;
    mLastMouseY = theY;
    int aLocalX = 0, aLocalY = 0;
    Widget* aWidget = GetWidgetAt(theX, theY, &aLocalX, &aLocalY);
    if (aWidget != mOverWidget)
    {
        if (Widget* anOld = mOverWidget)
        {
            mOverWidget = nullptr;
            LeaveWidget(anOld);
        }
        mOverWidget = aWidget;
        if (aWidget)
        {
            EnterWidget(aWidget);
            aWidget->MouseMove(aLocalX, aLocalY);
        }
    }
    else if (aMoved && aWidget)
    {
        aWidget->MouseMove(aLocalX, aLocalY);
    }
}

bool WidgetManager::MouseMoveEvent(int theX, int theY)
{
    if (mDownButtons)
    {
        MouseDrag(theX, theY);
    }
    else
    {
        mMouseInWindow = true;
        MouseMove(theX, theY);
    }
    return true;
}

void WidgetManager::MouseDrag(int theX, int theY)
{
    mLastMouseX = theX;
    mLastMouseY = theY;
    mMouseInWindow = true;
    if (mOverWidget && mOverWidget != mLastDownWidget)
    {
        Widget* anOld = mOverWidget;
        mOverWidget = nullptr;
        LeaveWidget(anOld);
    }
    if (!mLastDownWidget)
        return;
    Point aPosition = mLastDownWidget->GetScreenPosition();
    mLastDownWidget->MouseDrag(theX - aPosition.mX, theY - aPosition.mY);
    // The drag callback may have released or removed the widget.
    Widget* aWidget = GetWidgetAt(theX, theY);
    if (aWidget && aWidget == mLastDownWidget)
    {
        if (mOverWidget != aWidget)
        {
            mOverWidget = aWidget;
            EnterWidget(aWidget);
        }
    }
    else if (Widget* anOld = mOverWidget)
    {
        mOverWidget = nullptr;
        LeaveWidget(anOld);
    }
}

bool WidgetManager::MouseDown(int theX, int theY, int theClickCount)
{
    int aBit = ButtonBitOf(theClickCount);
    MouseMove(theX, theY);
    if (mPopupWidget && !mPopupWidget->Contains(theX, theY))
        RemovePopup();
    Widget* aWidget = GetWidgetAt(theX, theY);
    if (mLastDownWidget)
        aWidget = mLastDownWidget;
    mDownButtons |= aBit;
    mLastDownWidget = aWidget;
    if (aWidget)
    {
        if (aWidget->AcceptsFocus())
            FocusWidget(aWidget);
        aWidget->mIsDown = true;
        Point aPosition = aWidget->GetScreenPosition();
        aWidget->MouseDown(theX - aPosition.mX, theY - aPosition.mY, theClickCount);
    }
    return true;
}

bool WidgetManager::MouseUp(int theX, int theY, int theClickCount)
{
    int aBit = ButtonBitOf(theClickCount);
    if (mLastDownWidget && (mDownButtons & aBit))
    {
        Widget* aWidget = mLastDownWidget;
        mDownButtons &= ~aBit;
        if (!mDownButtons)
            mLastDownWidget = nullptr;
        aWidget->mIsDown = false;
        Point aPosition = aWidget->GetScreenPosition();
        aWidget->MouseUp(theX - aPosition.mX, theY - aPosition.mY, theClickCount);
    }
    else
    {
        mDownButtons &= ~aBit;
    }
    MouseMove(theX, theY);
    return true;
}

bool WidgetManager::MouseExit()
{
    mMouseInWindow = false;
    if (Widget* anOld = mOverWidget)
    {
        mOverWidget = nullptr;
        LeaveWidget(anOld);
    }
    return true;
}

void WidgetManager::RecheckMouseOver()
{
    if (mLastDownWidget)
    {
        if (mOverWidget && GetWidgetAt(mLastMouseX, mLastMouseY) != mLastDownWidget)
        {
            Widget* anOld = mOverWidget;
            mOverWidget = nullptr;
            LeaveWidget(anOld);
        }
    }
    else if (mMouseInWindow)
    {
        MouseMove(mLastMouseX, mLastMouseY);
    }
}

void WidgetManager::ReleaseMouseButtons()
{
    if (!mLastDownWidget || !mDownButtons)
        return;
    Widget* aWidget = mLastDownWidget;
    int aButtons = mDownButtons;
    mDownButtons = 0;
    mLastDownWidget = nullptr;
    SendMouseUps(aWidget, aButtons);
}

void WidgetManager::MouseWheel(int theNotches)
{
    if (mFocusWidget)
        mFocusWidget->MouseWheel(theNotches);
}

bool WidgetManager::KeyDown(int theKey)
{
    if (InKeyTable(theKey))
        mKeyDown[theKey] = true;
    if (mFocusWidget)
        mFocusWidget->KeyDown(theKey);
    return true;
}

bool WidgetManager::KeyUp(int theKey)
{
    if (InKeyTable(theKey))
        mKeyDown[theKey] = false;
    if (theKey == VK_TAB && mKeyDown[VK_CONTROL])
        return true;
    if (mFocusWidget)
        mFocusWidget->KeyUp(theKey);
    return true;
}

bool WidgetManager::KeyChar(char theChar)
{
    if (theChar == '\t' && mKeyDown[VK_CONTROL])
    {
        if (mCtrlTabWidget)
            mCtrlTabWidget->KeyChar(theChar);
        return true;
    }
    if (mFocusWidget)
        mFocusWidget->KeyChar(theChar);
    return true;
}

} // namespace Vesk
