// The widget tree: z-order, attaching and detaching, the walks and the
// dirty marking that spreads over overlapping widgets.
#include "WidgetTestSupport.h"

#include <functional>
#include <memory>

#include "framework/graphics/MemoryImage.h"

using namespace Vesk;
using WidgetTest::Log;
using WidgetTest::Order;
using WidgetTest::Probe;

namespace
{

class Tree : public testing::Test
{
protected:
    Tree() : mManager(nullptr)
    {
        mManager.Resize(Rect(0, 0, 200, 100), Rect(0, 0, 200, 100));
    }

    Probe* Make(const std::string& theName, int x = 0, int y = 0, int w = 10, int h = 10)
    {
        mOwned.emplace_back(new Probe(theName, &mLog, x, y, w, h));
        return mOwned.back().get();
    }

    // Draws once so that every flag starts clear.
    void Settle()
    {
        MemoryImage aScreen;
        aScreen.CreateEmpty(200, 100);
        mManager.mScreenImage = &aScreen;
        mManager.DrawScreen();
        mManager.mScreenImage = nullptr;
    }

    std::string Dirty()
    {
        std::string aText;
        for (Widget* aChild : mManager.mChildren)
            if (aChild->mDirty)
                aText += static_cast<Probe*>(aChild)->mName;
        return aText;
    }

    Log mLog;
    // Declared before the manager: the probes outlive it.
    std::vector<std::unique_ptr<Probe>> mOwned;
    WidgetManager mManager;
};

} // namespace

TEST_F(Tree, ZOrderOperations)
{
    struct Case
    {
        const char* mWhat;
        int mOrders[3]; // stack orders of A, B, C, added in that order
        std::function<void(WidgetContainer&, Widget*, Widget*, Widget*)> mStep;
        const char* mExpected;
    };
    const Case kCases[] = {
        {"equal orders keep insertion order", {0, 0, 0}, [](WidgetContainer&, Widget*, Widget*, Widget*) {}, "ABC"},
        {"send to back", {0, 0, 0}, [](WidgetContainer& t, Widget*, Widget*, Widget* c) { t.SendToBack(c); }, "CAB"},
        {"send to back then bring to front", {0, 0, 0},
         [](WidgetContainer& t, Widget*, Widget*, Widget* c) {
             t.SendToBack(c);
             t.BringToFront(c);
         },
         "ABC"},
        {"lower order added later goes behind", {10, 5, 10}, [](WidgetContainer&, Widget*, Widget*, Widget*) {},
         "BAC"},
        {"bring to front stays behind higher orders", {10, 5, 10},
         [](WidgetContainer& t, Widget*, Widget* b, Widget*) { t.BringToFront(b); }, "BAC"},
        {"higher order stays in front of send to back", {0, 0, 7},
         [](WidgetContainer& t, Widget*, Widget*, Widget* c) { t.SendToBack(c); }, "ABC"},
        {"place behind an equal", {0, 0, 0},
         [](WidgetContainer& t, Widget* a, Widget*, Widget* c) { t.PlaceBehind(c, a); }, "CAB"},
        {"place in front of an equal", {0, 0, 0},
         [](WidgetContainer& t, Widget* a, Widget* b, Widget*) { t.PlaceInFront(a, b); }, "BAC"},
        {"place in front of the last", {0, 0, 0},
         [](WidgetContainer& t, Widget* a, Widget*, Widget* c) { t.PlaceInFront(a, c); }, "BCA"},
        {"place in front of a stranger acts as bring to front", {0, 0, 0},
         [](WidgetContainer& t, Widget* a, Widget*, Widget*) {
             Widget aStranger;
             t.PlaceInFront(a, &aStranger);
         },
         "BCA"},
        {"place behind a higher order stays sorted", {0, 0, 9},
         [](WidgetContainer& t, Widget* a, Widget*, Widget* c) { t.PlaceBehind(a, c); }, "BAC"},
        {"adding twice keeps one entry", {0, 0, 0},
         [](WidgetContainer& t, Widget* a, Widget*, Widget*) { t.AddWidget(a); }, "ABC"},
        {"removing a stranger changes nothing", {0, 0, 0},
         [](WidgetContainer& t, Widget*, Widget*, Widget*) {
             Widget aStranger;
             t.RemoveWidget(&aStranger);
         },
         "ABC"},
        {"z-order of a stranger changes nothing", {0, 0, 0},
         [](WidgetContainer& t, Widget*, Widget*, Widget*) {
             Widget aStranger;
             t.BringToFront(&aStranger);
             t.SendToBack(&aStranger);
         },
         "ABC"},
    };
    for (const Case& aCase : kCases)
    {
        WidgetContainer aContainer;
        Probe a("A", nullptr), b("B", nullptr), c("C", nullptr);
        a.mStackOrder = aCase.mOrders[0];
        b.mStackOrder = aCase.mOrders[1];
        c.mStackOrder = aCase.mOrders[2];
        aContainer.AddWidget(&a);
        aContainer.AddWidget(&b);
        aContainer.AddWidget(&c);
        aCase.mStep(aContainer, &a, &b, &c);
        EXPECT_EQ(Order(aContainer), aCase.mExpected) << aCase.mWhat;
        aContainer.ClearWidgets(false, false);
    }
}

TEST_F(Tree, AttachingReachesTheWholeSubtreeAndRemovingDetachesIt)
{
    Probe* aParent = Make("P", 10, 10, 50, 50);
    Probe* aChild = Make("C", 5, 5, 10, 10);
    Probe* aGrandChild = Make("G", 1, 1, 2, 2);
    aParent->AddWidget(aChild);
    aChild->AddWidget(aGrandChild);
    EXPECT_EQ(aGrandChild->mManager, nullptr);

    mManager.AddWidget(aParent);
    EXPECT_EQ(aChild->mManager, &mManager);
    EXPECT_EQ(aGrandChild->mManager, &mManager);
    EXPECT_EQ(aGrandChild->GetScreenPosition(), Point(16, 16));

    mManager.FocusWidget(aGrandChild);
    ASSERT_EQ(mManager.mFocusWidget, aGrandChild);
    mManager.RemoveWidget(aParent);
    EXPECT_EQ(aParent->mParent, nullptr);
    EXPECT_EQ(aChild->mParent, aParent); // the subtree stays together
    EXPECT_EQ(aGrandChild->mManager, nullptr);
    EXPECT_EQ(mManager.mFocusWidget, nullptr);
    EXPECT_FALSE(aGrandChild->mHasFocus);
}

TEST_F(Tree, ClearWidgetsDeletesRecursively)
{
    int aDeleted = 0;
    struct Counted : Widget
    {
        int* mCount;
        explicit Counted(int* theCount) : mCount(theCount) {}
        ~Counted() override { ++*mCount; }
    };
    Counted* aTop = new Counted(&aDeleted);
    aTop->AddWidget(new Counted(&aDeleted));
    aTop->AddWidget(new Counted(&aDeleted));
    mManager.AddWidget(aTop);
    mManager.AddWidget(new Counted(&aDeleted));
    mManager.ClearWidgets(true, true);
    EXPECT_EQ(aDeleted, 4);
    EXPECT_TRUE(mManager.mChildren.empty());
}

TEST_F(Tree, IsUnderFollowsTheDepthFirstZOrder)
{
    Probe* a = Make("A");
    Probe* a1 = Make("a");
    Probe* b = Make("B");
    a->AddWidget(a1);
    mManager.AddWidget(a);
    mManager.AddWidget(b);
    Probe* aStranger = Make("S");
    Probe* anotherStranger = Make("T");
    EXPECT_TRUE(mManager.IsUnder(a, b));
    EXPECT_TRUE(mManager.IsUnder(a1, b));
    EXPECT_TRUE(mManager.IsUnder(a, a1));
    EXPECT_FALSE(mManager.IsUnder(b, a1));
    EXPECT_TRUE(mManager.IsUnder(a, a));
    EXPECT_TRUE(mManager.IsUnder(a, aStranger));
    EXPECT_FALSE(mManager.IsUnder(aStranger, anotherStranger));
}

// Each case changes the tree from inside an Update; every widget still in
// the tree updates exactly once and none updates twice.
TEST_F(Tree, ChangesDuringTheUpdateWalk)
{
    struct Case
    {
        const char* mWhat;
        std::function<void(WidgetManager&, std::vector<Probe*>&)> mDuringB;
        const char* mUpdated;
    };
    const Case kCases[] = {
        {"B removes itself", [](WidgetManager& m, std::vector<Probe*>& w) { m.RemoveWidget(w[1]); }, "ABCD"},
        {"B removes the next", [](WidgetManager& m, std::vector<Probe*>& w) { m.RemoveWidget(w[2]); }, "ABD"},
        {"B removes the one before", [](WidgetManager& m, std::vector<Probe*>& w) { m.RemoveWidget(w[0]); },
         "ABCD"},
        {"B deletes the next", [](WidgetManager&, std::vector<Probe*>& w) { delete w[2]; w[2] = nullptr; }, "ABD"},
        {"B brings itself to front", [](WidgetManager& m, std::vector<Probe*>& w) { m.BringToFront(w[1]); },
         "ABCD"},
        {"B sends the last to back", [](WidgetManager& m, std::vector<Probe*>& w) { m.SendToBack(w[3]); },
         "ABC"},
        {"B brings the first to front", [](WidgetManager& m, std::vector<Probe*>& w) { m.BringToFront(w[0]); },
         "ABCD"},
        {"B clears the manager", [](WidgetManager& m, std::vector<Probe*>&) { m.ClearWidgets(false, false); },
         "AB"},
    };
    for (const Case& aCase : kCases)
    {
        WidgetManager aManager(nullptr);
        std::string aUpdated;
        struct Step : Probe
        {
            std::string* mUpdated;
            std::function<void()> mAction;
            Step(const std::string& theName, std::string* theUpdated) : Probe(theName, nullptr), mUpdated(theUpdated)
            {
            }
            void Update() override
            {
                Probe::Update();
                *mUpdated += mName;
                if (mAction)
                    mAction();
            }
        };
        std::vector<Probe*> aWidgets;
        for (const char* aName : {"A", "B", "C", "D"})
        {
            aWidgets.push_back(new Step(aName, &aUpdated));
            aManager.AddWidget(aWidgets.back());
        }
        static_cast<Step*>(aWidgets[1])->mAction = [&] { aCase.mDuringB(aManager, aWidgets); };
        aManager.UpdateFrame();
        EXPECT_EQ(aUpdated, aCase.mUpdated) << aCase.mWhat;
        for (Probe* aWidget : aWidgets)
        {
            if (!aWidget)
                continue;
            EXPECT_LE(aWidget->mUpdates, 1) << aCase.mWhat << ": " << aWidget->mName;
            static_cast<Step*>(aWidget)->mAction = nullptr;
        }
        aManager.ClearWidgets(false, false);
        for (Probe* aWidget : aWidgets)
            delete aWidget;
    }
}

TEST_F(Tree, RemovalAndDeferredDeletionDuringTheWalks)
{
    // A widget that removes itself from its Update and from its Draw and
    // queues its deletion for after the walk, as widgets must.
    struct SelfRemoving : Probe
    {
        bool mOnDraw;
        SelfRemoving(const std::string& theName, Log* theLog, bool onDraw)
            : Probe(theName, theLog, 0, 0, 50, 50), mOnDraw(onDraw)
        {
        }
        void Leave()
        {
            Note("leaves");
            mParent->RemoveWidget(this);
            WidgetTest::App().DeleteWidgetLater(this);
        }
        void Update() override
        {
            Probe::Update();
            if (!mOnDraw)
                Leave();
        }
        void Draw(Graphics* g) override
        {
            Probe::Draw(g);
            Note("draws");
            if (mOnDraw)
                Leave();
        }
    };
    Probe* aParent = Make("P", 0, 0, 100, 100);
    Probe* aLast = Make("L", 0, 0, 100, 100);
    aParent->AddWidget(new SelfRemoving("U", &mLog, false));
    aParent->AddWidget(new SelfRemoving("D", &mLog, true));
    aParent->AddWidget(aLast);
    mManager.AddWidget(aParent);

    mManager.UpdateFrame();
    EXPECT_EQ(Order(*aParent), "DL");
    EXPECT_EQ(aLast->mUpdates, 1);
    Settle();
    EXPECT_EQ(Order(*aParent), "L");
    EXPECT_EQ(aLast->mDraws, 1);
    EXPECT_EQ(WidgetTest::Join(mLog), "U leaves\nD draws\nD leaves\n");
    WidgetTest::App().DeletePendingWidgets();
}

TEST_F(Tree, DeletingAWidgetStillInATreeRemovesItFirst)
{
    Probe* aParent = Make("P", 0, 0, 100, 100);
    Probe* aChild = new Probe("C", &mLog, 0, 0, 10, 10);
    aParent->AddWidget(aChild);
    mManager.AddWidget(aParent);
    mManager.MouseMoveEvent(5, 5);
    mManager.MouseDown(5, 5, 1);
    ASSERT_EQ(mManager.mLastDownWidget, aChild);
    delete aChild;
    EXPECT_TRUE(aParent->mChildren.empty());
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    EXPECT_EQ(mManager.mOverWidget, nullptr);
    mManager.MouseUp(5, 5, 1);
    mManager.UpdateFrame();
}

TEST_F(Tree, MasksAndTheBaseModalSwitchInTheWalks)
{
    // Four top-level widgets; M is the base-modal widget.
    Probe* a = Make("A", 0, 0, 10, 10);
    Probe* m = Make("M", 0, 0, 10, 10);
    Probe* b = Make("B", 0, 0, 10, 10);
    Probe* aChild = Make("c", 0, 0, 5, 5);
    a->AddWidget(aChild);
    for (Probe* aWidget : {a, m, b})
        mManager.AddWidget(aWidget);
    mManager.AddBaseModal(m, FlagMasks(0, WB_UPDATES | WB_DRAWS));

    mManager.UpdateFrame();
    mManager.DirtyAll();
    Settle();
    EXPECT_EQ(a->mUpdates + aChild->mUpdates, 0); // below the modal widget
    EXPECT_EQ(a->mDraws + aChild->mDraws, 0);
    EXPECT_EQ(m->mUpdates, 1);
    EXPECT_EQ(b->mUpdates, 1);
    EXPECT_EQ(m->mDraws, 1);
    EXPECT_EQ(b->mDraws, 1);

    // A container's own masks reach everything below it; a redraw-each
    // update bit keeps it dirty.
    mManager.RemoveBaseModal(m);
    a->mBitMasks = FlagMasks(WB_REDRAW_EACH_UPDATE, WB_UPDATES);
    mManager.UpdateFrame();
    EXPECT_EQ(a->mUpdates + aChild->mUpdates, 0);
    EXPECT_TRUE(a->mDirty);
    EXPECT_TRUE(aChild->mDirty);
    EXPECT_EQ(m->mUpdates, 2);
}

TEST_F(Tree, DirtySpreadsToOverlappingWidgets)
{
    // Back to front: F (far away), O (opaque, covers T's area), U (overlaps
    // T partly), T on top.
    Probe* f = Make("F", 150, 50, 20, 20);
    Probe* o = Make("O", 0, 0, 100, 100);
    Probe* u = Make("U", 30, 30, 20, 20);
    Probe* t = Make("T", 40, 40, 20, 20);
    Probe* z = Make("Z", 0, 0, 120, 100); // behind O, fully covered by it
    for (Probe* aWidget : {z, f, o, u, t})
        mManager.AddWidget(aWidget);

    struct Case
    {
        const char* mWhat;
        std::function<void()> mChange;
        const char* mDirty;
    };
    const Case kCases[] = {
        {"an opaque widget marks itself and what lies above it", [&] { u->Invalidate(); }, "UT"},
        {"the top widget marks only itself", [&] { t->Invalidate(); }, "T"},
        {"a translucent widget marks down to the opaque cover",
         [&] {
             t->mTranslucent = true;
             t->Invalidate();
         },
         "OUT"},
        {"a cover with gaps does not stop the walk",
         [&] {
             t->mTranslucent = true;
             o->mHasGaps = true;
             t->Invalidate();
         },
         "ZOUT"},
        {"hiding repaints what lay beneath", [&] { u->SetVisible(false); }, "OUT"},
        {"showing an opaque widget repaints only itself and above",
         [&] {
             u->mVisible = false;
             Settle();
             u->SetVisible(true);
         },
         "UT"},
        {"resizing to the same rectangle marks nothing", [&] { u->Resize(30, 30, 20, 20); }, ""},
        {"moving repaints the old area from below", [&] { u->Move(31, 30); }, "OUT"},
        {"invisible widgets are passed over",
         [&] {
             t->mVisible = false;
             u->Invalidate();
         },
         "U"},
    };
    for (const Case& aCase : kCases)
    {
        for (Probe* aWidget : {z, f, o, u, t})
        {
            aWidget->mVisible = true;
            aWidget->mTranslucent = false;
            aWidget->mHasGaps = false;
        }
        u->Resize(30, 30, 20, 20);
        Settle();
        ASSERT_EQ(Dirty(), "");
        aCase.mChange();
        EXPECT_EQ(Dirty(), aCase.mDirty) << aCase.mWhat;
    }
}

TEST_F(Tree, HitTest)
{
    Probe* aBack = Make("B", 0, 0, 100, 100);
    Probe* aFront = Make("F", 20, 20, 40, 40);
    Probe* aChild = Make("C", 5, 5, 10, 10);
    aFront->AddWidget(aChild);
    mManager.AddWidget(aBack);
    mManager.AddWidget(aFront);

    struct Case
    {
        const char* mWhat;
        std::function<void()> mSetUp;
        int mX, mY;
        const char* mFound;
        int mLocalX, mLocalY;
    };
    struct Refusing : Probe
    {
        using Probe::Probe;
        bool HitsPoint(int, int) override { return false; }
    };
    const Case kCases[] = {
        {"front-most widget", [] {}, 50, 50, "F", 30, 30},
        {"a child, in its own coordinates", [] {}, 27, 28, "C", 2, 3},
        {"behind the front widget", [] {}, 10, 10, "B", 10, 10},
        {"outside everything", [] {}, 150, 10, "", 0, 0},
        {"insets shrink the sensitive area", [&] { aFront->mInsets = Margins(5, 0, 0, 0); }, 22, 40, "B", 22, 40},
        {"a mouse-invisible widget still lets its children be found",
         [&] { aFront->mMouseVisible = false; }, 27, 28, "C", 2, 3},
        {"a mouse-invisible widget itself is passed over", [&] { aFront->mMouseVisible = false; }, 40, 40, "B", 40,
         40},
        {"an invisible widget and its children are passed over", [&] { aFront->mVisible = false; }, 27, 28, "B",
         27, 28},
        {"a container that does not take the mouse",
         [&] { aFront->mBitMasks = FlagMasks(0, WB_TAKES_MOUSE); }, 27, 28, "B", 27, 28},
        {"a disabled widget hides what lies behind it", [&] { aFront->mDisabled = true; }, 40, 40, "", 0, 0},
    };
    for (const Case& aCase : kCases)
    {
        aFront->mInsets = Margins();
        aFront->mMouseVisible = aFront->mVisible = true;
        aFront->mDisabled = false;
        aFront->mBitMasks = FlagMasks();
        aCase.mSetUp();
        int aLocalX = 0, aLocalY = 0;
        Widget* aFound = mManager.GetWidgetAt(aCase.mX, aCase.mY, &aLocalX, &aLocalY);
        EXPECT_EQ(aFound ? static_cast<Probe*>(aFound)->mName : "", aCase.mFound) << aCase.mWhat;
        if (aFound)
        {
            EXPECT_EQ(aLocalX, aCase.mLocalX) << aCase.mWhat;
            EXPECT_EQ(aLocalY, aCase.mLocalY) << aCase.mWhat;
        }
    }

    // HitsPoint refusing the point lets the widget behind have it.
    aFront->mDisabled = false;
    Refusing aRound("R", &mLog, 0, 0, 100, 100);
    mManager.AddWidget(&aRound);
    Widget* aFound = mManager.GetWidgetAt(50, 50);
    EXPECT_EQ(aFound, aFront);
    mManager.RemoveWidget(&aRound);
}

TEST_F(Tree, DrawWalkTranslatesAndClipsEachChild)
{
    struct Filler : Probe
    {
        Color mColor;
        Filler(const std::string& theName, Color theColor, int x, int y, int w, int h)
            : Probe(theName, nullptr, x, y, w, h), mColor(theColor)
        {
        }
        void Draw(Graphics* g) override
        {
            Probe::Draw(g);
            g->SetColor(mColor);
            g->FillRectangle(-50, -50, 500, 500); // clipped to the widget
        }
    };
    Filler aParent("P", Color(255, 0, 0), 10, 10, 40, 30);
    Filler aChild("C", Color(0, 0, 255), 5, 5, 10, 10);
    aParent.AddWidget(&aChild);
    mManager.AddWidget(&aParent);
    // the screen picture lies at (4, 2) in manager coordinates
    mManager.Resize(Rect(4, 2, 60, 50), Rect(0, 0, 60, 50));

    MemoryImage aScreen;
    aScreen.CreateEmpty(60, 50);
    mManager.mScreenImage = &aScreen;
    EXPECT_TRUE(mManager.DrawScreen());
    EXPECT_FALSE(mManager.DrawScreen()); // nothing dirty any more
    mManager.mScreenImage = nullptr;

    uint32_t* aPixels = aScreen.GetPixels();
    auto At = [&](int x, int y) { return aPixels[y * 60 + x] & 0xFFFFFF; };
    EXPECT_EQ(At(5, 7), 0u);               // left of the parent
    EXPECT_EQ(At(6, 8), 0xFF0000u);        // the parent's corner
    EXPECT_EQ(At(11, 13), 0x0000FFu);      // the child's corner
    EXPECT_EQ(At(20, 22), 0x0000FFu);      // the child's far corner
    EXPECT_EQ(At(21, 23), 0xFF0000u);      // the parent around it
    EXPECT_EQ(At(45, 37), 0xFF0000u);      // the parent's far corner
    EXPECT_EQ(At(46, 38), 0u);
    mManager.RemoveWidget(&aParent);
}

TEST_F(Tree, OverlaysDrawInPriorityOrderAroundHigherPriorityContainers)
{
    struct Overlaid : Probe
    {
        using Probe::Probe;
        std::vector<std::pair<Widget*, int>> mQueue;
        void Draw(Graphics* g) override
        {
            Probe::Draw(g);
            Note("draw");
            for (const auto& anEntry : mQueue)
                mManager->DeferOverlay(anEntry.first, anEntry.second);
        }
        void DrawOverlayLayer(Graphics*) override { Note("overlay"); }
    };
    Overlaid aBack("A", &mLog, 0, 0, 50, 50);
    Overlaid aFirst("X", &mLog, 0, 0, 5, 5);
    Overlaid aSecond("Y", &mLog, 0, 0, 5, 5);
    Overlaid aFront("B", &mLog, 60, 0, 50, 50);
    aFront.mDrawPriority = 3;
    aBack.mQueue = {{&aFirst, 5}, {&aSecond, 2}};
    mManager.AddWidget(&aBack);
    mManager.AddWidget(&aFront);
    mLog.clear();
    Settle();
    EXPECT_EQ(WidgetTest::Join(mLog), "A draw\nY overlay\nB draw\nX overlay\n");
    EXPECT_TRUE(mManager.mDeferredOverlays.empty());
    EXPECT_EQ(mManager.mLowestOverlayPriority, (int)NO_OVERLAY_PRIORITY);
    mManager.ClearWidgets(false, false);
}

TEST_F(Tree, SmoothUpdatesAndThePopup)
{
    struct Smooth : Probe
    {
        using Probe::Probe;
        void UpdateSmooth(float theFraction) override { Note("smooth " + std::to_string((int)(theFraction * 4))); }
    };
    Smooth aWidget("S", &mLog, 0, 0, 20, 20);
    Probe* aPopup = Make("P", 50, 50, 20, 20);
    mManager.AddWidget(&aWidget);
    mManager.AddWidget(aPopup);
    mLog.clear();
    mManager.UpdateFrameSmooth(0.5f);
    EXPECT_EQ(WidgetTest::Join(mLog), "S smooth 2\n");

    // A press inside the pop-up keeps it; one outside removes it.
    mManager.mPopupWidget = aPopup;
    mManager.MouseDown(55, 55, 1);
    mManager.MouseUp(55, 55, 1);
    EXPECT_TRUE(mManager.HasWidget(aPopup));
    mManager.MouseDown(5, 5, 1);
    mManager.MouseUp(5, 5, 1);
    EXPECT_FALSE(mManager.HasWidget(aPopup));
    EXPECT_EQ(mManager.mPopupWidget, nullptr);
    mManager.RemoveWidget(&aWidget);
}
