// The widget manager's input rules: the last-pressed widget, drags, the
// mouse-over widget, keys and focus, the modal stack and mouse remapping.
#include "WidgetTestSupport.h"

#include <windows.h>

using namespace Vesk;
using WidgetTest::Join;
using WidgetTest::Log;
using WidgetTest::Probe;

namespace
{

// A at (0, 0) and B at (60, 0), both 50 x 50, on a 200 x 100 manager.
class Input : public testing::Test
{
protected:
    Input() : mManager(nullptr), mA("A", &mLog, 0, 0, 50, 50), mB("B", &mLog, 60, 0, 50, 50)
    {
        mManager.Resize(Rect(0, 0, 200, 100), Rect(0, 0, 200, 100));
        mManager.AddWidget(&mA);
        mManager.AddWidget(&mB);
        mLog.clear();
    }
    ~Input() override { mManager.ClearWidgets(false, false); }

    std::string Take()
    {
        std::string aText = Join(mLog);
        mLog.clear();
        return aText;
    }

    Log mLog;
    WidgetManager mManager;
    Probe mA;
    Probe mB;
};

} // namespace

TEST_F(Input, SecondButtonGoesToTheFirstPressedWidget)
{
    mManager.MouseMoveEvent(10, 10);
    mManager.MouseDown(10, 10, 1);
    mManager.MouseMoveEvent(70, 10);
    mManager.MouseDown(70, 10, -1);
    // The press moves the mouse first, which lets B be the mouse-over widget.
    EXPECT_EQ(Take(), "A enter\nA move 10,10\nA down 10,10 1\nA drag 70,10\nA leave\nB enter\nB move 10,10\n"
                      "A down 70,10 -1\n");
    EXPECT_EQ(mManager.mDownButtons, 3);

    // Released in either order, both releases reach A.
    mManager.MouseUp(70, 10, 1);
    EXPECT_EQ(mManager.mLastDownWidget, &mA);
    mManager.MouseUp(70, 10, -1);
    EXPECT_EQ(Take(), "A up 70,10 1\nA up 70,10 -1\n");
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    EXPECT_FALSE(mA.mIsDown);
}

TEST_F(Input, DragLeavesAndReentersOnlyThePressedWidget)
{
    mManager.MouseMoveEvent(10, 10);
    mManager.MouseDown(10, 10, 1);
    Take();
    mManager.MouseMoveEvent(70, 10); // over B
    EXPECT_EQ(Take(), "A drag 70,10\nA leave\n");
    EXPECT_EQ(mManager.mOverWidget, nullptr);
    mManager.MouseMoveEvent(20, 20); // back over A
    EXPECT_EQ(Take(), "A drag 20,20\nA enter\n");
    EXPECT_EQ(mManager.mOverWidget, &mA);

    // Released outside every widget, the press still ends.
    mManager.MouseMoveEvent(150, 80);
    mManager.MouseUp(150, 80, 1);
    EXPECT_EQ(Take(), "A drag 150,80\nA leave\nA up 150,80 1\n");
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    EXPECT_EQ(mManager.mDownButtons, 0);
}

TEST_F(Input, PressOnNothingExitAndWheel)
{
    mManager.MouseMoveEvent(150, 80);
    mManager.MouseDown(150, 80, 1);
    EXPECT_EQ(mManager.mLastDownWidget, nullptr);
    mManager.MouseMoveEvent(10, 10); // a drag of nothing: no widget entered
    EXPECT_EQ(Take(), "");
    mManager.MouseUp(10, 10, 1);
    EXPECT_EQ(Take(), "A enter\nA move 10,10\n");
    EXPECT_EQ(mManager.mDownButtons, 0);

    mManager.MouseExit();
    EXPECT_EQ(Take(), "A leave\n");
    EXPECT_EQ(mManager.mOverWidget, nullptr);
    EXPECT_FALSE(mManager.mMouseInWindow);

    // The wheel goes to the focus widget, not to the one under the mouse.
    mManager.MouseMoveEvent(10, 10);
    mManager.FocusWidget(&mB);
    Take();
    mManager.MouseWheel(-2);
    EXPECT_EQ(Take(), "B wheel -2\n");
}

TEST_F(Input, PressGivesFocusOnlyToWidgetsThatTakeIt)
{
    mB.mTakesFocus = true;
    mManager.MouseDown(10, 10, 1);
    mManager.MouseUp(10, 10, 1);
    EXPECT_EQ(mManager.mFocusWidget, nullptr);
    mManager.MouseDown(70, 10, 1);
    EXPECT_EQ(mManager.mFocusWidget, &mB);
    EXPECT_TRUE(mB.mHasFocus);
    mManager.MouseUp(70, 10, 1);

    // A widget that belongs to no manager clears the focus.
    Probe aStranger("S", &mLog);
    mManager.FocusWidget(&aStranger);
    EXPECT_EQ(mManager.mFocusWidget, nullptr);
    EXPECT_FALSE(mB.mHasFocus);
}

TEST_F(Input, KeysAndTheHeldKeyTable)
{
    mManager.FocusWidget(&mA);
    mManager.mCtrlTabWidget = nullptr;
    Take();
    mManager.KeyDown(VK_CONTROL);
    mManager.KeyDown(VK_TAB);
    mManager.KeyChar('\t');
    mManager.KeyUp(VK_TAB);
    mManager.KeyChar('a');
    EXPECT_EQ(Take(), "A keydown 17\nA keydown 9\nA char 97\n");
    mManager.mCtrlTabWidget = &mB;
    mManager.KeyChar('\t');
    EXPECT_EQ(Take(), "B char 9\n");
    mManager.KeyUp(VK_CONTROL);
    mManager.KeyChar('\t');
    EXPECT_EQ(Take(), "A keyup 17\nA char 9\n");

    // Codes outside the table are delivered but never recorded.
    for (int aKey : {255, 256, 1000, -1})
    {
        mManager.KeyDown(aKey);
        mManager.KeyUp(aKey);
    }
    EXPECT_EQ(Take(), "A keydown 255\nA keyup 255\nA keydown 256\nA keyup 256\nA keydown 1000\nA keyup 1000\n"
                      "A keydown -1\nA keyup -1\n");
    for (bool aDown : mManager.mKeyDown)
        EXPECT_FALSE(aDown);
    EXPECT_EQ(mManager.mDefaultBits, 61); // the member after the table
    mManager.KeyDown(254);
    EXPECT_TRUE(mManager.mKeyDown[254]);
    mManager.KeyUp(254);
}

TEST_F(Input, DeactivationReleasesHeldKeysAndKeepsTheFocusWidget)
{
    mManager.FocusWidget(&mA);
    mManager.KeyDown('Q');
    mManager.KeyDown(VK_SHIFT);
    Take();
    mManager.LostFocus();
    EXPECT_EQ(Take(), "A keyup 16\nA keyup 81\nA blur\n");
    EXPECT_FALSE(mManager.mKeyDown['Q']);
    EXPECT_EQ(mManager.mFocusWidget, &mA);
    mManager.LostFocus();
    EXPECT_EQ(Take(), "");
    mManager.GotFocus();
    mManager.GotFocus();
    EXPECT_EQ(Take(), "A focus\n");
}

TEST_F(Input, BaseModalWidgetBlocksWhatLiesBelow)
{
    Probe aDialog("D", &mLog, 20, 20, 40, 40);
    mManager.FocusWidget(&mA);
    mManager.MouseMoveEvent(5, 5);
    mManager.MouseDown(5, 5, 1);
    mManager.AddWidget(&aDialog);
    Take();

    mManager.AddBaseModal(&aDialog);
    EXPECT_EQ(Take(), "A leave\nA up 5,5 1\nA blur\n");
    EXPECT_EQ(mManager.GetWidgetAt(5, 5), nullptr);
    EXPECT_EQ(mManager.GetWidgetAt(30, 30), &aDialog);
    mManager.MouseMoveEvent(6, 6);
    mManager.MouseDown(6, 6, 1);
    mManager.MouseUp(6, 6, 1);
    EXPECT_EQ(Take(), "");

    mManager.RemoveBaseModal(&mB); // not on top: nothing
    EXPECT_EQ(mManager.mBaseModalWidget, &aDialog);
    mManager.RemoveBaseModal(&aDialog);
    EXPECT_EQ(mManager.mBaseModalWidget, nullptr);
    EXPECT_EQ(mManager.mFocusWidget, &mA);
    EXPECT_EQ(mManager.GetWidgetAt(5, 5), &mA);
    EXPECT_EQ(Take(), "A focus\n");
    mManager.RemoveWidget(&aDialog);
}

TEST_F(Input, ModalRecordsOfARemovedDialogUnwindTogether)
{
    Probe aFirst("D", &mLog, 0, 0, 10, 10);
    Probe aSecond("E", &mLog, 0, 0, 10, 10);
    mManager.AddWidget(&aFirst);
    mManager.AddWidget(&aSecond);
    mManager.AddBaseModal(&aFirst);
    mManager.AddBaseModal(&aSecond, FlagMasks(0, WB_TAKES_MOUSE));
    mManager.RemoveWidget(&aFirst);
    ASSERT_EQ(mManager.mModalStack.size(), 2u);
    EXPECT_EQ(mManager.mModalStack.front().mPrevBaseModal, nullptr);

    mManager.RemoveBaseModal(&aSecond);
    EXPECT_TRUE(mManager.mModalStack.empty());
    EXPECT_EQ(mManager.mBaseModalWidget, nullptr);
    EXPECT_EQ(mManager.mBelowModalMasks.mRemoveMask, 0);
    mManager.RemoveWidget(&aSecond);
}

TEST_F(Input, NestedModalDialogsRestoreTheEarlierOne)
{
    Probe aFirst("D", &mLog, 0, 0, 10, 10);
    Probe aSecond("E", &mLog, 0, 0, 10, 10);
    aFirst.mTakesFocus = true;
    mManager.AddWidget(&aFirst);
    mManager.AddBaseModal(&aFirst);
    mManager.FocusWidget(&aFirst);
    mManager.AddWidget(&aSecond);
    mManager.AddBaseModal(&aSecond);
    EXPECT_EQ(mManager.mFocusWidget, nullptr); // the first dialog is below the second
    mManager.RemoveBaseModal(&aSecond);
    EXPECT_EQ(mManager.mBaseModalWidget, &aFirst);
    EXPECT_EQ(mManager.mFocusWidget, &aFirst);
    EXPECT_EQ(mManager.mModalStack.size(), 1u);
    mManager.RemoveBaseModal(&aFirst);
    mManager.RemoveWidget(&aSecond);
    mManager.RemoveWidget(&aFirst);
}

TEST(WidgetManagerMouse, RemapFromWindowToScreenRectangle)
{
    struct Case
    {
        Rect mDest, mSource;
        int mX, mY, mOutX, mOutY;
    };
    const Case kCases[] = {
        {Rect(10, 20, 400, 300), Rect(5, 7, 800, 600), 5, 7, 10, 20},    // origin to origin
        {Rect(10, 20, 400, 300), Rect(0, 0, 800, 600), 800, 600, 410, 320}, // halves every offset
        {Rect(10, 20, 400, 300), Rect(0, 0, 800, 600), 3, 3, 11, 21},     // truncates
        {Rect(0, 0, 640, 480), Rect(0, 0, 640, 480), -4, 500, -4, 500},    // outside still maps
        {Rect(0, 0, 640, 480), Rect(0, 0, 0, 0), 12, 34, 12, 34},          // no source yet
    };
    for (const Case& aCase : kCases)
    {
        WidgetManager aManager(nullptr);
        aManager.Resize(aCase.mDest, aCase.mSource);
        int x = aCase.mX, y = aCase.mY;
        aManager.RemapMouse(x, y);
        EXPECT_EQ(x, aCase.mOutX) << aCase.mX << "," << aCase.mY;
        EXPECT_EQ(y, aCase.mOutY) << aCase.mX << "," << aCase.mY;
    }
    WidgetManager aManager(nullptr);
    aManager.Resize(Rect(10, 20, 400, 300), Rect(0, 0, 800, 600));
    EXPECT_EQ(aManager.mWidth, 420);
    EXPECT_EQ(aManager.mHeight, 340);
}

TEST(WidgetManagerMouse, HandCursorFollowsTheMouseOver)
{
    VeskAppBase& anApp = WidgetTest::App();
    WidgetManager aManager(&anApp);
    Widget aLink;
    aLink.Resize(0, 0, 10, 10);
    aLink.mHandCursor = true;
    aManager.AddWidget(&aLink);
    anApp.SetCursorKind(CURSOR_ARROW);
    aManager.MouseMoveEvent(5, 5);
    EXPECT_EQ(anApp.mCursorKind, CURSOR_HAND_CUSTOM);
    EXPECT_TRUE(aLink.mIsOver);
    aManager.MouseMoveEvent(50, 5);
    EXPECT_EQ(anApp.mCursorKind, CURSOR_ARROW);
    EXPECT_FALSE(aLink.mIsOver);
    aManager.RemoveWidget(&aLink);
}

TEST(WidgetManagerMouse, ReleaseMouseButtonsEndsEveryHeldPress)
{
    Log aLog;
    WidgetManager aManager(nullptr);
    Probe aWidget("W", &aLog, 10, 10, 20, 20);
    aManager.AddWidget(&aWidget);
    aManager.MouseDown(12, 13, 3);
    aManager.MouseDown(12, 13, 1);
    aLog.clear();
    aManager.ReleaseMouseButtons();
    EXPECT_EQ(Join(aLog), "W up 2,3 1\nW up 2,3 3\n");
    EXPECT_EQ(aManager.mDownButtons, 0);
    EXPECT_EQ(aManager.mLastDownWidget, nullptr);
    aManager.RemoveWidget(&aWidget);
}

// The manager's translation of the signed click count the application makes
// of a button message (1 left, 2 left double, -1 right, -2 right double, 3
// middle; releases 1, -1, 3) into the widget's button number (0 left, 1
// right, 2 middle) with its click count, and the held-button bit.
TEST(WidgetManagerMouse, ClickCountsBecomeButtonsAndCounts)
{
    struct Buttons : Widget
    {
        std::vector<std::string> mCalls;
        void MouseDownButton(int, int, int theButton, int theCount) override
        {
            mCalls.push_back("down " + std::to_string(theButton) + " " + std::to_string(theCount));
        }
        void MouseUpButton(int, int, int theButton, int theCount) override
        {
            mCalls.push_back("up " + std::to_string(theButton) + " " + std::to_string(theCount));
        }
        std::string Take()
        {
            std::string text;
            for (const std::string& call : mCalls)
                text += (text.empty() ? "" : ", ") + call;
            mCalls.clear();
            return text;
        }
    };
    const struct Case
    {
        const char* mWhat;
        int mPress, mRelease;
        const char* mDown;
        int mBit;
        const char* mUp;
    } kCases[] = {
        {"left", 1, 1, "down 0 1", 1, "up 0 1"},
        {"left double", 2, 1, "down 0 2", 1, "up 0 1"},
        {"right", -1, -1, "down 1 1", 2, "up 1 1"},
        {"right double", -2, -1, "down 1 2", 2, "up 1 1"},
        {"middle", 3, 3, "down 2 1", 4, "up 2 1"},
    };
    WidgetManager aManager(nullptr);
    Buttons aWidget;
    aWidget.Resize(10, 10, 20, 20);
    aManager.AddWidget(&aWidget);
    for (const Case& c : kCases)
    {
        aManager.MouseDown(12, 13, c.mPress);
        EXPECT_EQ(aWidget.Take(), c.mDown) << c.mWhat;
        EXPECT_EQ(aManager.mDownButtons, c.mBit) << c.mWhat;
        EXPECT_EQ(aManager.mLastDownWidget, &aWidget) << c.mWhat;
        aManager.MouseUp(12, 13, c.mRelease);
        EXPECT_EQ(aWidget.Take(), c.mUp) << c.mWhat;
        EXPECT_EQ(aManager.mDownButtons, 0) << c.mWhat;
        EXPECT_EQ(aManager.mLastDownWidget, nullptr) << c.mWhat;
    }

    // A left double press while the middle button is held: each release
    // ends its own button.
    aManager.MouseDown(12, 13, 3);
    aManager.MouseDown(12, 13, 2);
    EXPECT_EQ(aManager.mDownButtons, 5);
    aManager.MouseUp(12, 13, 1);
    EXPECT_EQ(aManager.mDownButtons, 4);
    aManager.MouseUp(12, 13, 3);
    EXPECT_EQ(aWidget.Take(), "down 2 1, down 0 2, up 0 1, up 2 1");
    EXPECT_EQ(aManager.mDownButtons, 0);
    aManager.RemoveWidget(&aWidget);
}
