#include "framework/widgets/WidgetContainer.h"

#include <algorithm>
#include <iterator>

#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

ChildCursor::ChildCursor(WidgetContainer& theContainer)
    : mContainer(theContainer), mIndex(theContainer.mUpdateCursor.size())
{
    theContainer.mUpdateCursor.push_back(WalkPosition{theContainer.mChildren.begin(), false});
}

ChildCursor::~ChildCursor()
{
    mContainer.mUpdateCursor.pop_back();
}

Widget* ChildCursor::Take()
{
    WalkPosition& aPosition = mContainer.mUpdateCursor[mIndex];
    aPosition.mCursorMoved = false;
    return aPosition.mPos == mContainer.mChildren.end() ? nullptr : *aPosition.mPos;
}

void ChildCursor::Advance()
{
    WalkPosition& aPosition = mContainer.mUpdateCursor[mIndex];
    if (!aPosition.mCursorMoved && aPosition.mPos != mContainer.mChildren.end())
        ++aPosition.mPos;
}

AppliedMasks::AppliedMasks(TreeBits& theBits, const FlagMasks& theMasks)
    : mBits(theBits), mOldOpen(theBits.mOpenBits), mOldBlocked(theBits.mBlockedBits)
{
    theBits.mOpenBits = theMasks.Apply(theBits.mOpenBits);
    theBits.mBlockedBits = theMasks.Apply(theBits.mBlockedBits);
    mInForce = theBits.InForce();
}

AppliedMasks::~AppliedMasks()
{
    mBits.mOpenBits = mOldOpen;
    mBits.mBlockedBits = mOldBlocked;
}

WidgetContainer::~WidgetContainer()
{
    // The children outlive their container only as detached widgets; leave
    // them no pointer to it.
    for (Widget* aChild : mChildren)
        if (aChild->mParent == this)
            aChild->mParent = nullptr;
}

Rect WidgetContainer::GetBounds()
{
    return Rect(mX, mY, mWidth, mHeight);
}

bool WidgetContainer::Overlaps(WidgetContainer* theOther)
{
    Rect r = theOther->GetBounds();
    Rect s = GetBounds();
    return !(s.mX >= r.mX + r.mWidth || s.mY >= r.mY + r.mHeight || r.mX >= s.mX + s.mWidth ||
             r.mY >= s.mY + s.mHeight);
}

WidgetList::iterator WidgetContainer::FindEntry(Widget* theWidget)
{
    return std::find(mChildren.begin(), mChildren.end(), theWidget);
}

void WidgetContainer::UnlinkEntry(WidgetList::iterator theEntry)
{
    for (WalkPosition& aPosition : mUpdateCursor)
    {
        if (aPosition.mPos == theEntry)
        {
            aPosition.mPos = std::next(theEntry);
            aPosition.mCursorMoved = true;
        }
    }
    mChildren.erase(theEntry);
}

void WidgetContainer::InsertFrom(Widget* theWidget, WidgetList::iterator theStart)
{
    const int anOrder = theWidget->mStackOrder;
    WidgetList::iterator p = theStart;
    while (p != mChildren.end() && (*p)->mStackOrder < anOrder)
        ++p;
    if (p != mChildren.end() && (p == mChildren.begin() || (*p)->mStackOrder == anOrder))
    {
        mChildren.insert(p, theWidget);
        return;
    }
    for (;;)
    {
        if (p == mChildren.begin())
        {
            mChildren.push_front(theWidget);
            return;
        }
        --p;
        if ((*p)->mStackOrder > anOrder)
            continue;
        mChildren.insert(std::next(p), theWidget);
        return;
    }
}

void WidgetContainer::AddWidget(Widget* theWidget)
{
    if (!theWidget || HasWidget(theWidget))
        return;
    // A widget lives in one container at a time.
    if (theWidget->mParent)
        theWidget->mParent->RemoveWidget(theWidget);
    InsertFrom(theWidget, mChildren.end());
    theWidget->mManager = mManager;
    theWidget->mParent = this;
    if (mManager)
    {
        theWidget->OnAttached(mManager);
        theWidget->InvalidateFull();
        mManager->RecheckMouseOver();
    }
    Invalidate();
}

void WidgetContainer::DetachFromManager(Widget* theWidget)
{
    WidgetManager* aManager = theWidget->mManager;
    if (!aManager)
        return;
    for (Widget* aChild : theWidget->mChildren)
        DetachFromManager(aChild);
    aManager->ForgetWidget(theWidget);
    aManager->ForgetModalReferences(theWidget);
    theWidget->OnDetached(aManager);
    theWidget->ChildDirtiedFull(theWidget);
    theWidget->mManager = nullptr;
}

void WidgetContainer::RemoveWidget(Widget* theWidget)
{
    WidgetList::iterator anEntry = FindEntry(theWidget);
    if (anEntry == mChildren.end())
        return;
    DetachFromManager(theWidget);
    theWidget->mParent = nullptr;
    // The callbacks above may have reordered the list: look the entry up again.
    anEntry = FindEntry(theWidget);
    if (anEntry != mChildren.end())
        UnlinkEntry(anEntry);
}

bool WidgetContainer::HasWidget(Widget* theWidget)
{
    return FindEntry(theWidget) != mChildren.end();
}

void WidgetContainer::ForgetWidget(Widget*) {}

void WidgetContainer::ClearWidgets(bool deleteThem, bool recursive)
{
    while (!mChildren.empty())
    {
        Widget* aChild = mChildren.front();
        RemoveWidget(aChild);
        if (!mChildren.empty() && mChildren.front() == aChild)
            UnlinkEntry(mChildren.begin()); // an override that kept it must not loop forever
        if (recursive)
            aChild->ClearWidgets(deleteThem, recursive);
        if (deleteThem)
            delete aChild;
    }
}

void WidgetContainer::FocusWidget(Widget*) {}

namespace
{
// 1 when theA is met first in the depth-first z-order walk, 2 for theB, 0
// for neither.
int FirstMet(WidgetContainer* theRoot, WidgetContainer* theA, WidgetContainer* theB)
{
    for (Widget* aChild : theRoot->mChildren)
    {
        WidgetContainer* aNode = aChild;
        if (aNode == theA)
            return 1;
        if (aNode == theB)
            return 2;
        if (int aFound = FirstMet(aNode, theA, theB))
            return aFound;
    }
    return 0;
}
} // namespace

bool WidgetContainer::IsUnder(WidgetContainer* theA, WidgetContainer* theB)
{
    return FirstMet(this, theA, theB) == 1;
}

void WidgetContainer::DirtyAll()
{
    Invalidate();
    for (Widget* aChild : mChildren)
    {
        aChild->mDirty = true;
        aChild->DirtyAll();
    }
}

template <class StartOf> void WidgetContainer::Reorder(Widget* theWidget, StartOf theStartOf)
{
    WidgetList::iterator anEntry = FindEntry(theWidget);
    if (anEntry == mChildren.end())
        return;
    UnlinkEntry(anEntry);
    InsertFrom(theWidget, theStartOf());
    theWidget->OnZOrderChanged();
}

void WidgetContainer::BringToFront(Widget* theWidget)
{
    Reorder(theWidget, [this] { return mChildren.end(); });
}

void WidgetContainer::SendToBack(Widget* theWidget)
{
    Reorder(theWidget, [this] { return mChildren.begin(); });
}

void WidgetContainer::PlaceBehind(Widget* theWidget, Widget* theReference)
{
    Reorder(theWidget, [this, theReference] { return FindEntry(theReference); });
}

void WidgetContainer::PlaceInFront(Widget* theWidget, Widget* theReference)
{
    Reorder(theWidget, [this, theReference] {
        WidgetList::iterator anEntry = FindEntry(theReference);
        return anEntry == mChildren.end() ? anEntry : std::next(anEntry);
    });
}

Point WidgetContainer::GetScreenPosition()
{
    if (!mParent)
        return Point(mX, mY);
    Point aParent = mParent->GetScreenPosition();
    return Point(mX + aParent.mX, mY + aParent.mY);
}

void WidgetContainer::ChildDirtied(WidgetContainer* theChild)
{
    if (theChild->mDirty)
        return;
    Invalidate();
    theChild->mDirty = true;
    if (mParent)
        return;
    if (theChild->mTranslucent)
    {
        ChildDirtiedFull(theChild);
        return;
    }
    bool aPassed = false;
    for (Widget* aWidget : mChildren)
    {
        if (!aPassed)
        {
            aPassed = aWidget == theChild;
            continue;
        }
        if (aWidget->mVisible && aWidget->Overlaps(theChild))
            ChildDirtied(aWidget);
    }
}

void WidgetContainer::Invalidate()
{
    if (mParent)
        mParent->ChildDirtied(this);
    else
        mDirty = true;
}

void WidgetContainer::ChildDirtiedFull(WidgetContainer* theChild)
{
    InvalidateFull();
    theChild->mDirty = true;
    if (mParent)
        return;
    WidgetList::iterator aChildEntry =
        std::find(mChildren.begin(), mChildren.end(), static_cast<Widget*>(theChild));
    if (aChildEntry == mChildren.end())
        return;

    Rect anArea = theChild->GetBounds().Intersection(Rect(0, 0, mWidth, mHeight));
    int aRight = anArea.mX + anArea.mWidth - 1;
    int aBottom = anArea.mY + anArea.mHeight - 1;
    for (WidgetList::iterator it = aChildEntry; it != mChildren.begin();)
    {
        Widget* aWidget = *--it;
        if (!aWidget->mVisible)
            continue;
        if (!aWidget->mTranslucent && !aWidget->mHasGaps && aWidget->Contains(anArea.mX, anArea.mY) &&
            aWidget->Contains(aRight, aBottom))
        {
            aWidget->Invalidate();
            break;
        }
        if (aWidget->Overlaps(theChild))
            ChildDirtied(aWidget);
    }
    for (WidgetList::iterator it = aChildEntry; it != mChildren.end(); ++it)
        if ((*it)->mVisible && (*it)->Overlaps(theChild))
            ChildDirtied(*it);
}

void WidgetContainer::InvalidateFull()
{
    if (mParent)
        mParent->ChildDirtiedFull(this);
    else
        mDirty = true;
}

void WidgetContainer::OnAttached(WidgetManager* theManager)
{
    for (Widget* aChild : mChildren)
    {
        aChild->mManager = theManager;
        aChild->OnAttached(theManager);
        Invalidate();
    }
}

void WidgetContainer::OnDetached(WidgetManager* theManager)
{
    for (Widget* aChild : mChildren)
    {
        theManager->ForgetWidget(aChild);
        aChild->OnDetached(theManager);
        aChild->mManager = nullptr;
    }
    if (theManager->mPopupWidget == this)
        theManager->mPopupWidget = nullptr;
}

void WidgetContainer::Update()
{
    ++mUpdateCount;
}

void WidgetContainer::UpdateTree(TreeBits& theBits)
{
    AppliedMasks aBits(theBits, mBitMasks);
    if (aBits.mInForce & WB_REDRAW_EACH_UPDATE)
        Invalidate();
    WidgetManager* aManager = mManager;
    if (!aManager)
        return;
    if ((aBits.mInForce & WB_UPDATES) && mLastUpdateCount != aManager->mUpdateCount)
    {
        mLastUpdateCount = aManager->mUpdateCount;
        Update();
    }
    for (ChildCursor aCursor(*this); Widget* aChild = aCursor.Take(); aCursor.Advance())
    {
        if (aChild == aManager->mBaseModalWidget)
            theBits.mAtModal = true;
        aChild->UpdateTree(theBits);
    }
}

void WidgetContainer::UpdateSmooth(float) {}

void WidgetContainer::UpdateSmoothTree(TreeBits& theBits, float theFraction)
{
    AppliedMasks aBits(theBits, mBitMasks);
    if (aBits.mInForce & WB_UPDATES)
        UpdateSmooth(theFraction);
    Widget* aBaseModal = mManager ? mManager->mBaseModalWidget : nullptr;
    for (ChildCursor aCursor(*this); Widget* aChild = aCursor.Take(); aCursor.Advance())
    {
        if (aBaseModal && aChild == aBaseModal)
            theBits.mAtModal = true;
        aChild->UpdateSmoothTree(theBits, theFraction);
    }
}

void WidgetContainer::Draw(Graphics*) {}

void WidgetContainer::DrawTree(TreeBits& theBits, Graphics* g)
{
    if (mManager && mDrawPriority > mManager->mLowestOverlayPriority)
        mManager->FlushOverlays(mDrawPriority);
    AppliedMasks aBits(theBits, mBitMasks);
    if (mClipToBounds && (aBits.mInForce & WB_CLIPS))
        g->IntersectClip(0, 0, mWidth, mHeight);
    if (mChildren.empty())
    {
        if (aBits.mInForce & WB_DRAWS)
            Draw(g);
        return;
    }
    if (aBits.mInForce & WB_DRAWS)
    {
        g->SaveState();
        Draw(g);
        g->RestoreState();
    }
    for (ChildCursor aCursor(*this); Widget* aChild = aCursor.Take(); aCursor.Advance())
    {
        if (!aChild->mVisible)
            continue;
        if (mManager && aChild == mManager->mBaseModalWidget)
            theBits.mAtModal = true;
        Graphics aCopy(*g);
        aCopy.Translate(aChild->mX, aChild->mY);
        aChild->DrawTree(theBits, &aCopy);
        aChild->mDirty = false;
    }
}

void WidgetContainer::SystemColorsChangedTree()
{
    SystemColorsChanged();
    for (Widget* aChild : mChildren)
        aChild->SystemColorsChangedTree();
}

void WidgetContainer::SystemColorsChanged() {}

Widget* WidgetContainer::FindWidgetAt(int theX, int theY, int theBits, int* theLocalX, int* theLocalY)
{
    int aBits = mBitMasks.Apply(theBits);
    bool aBelowModal = false;
    for (WidgetList::reverse_iterator it = mChildren.rbegin(); it != mChildren.rend(); ++it)
    {
        Widget* aChild = *it;
        int aChildBits = aChild->mBitMasks.Apply(aBits);
        if (aBelowModal)
            aChildBits = mManager->mBelowModalMasks.Apply(aChildBits);
        if ((aChildBits & WB_TAKES_MOUSE) && aChild->mVisible)
        {
            int aLocalX = theX - aChild->mX;
            int aLocalY = theY - aChild->mY;
            if (Widget* aFound = aChild->FindWidgetAt(aLocalX, aLocalY, aChildBits, theLocalX, theLocalY))
                return aFound;
            Rect anInner = aChild->GetInnerRect();
            bool anInside = theX >= anInner.mX && theX < anInner.mX + anInner.mWidth && theY >= anInner.mY &&
                            theY < anInner.mY + anInner.mHeight;
            if (aChild->mMouseVisible && anInside && aChild->HitsPoint(aLocalX, aLocalY))
            {
                if (theLocalX)
                    *theLocalX = aLocalX;
                if (theLocalY)
                    *theLocalY = aLocalY;
                return aChild;
            }
        }
        if (mManager && aChild == mManager->mBaseModalWidget)
            aBelowModal = true;
    }
    return nullptr;
}

} // namespace Vesk
