// The smallest widget manager the application's loop and input paths need:
// one level of top-level widgets, press capture, focus and dirty drawing.
#include "framework/app/WidgetManager.h"

#include <algorithm>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

namespace Vesk
{

namespace
{
int ButtonMaskOf(int theClickCode)
{
    switch (theClickCode)
    {
    case 1:
    case 2:
        return 1;
    case -1:
    case -2:
        return 2;
    case 3:
        return 4;
    default:
        return 0;
    }
}
} // namespace

WidgetManager::WidgetManager(VeskAppBase* theApp) : mApp(theApp)
{
    mManager = this;
}

WidgetManager::~WidgetManager()
{
    for (Widget* child : mChildren)
    {
        child->mParent = nullptr;
        child->mManager = nullptr;
    }
    mChildren.clear();
}

void WidgetManager::RemoveWidget(Widget* theWidget)
{
    if (theWidget == mFocusWidget)
        mFocusWidget = nullptr;
    if (theWidget == mLastDownWidget)
    {
        mLastDownWidget = nullptr;
        mDownButtons = 0;
    }
    if (theWidget == mOverWidget)
        mOverWidget = nullptr;
    if (theWidget == mBaseModalWidget)
        mBaseModalWidget = nullptr;
    WidgetContainer::RemoveWidget(theWidget);
}

void WidgetManager::Resize(const Rect& theScreenRect, const Rect& theMouseRect)
{
    mMouseDestRect = theScreenRect;
    mMouseSourceRect = theMouseRect;
    mWidth = theScreenRect.mX + theScreenRect.mWidth;
    mHeight = theScreenRect.mY + theScreenRect.mHeight;
    DirtyAll();
}

void WidgetManager::RemapMouse(int& theX, int& theY)
{
    if (mMouseSourceRect.mWidth > 0 && mMouseSourceRect.mHeight > 0)
    {
        theX = (theX - mMouseSourceRect.mX) * mMouseDestRect.mWidth / mMouseSourceRect.mWidth +
               mMouseDestRect.mX;
        theY = (theY - mMouseSourceRect.mY) * mMouseDestRect.mHeight / mMouseSourceRect.mHeight +
               mMouseDestRect.mY;
    }
}

Widget* WidgetManager::GetWidgetAt(int theX, int theY)
{
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it)
        if ((*it)->mVisible && !(*it)->mDisabled && (*it)->Contains(theX, theY))
            return *it;
    return nullptr;
}

bool WidgetManager::UpdateFrame()
{
    std::list<Widget*> children = mChildren;
    for (Widget* child : children)
        if (std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end())
            child->Update();
    return mDirty;
}

void WidgetManager::UpdateFrameSmooth(float theFraction)
{
    for (Widget* child : mChildren)
        child->UpdateSmooth(theFraction);
}

bool WidgetManager::DrawScreen()
{
    if (!mScreenImage || !mDirty)
        return false;
    bool drew = false;
    Graphics g(mScreenImage);
    for (Widget* child : mChildren)
    {
        if (!child->mDirty)
            continue;
        child->mDirty = false;
        if (!child->mVisible)
            continue;
        g.SaveState();
        g.Translate(child->mX, child->mY);
        g.IntersectClip(0, 0, child->mWidth, child->mHeight);
        child->Draw(&g);
        g.RestoreState();
        drew = true;
    }
    mDirty = false;
    return drew;
}

void WidgetManager::MouseMoveEvent(int theX, int theY)
{
    mMouseInWindow = true;
    mLastMouseX = theX;
    mLastMouseY = theY;
    if (mLastDownWidget && mDownButtons)
    {
        mLastDownWidget->MouseDrag(theX - mLastDownWidget->mX, theY - mLastDownWidget->mY);
        return;
    }
    Widget* over = GetWidgetAt(theX, theY);
    if (over != mOverWidget)
    {
        if (mOverWidget)
            mOverWidget->MouseLeave();
        mOverWidget = over;
        if (over)
            over->MouseEnter();
    }
    if (over)
        over->MouseMove(theX - over->mX, theY - over->mY);
}

void WidgetManager::MouseDown(int theX, int theY, int theClickCode)
{
    mLastMouseX = theX;
    mLastMouseY = theY;
    if (!mLastDownWidget || !mDownButtons)
        mLastDownWidget = GetWidgetAt(theX, theY);
    mDownButtons |= ButtonMaskOf(theClickCode);
    if (mLastDownWidget)
    {
        if (mLastDownWidget != mFocusWidget)
            SetFocus(mLastDownWidget);
        mLastDownWidget->MouseDown(theX - mLastDownWidget->mX, theY - mLastDownWidget->mY, theClickCode);
    }
}

void WidgetManager::MouseUp(int theX, int theY, int theClickCode)
{
    mLastMouseX = theX;
    mLastMouseY = theY;
    mDownButtons &= ~ButtonMaskOf(theClickCode);
    Widget* widget = mLastDownWidget;
    if (!mDownButtons)
        mLastDownWidget = nullptr;
    if (widget)
        widget->MouseUp(theX - widget->mX, theY - widget->mY, theClickCode);
}

void WidgetManager::MouseExit()
{
    mMouseInWindow = false;
    if (mOverWidget)
        mOverWidget->MouseLeave();
    mOverWidget = nullptr;
}

void WidgetManager::MouseWheel(int theDelta)
{
    if (mFocusWidget)
        mFocusWidget->MouseWheel(theDelta);
}

void WidgetManager::KeyDown(int theKey)
{
    if (theKey >= 0 && theKey < 255)
        mKeyDown[theKey] = true;
    if (mFocusWidget)
        mFocusWidget->KeyDown(theKey);
}

void WidgetManager::KeyUp(int theKey)
{
    if (theKey >= 0 && theKey < 255)
        mKeyDown[theKey] = false;
    if (mFocusWidget)
        mFocusWidget->KeyUp(theKey);
}

void WidgetManager::KeyChar(char theChar)
{
    if (mFocusWidget)
        mFocusWidget->KeyChar(theChar);
}

void WidgetManager::GotFocus()
{
    mAppHasFocus = true;
    if (mFocusWidget)
        mFocusWidget->GotFocus();
}

void WidgetManager::LostFocus()
{
    mAppHasFocus = false;
    if (mFocusWidget)
        mFocusWidget->LostFocus();
}

void WidgetManager::ReleaseMouseButtons()
{
    Widget* widget = mLastDownWidget;
    int buttons = mDownButtons;
    mDownButtons = 0;
    mLastDownWidget = nullptr;
    if (!widget)
        return;
    int x = mLastMouseX - widget->mX, y = mLastMouseY - widget->mY;
    if (buttons & 1)
        widget->MouseUp(x, y, 1);
    if (buttons & 2)
        widget->MouseUp(x, y, -1);
    if (buttons & 4)
        widget->MouseUp(x, y, 3);
}

void WidgetManager::SetFocus(Widget* theWidget)
{
    if (theWidget == mFocusWidget)
        return;
    if (mFocusWidget)
        mFocusWidget->LostFocus();
    mFocusWidget = theWidget;
    if (mFocusWidget && mAppHasFocus)
        mFocusWidget->GotFocus();
}

void WidgetManager::AddBaseModal(Widget* theWidget)
{
    mBaseModalWidget = theWidget;
}

void WidgetManager::RemoveBaseModal(Widget* theWidget)
{
    if (mBaseModalWidget == theWidget)
        mBaseModalWidget = nullptr;
}

} // namespace Vesk
