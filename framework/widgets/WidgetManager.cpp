// The widget manager's tree side: bits of the walks, update entries, the
// draw pass with its deferred overlays, focus and the modal stack. Mouse and
// key input is in WidgetManagerInput.cpp.
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

#include "framework/display/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetHost.h"

namespace Vesk
{

WidgetManager::WidgetManager(WidgetHost* theApp) : mApp(theApp)
{
    mManager = this;
}

WidgetManager::~WidgetManager()
{
    // Widgets outliving the manager keep no pointer to it.
    struct Forget
    {
        static void Subtree(WidgetContainer* theNode)
        {
            for (Widget* aChild : theNode->mChildren)
            {
                aChild->mManager = nullptr;
                Subtree(aChild);
            }
        }
    };
    Forget::Subtree(this);
    mManager = nullptr;
}

int WidgetManager::GetBaseBits()
{
    return mAppHasFocus ? mDefaultBits : mLostFocusMasks.Apply(mDefaultBits);
}

void WidgetManager::InitTreeBits(TreeBits& theBits)
{
    theBits.mAtModal = mBaseModalWidget == nullptr;
    theBits.mOpenBits = GetBaseBits();
    theBits.mBlockedBits = mBelowModalMasks.Apply(theBits.mOpenBits);
}

Widget* WidgetManager::GetWidgetAt(int theX, int theY, int* theLocalX, int* theLocalY)
{
    Widget* aWidget = FindWidgetAt(theX, theY, GetBaseBits(), theLocalX, theLocalY);
    return aWidget && aWidget->mDisabled ? nullptr : aWidget;
}

void WidgetManager::Resize(const Rect& theDestRect, const Rect& theSourceRect)
{
    mWidth = theDestRect.mWidth + 2 * theDestRect.mX;
    mHeight = theDestRect.mHeight + 2 * theDestRect.mY;
    mMouseDestRect = theDestRect;
    mMouseSourceRect = theSourceRect;
}

void WidgetManager::RemapMouse(int& theX, int& theY)
{
    // An empty source rectangle (no display yet) leaves the axis as it is
    // rather than dividing by zero.
    if (mMouseSourceRect.mWidth != 0)
        theX = (theX - mMouseSourceRect.mX) * mMouseDestRect.mWidth / mMouseSourceRect.mWidth + mMouseDestRect.mX;
    if (mMouseSourceRect.mHeight != 0)
        theY = (theY - mMouseSourceRect.mY) * mMouseDestRect.mHeight / mMouseSourceRect.mHeight +
               mMouseDestRect.mY;
}

bool WidgetManager::UpdateFrame()
{
    TreeBits aBits;
    InitTreeBits(aBits);
    ++mUpdateCount;
    mLastUpdateCount = mUpdateCount;
    UpdateTree(aBits);
    return mDirty;
}

bool WidgetManager::UpdateFrameSmooth(float theFraction)
{
    TreeBits aBits;
    InitTreeBits(aBits);
    UpdateSmoothTree(aBits, theFraction);
    return mDirty;
}

bool WidgetManager::DrawScreen()
{
    if (!mScreenImage)
        return false;
    TreeBits aBits;
    InitTreeBits(aBits);
    int aDirtyCount = 0;
    for (Widget* aChild : mChildren)
        if (aChild->mDirty)
            ++aDirtyCount;

    mDeferredOverlays.clear();
    mLowestOverlayPriority = NO_OVERLAY_PRIORITY;

    Graphics g(mScreenImage);
    mCurrentGraphics = &g;
    DDImage* aSurfaceImage = dynamic_cast<DDImage*>(mScreenImage);
    bool aLocked = aSurfaceImage && aSurfaceImage->AcquireSurfaceLock();

    bool aDrew = false;
    if (aDirtyCount > 0)
    {
        Graphics aScreen(g);
        aScreen.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
        bool anAccelerated = mApp && mApp->Is3DOn();
        for (ChildCursor aCursor(*this); Widget* aChild = aCursor.Take(); aCursor.Advance())
        {
            if (aChild == mBaseModalWidget)
                aBits.mAtModal = true;
            if (!aChild->mDirty || !aChild->mVisible)
                continue;
            Graphics aWidgetContext(aScreen);
            aWidgetContext.SetQuickStretch(!anAccelerated);
            aWidgetContext.SetSmoothSampling(anAccelerated);
            aWidgetContext.Translate(aChild->mX, aChild->mY);
            aChild->DrawTree(aBits, &aWidgetContext);
            aChild->mDirty = false;
            aDrew = true;
        }
    }
    FlushOverlays(NO_OVERLAY_PRIORITY);

    if (aLocked)
        aSurfaceImage->ReleaseSurfaceLock();
    mCurrentGraphics = nullptr;
    return aDrew;
}

void WidgetManager::DeferOverlay(Widget* theWidget, int thePriority)
{
    mDeferredOverlays.push_back(OverlayRecord{theWidget, thePriority});
    mLowestOverlayPriority = std::min(mLowestOverlayPriority, thePriority);
}

void WidgetManager::FlushOverlays(int theLimit)
{
    for (;;)
    {
        int aNewLowest = NO_OVERLAY_PRIORITY;
        // By index: an overlay's draw may queue further overlays.
        for (size_t i = 0; i < mDeferredOverlays.size(); ++i)
        {
            Widget* aWidget = mDeferredOverlays[i].mWidget;
            int aPriority = mDeferredOverlays[i].mPriority;
            if (!aWidget)
                continue;
            if (aPriority != mLowestOverlayPriority)
            {
                aNewLowest = std::min(aNewLowest, aPriority);
                continue;
            }
            mDeferredOverlays[i].mWidget = nullptr;
            if (!mCurrentGraphics)
                continue;
            Graphics aContext(*mCurrentGraphics);
            aContext.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
            aContext.Translate(aWidget->mX, aWidget->mY);
            bool anAccelerated = mApp && mApp->Is3DOn();
            aContext.SetQuickStretch(!anAccelerated);
            aContext.SetSmoothSampling(anAccelerated);
            aWidget->DrawOverlayAt(&aContext, aPriority);
        }
        mLowestOverlayPriority = aNewLowest;
        if (aNewLowest == NO_OVERLAY_PRIORITY)
        {
            mDeferredOverlays.clear();
            return;
        }
        if (aNewLowest >= theLimit)
            return;
    }
}

void WidgetManager::ForgetWidget(Widget* theWidget)
{
    if (theWidget == mOverWidget)
    {
        mOverWidget = nullptr;
        LeaveWidget(theWidget);
    }
    if (theWidget == mLastDownWidget)
    {
        mLastDownWidget = nullptr;
        int aButtons = mDownButtons;
        mDownButtons = 0;
        SendMouseUps(theWidget, aButtons);
    }
    if (theWidget == mFocusWidget)
    {
        mFocusWidget = nullptr;
        theWidget->OnFocusLost();
    }
    if (theWidget == mBaseModalWidget)
        mBaseModalWidget = nullptr;
}

void WidgetManager::ForgetModalReferences(Widget* theWidget)
{
    for (ModalRecord& aRecord : mModalStack)
    {
        if (aRecord.mPrevBaseModal == theWidget)
            aRecord.mPrevBaseModal = nullptr;
        if (aRecord.mPrevFocus == theWidget)
            aRecord.mPrevFocus = nullptr;
    }
}

void WidgetManager::FocusWidget(Widget* theWidget)
{
    if (theWidget == mFocusWidget)
        return;
    if (Widget* anOld = mFocusWidget)
        anOld->OnFocusLost();
    if (theWidget && theWidget->mManager == this)
    {
        mFocusWidget = theWidget;
        if (mAppHasFocus)
            theWidget->OnFocusGained();
    }
    else
    {
        mFocusWidget = nullptr;
    }
}

void WidgetManager::GotFocus()
{
    if (mAppHasFocus)
        return;
    mAppHasFocus = true;
    if (mFocusWidget)
        mFocusWidget->OnFocusGained();
}

void WidgetManager::LostFocus()
{
    if (!mAppHasFocus)
        return;
    for (int aKey = 0; aKey < KEY_TABLE_SIZE; ++aKey)
        if (mKeyDown[aKey])
            KeyUp(aKey);
    mAppHasFocus = false;
    if (mFocusWidget)
        mFocusWidget->OnFocusLost();
}

void WidgetManager::SetBaseModal(Widget* theWidget, const FlagMasks& theBelowMasks)
{
    mBaseModalWidget = theWidget;
    mBelowModalMasks = theBelowMasks;
    if (!theWidget)
        return; // no widget lies under no base-modal widget
    if (theBelowMasks.mRemoveMask & WB_TAKES_MOUSE)
    {
        if (mOverWidget && IsUnder(mOverWidget, theWidget))
        {
            Widget* anOver = mOverWidget;
            mOverWidget = nullptr;
            LeaveWidget(anOver);
        }
        if (mLastDownWidget && IsUnder(mLastDownWidget, theWidget))
        {
            Widget* aDown = mLastDownWidget;
            int aButtons = mDownButtons;
            mDownButtons = 0;
            mLastDownWidget = nullptr;
            SendMouseUps(aDown, aButtons);
        }
    }
    if ((theBelowMasks.mRemoveMask & WB_TAKES_FOCUS) && mFocusWidget && IsUnder(mFocusWidget, theWidget))
    {
        Widget* aFocus = mFocusWidget;
        mFocusWidget = nullptr;
        aFocus->OnFocusLost();
    }
}

void WidgetManager::AddBaseModal(Widget* theWidget)
{
    AddBaseModal(theWidget, mDefaultBelowModalMasks);
}

void WidgetManager::AddBaseModal(Widget* theWidget, const FlagMasks& theBelowMasks)
{
    mModalStack.push_front(ModalRecord{theWidget, mBaseModalWidget, mFocusWidget, mBelowModalMasks});
    SetBaseModal(theWidget, theBelowMasks);
}

void WidgetManager::RemoveBaseModal(Widget* theWidget)
{
    if (mModalStack.empty() || mModalStack.front().mWidget != theWidget)
        return;
    for (;;)
    {
        ModalRecord aRecord = mModalStack.front();
        bool isLast = aRecord.mPrevBaseModal != nullptr || mModalStack.size() == 1;
        SetBaseModal(aRecord.mPrevBaseModal, aRecord.mPrevBelowMasks);
        if (!mFocusWidget)
        {
            mFocusWidget = aRecord.mPrevFocus;
            if (mFocusWidget)
                mFocusWidget->OnFocusGained();
        }
        mModalStack.pop_front();
        if (isLast || mModalStack.empty())
            return;
    }
}

void WidgetManager::RemovePopup()
{
    Widget* aPopup = mPopupWidget;
    mPopupWidget = nullptr;
    if (aPopup)
        RemoveWidget(aPopup);
}

} // namespace Vesk
