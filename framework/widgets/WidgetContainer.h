// Base of the retained widget tree: a rectangle in the parent's coordinates,
// children kept in z-order (back-most first), dirty marking that the root
// spreads to overlapping widgets, and the recursive update and draw walks.
#pragma once

#include <cstddef>
#include <list>
#include <vector>

#include "framework/graphics/Rect.h"
#include "framework/widgets/Point.h"

namespace Vesk
{

class Graphics;
class Widget;
class WidgetManager;

enum WidgetBit
{
    WB_UPDATES = 1,
    WB_REDRAW_EACH_UPDATE = 2,
    WB_DRAWS = 4,
    WB_CLIPS = 8,
    WB_TAKES_MOUSE = 0x10,
    WB_TAKES_FOCUS = 0x20
};

// An add mask and a remove mask for a set of widget bits.
class FlagMasks
{
public:
    int mAddMask;
    int mRemoveMask;

public:
    FlagMasks() : mAddMask(0), mRemoveMask(0) {}
    FlagMasks(int theAddMask, int theRemoveMask) : mAddMask(theAddMask), mRemoveMask(theRemoveMask) {}

    int Apply(int theBits) const { return (theBits | mAddMask) & ~mRemoveMask; }
};

// The state handed down one walk: the bits for widgets at or above the
// base-modal widget, those for widgets below it, and which are in force.
class TreeBits
{
public:
    int mOpenBits = 0;
    int mBlockedBits = 0;
    bool mAtModal = true;

    int InForce() const { return mAtModal ? mOpenBits : mBlockedBits; }
};

typedef std::list<Widget*> WidgetList;

// Where one running walk stands in a container's children, and whether a
// removal or z-order change has already moved it to the next entry.
class WalkPosition
{
public:
    WidgetList::iterator mPos;
    bool mCursorMoved;
};

class WidgetContainer;

// One walk over a container's children, as a scoped entry in the
// container's stack of walk positions. Unlinking the entry a position stands
// on moves it to the next entry, so a walk goes on correctly whatever its
// callbacks remove or reorder, walks started inside them included.
class ChildCursor
{
public:
    explicit ChildCursor(WidgetContainer& theContainer);
    ~ChildCursor();
    ChildCursor(const ChildCursor&) = delete;
    ChildCursor& operator=(const ChildCursor&) = delete;

    // The child under the cursor, null at the end; clears the moved flag.
    Widget* Take();
    void Advance();

private:
    WidgetContainer& mContainer;
    size_t mIndex;
};

class WidgetContainer
{
public:
    WidgetList mChildren; // not owned
    WidgetManager* mManager = nullptr;
    WidgetContainer* mParent = nullptr;
    // The positions of the running walks over mChildren, innermost last.
    std::vector<WalkPosition> mUpdateCursor;
    int mLastUpdateCount = 0;
    int mUpdateCount = 0;
    bool mDirty = false;
    int mX = 0;
    int mY = 0;
    int mWidth = 0;
    int mHeight = 0;
    bool mTranslucent = false;
    bool mClipToBounds = true;
    FlagMasks mBitMasks;
    int mDrawPriority = 0;
    int mStackOrder = 0;

public:
    WidgetContainer() {}
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual ~WidgetContainer();
    virtual Rect GetBounds();
    virtual bool Overlaps(WidgetContainer* theOther);
    virtual void AddWidget(Widget* theWidget);
    virtual void RemoveWidget(Widget* theWidget);
    virtual bool HasWidget(Widget* theWidget);
    virtual void ForgetWidget(Widget* theWidget);
    virtual void ClearWidgets(bool deleteThem, bool recursive);
    virtual void FocusWidget(Widget* theWidget);
    virtual bool IsUnder(WidgetContainer* theA, WidgetContainer* theB);
    virtual void DirtyAll();
    virtual void BringToFront(Widget* theWidget);
    virtual void SendToBack(Widget* theWidget);
    virtual void PlaceBehind(Widget* theWidget, Widget* theReference);
    virtual void PlaceInFront(Widget* theWidget, Widget* theReference);
    virtual Point GetScreenPosition();
    virtual void ChildDirtied(WidgetContainer* theChild);
    virtual void Invalidate();
    virtual void ChildDirtiedFull(WidgetContainer* theChild);
    virtual void InvalidateFull();
    virtual void OnAttached(WidgetManager* theManager);
    virtual void OnDetached(WidgetManager* theManager);
    virtual void Update();
    virtual void UpdateTree(TreeBits& theBits);
    virtual void UpdateSmooth(float theFraction);
    virtual void UpdateSmoothTree(TreeBits& theBits, float theFraction);
    virtual void Draw(Graphics* g);
    virtual void DrawTree(TreeBits& theBits, Graphics* g);
    virtual void SystemColorsChangedTree();
    virtual void SystemColorsChanged();

    // The front-most child (or deeper widget) at (theX, theY) in this
    // container's coordinates; the point in its own coordinates goes to
    // theLocalX and theLocalY when given.
    Widget* FindWidgetAt(int theX, int theY, int theBits, int* theLocalX, int* theLocalY);

    // The name the application's sample programs use for Invalidate.
    void MarkDirty() { Invalidate(); }

protected:
    WidgetList::iterator FindEntry(Widget* theWidget);
    // Unlinks an entry, moving every cursor that stands on it.
    void UnlinkEntry(WidgetList::iterator theEntry);
    void InsertFrom(Widget* theWidget, WidgetList::iterator theStart);
    // Runs one of the z-order operations: unlink, insert from the start
    // chosen after the unlink, tell the widget.
    template <class StartOf> void Reorder(Widget* theWidget, StartOf theStartOf);
    void DetachFromManager(Widget* theWidget);
};

// Applies a container's masks to both words of a walk's bits and gives the
// previous words back when the step ends, however it ends.
class AppliedMasks
{
public:
    AppliedMasks(TreeBits& theBits, const FlagMasks& theMasks);
    ~AppliedMasks();
    AppliedMasks(const AppliedMasks&) = delete;
    AppliedMasks& operator=(const AppliedMasks&) = delete;

    int mInForce;

private:
    TreeBits& mBits;
    int mOldOpen;
    int mOldBlocked;
};

} // namespace Vesk
