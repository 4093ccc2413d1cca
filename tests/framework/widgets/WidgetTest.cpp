// One widget: colours, geometry, disabling, Tab links, the mouse-count
// mapping and the text and digit-strip helpers.
#include "WidgetTestSupport.h"

#include <windows.h>

#include "framework/graphics/MemoryImage.h"

using namespace Vesk;
using WidgetTest::CellFont;
using WidgetTest::Log;
using WidgetTest::Probe;

TEST(WidgetColors, TableGrowsOnlyWhenSet)
{
    Widget aWidget;
    EXPECT_EQ(aWidget.GetColor(3).ToInt(), Color(0, 0, 0, 255).ToInt());
    EXPECT_EQ(aWidget.GetColorOr(3, Color(1, 2, 3)).ToInt(), Color(1, 2, 3).ToInt());
    EXPECT_TRUE(aWidget.mColors.empty());

    aWidget.SetColor(5, Color(10, 20, 30, 40));
    ASSERT_EQ(aWidget.mColors.size(), 6u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(aWidget.mColors[i].ToInt(), Color(0, 0, 0, 255).ToInt()) << i;
    EXPECT_EQ(aWidget.GetColor(5).ToInt(), Color(10, 20, 30, 40).ToInt());

    const int kTriples[2][3] = {{1, 2, 3}, {4, 5, 6}};
    aWidget.SetColorsRGB(kTriples, 2);
    ASSERT_EQ(aWidget.mColors.size(), 2u);
    EXPECT_EQ(aWidget.GetColor(1).ToInt(), Color(4, 5, 6, 255).ToInt());
    const int kQuads[1][4] = {{7, 8, 9, 10}};
    aWidget.SetColorsRGBA(kQuads, 1);
    ASSERT_EQ(aWidget.mColors.size(), 1u);
    EXPECT_EQ(aWidget.GetColor(0).ToInt(), Color(7, 8, 9, 10).ToInt());
}

TEST(WidgetMouse, SignedCountsMapToButtons)
{
    struct Buttons : Widget
    {
        std::vector<std::string> mCalls;
        void MouseDownButton(int, int, int theButton, int theCount) override
        {
            mCalls.push_back("down " + std::to_string(theButton) + " " + std::to_string(theCount));
        }
        void MouseUpPlain(int, int) override { mCalls.push_back("plain"); }
        void MouseUpButton(int, int, int theButton, int theCount) override
        {
            mCalls.push_back("up " + std::to_string(theButton) + " " + std::to_string(theCount));
        }
    };
    struct Case
    {
        int mCount;
        const char* mDown;
        const char* mUp;
    };
    const Case kCases[] = {
        {1, "down 0 1", "up 0 1"},  {2, "down 0 2", "up 0 2"}, {-1, "down 1 1", "up 1 1"},
        {-2, "down 1 2", "up 1 2"}, {3, "down 2 1", "up 2 1"},
    };
    for (const Case& aCase : kCases)
    {
        Buttons aWidget;
        aWidget.MouseDown(1, 2, aCase.mCount);
        aWidget.MouseUp(1, 2, aCase.mCount);
        ASSERT_EQ(aWidget.mCalls.size(), 3u) << aCase.mCount;
        EXPECT_EQ(aWidget.mCalls[0], aCase.mDown) << aCase.mCount;
        EXPECT_EQ(aWidget.mCalls[1], "plain") << aCase.mCount;
        EXPECT_EQ(aWidget.mCalls[2], aCase.mUp) << aCase.mCount;
    }
}

TEST(WidgetState, DisablingAndEnablingUnderTheMouse)
{
    Log aLog;
    WidgetManager aManager(nullptr);
    Probe aWidget("W", &aLog, 10, 10, 20, 20);
    aManager.AddWidget(&aWidget);
    aManager.FocusWidget(&aWidget);
    aManager.MouseMoveEvent(15, 15);
    aManager.MouseDown(15, 15, 1);
    aManager.MouseDown(15, 15, -1);
    aLog.clear();

    aWidget.SetDisabled(true);
    EXPECT_EQ(WidgetTest::Join(aLog), "W leave\nW up 5,5 1\nW up 5,5 -1\nW blur\n");
    EXPECT_EQ(aManager.mFocusWidget, nullptr);
    EXPECT_EQ(aManager.mLastDownWidget, nullptr);
    EXPECT_EQ(aManager.mDownButtons, 0);
    EXPECT_FALSE(aWidget.mIsDown);

    aLog.clear();
    aWidget.SetDisabled(false); // the mouse has not moved
    EXPECT_EQ(aManager.mOverWidget, &aWidget);
    EXPECT_EQ(WidgetTest::Join(aLog), "W enter\nW move 5,5\n");
    aManager.RemoveWidget(&aWidget);
}

TEST(WidgetState, EnablingANestedWidgetUnderTheMouse)
{
    WidgetManager aManager(nullptr);
    Widget aParent;
    aParent.Resize(100, 100, 50, 50);
    Widget aChild;
    aChild.Resize(10, 10, 10, 10);
    aChild.mDisabled = true;
    aParent.AddWidget(&aChild);
    aManager.AddWidget(&aParent);
    aManager.MouseMoveEvent(115, 115);
    ASSERT_EQ(aManager.mOverWidget, nullptr); // a disabled widget takes the point from its parent
    aChild.SetDisabled(false);
    EXPECT_EQ(aManager.mOverWidget, &aChild);
    aManager.RemoveWidget(&aParent);
}

TEST(WidgetKeys, TabAndShiftTabFollowTheLinks)
{
    Log aLog;
    WidgetManager aManager(nullptr);
    Probe a("A", &aLog), b("B", &aLog), c("C", &aLog);
    for (Probe* aWidget : {&a, &b, &c})
        aManager.AddWidget(aWidget);
    a.mTabNext = &b;
    b.mTabNext = &c;
    b.mTabPrev = &a;
    aManager.FocusWidget(&a);
    aManager.KeyDown(VK_TAB);
    aManager.KeyUp(VK_TAB);
    EXPECT_EQ(aManager.mFocusWidget, &b);
    aManager.KeyDown(VK_SHIFT);
    aManager.KeyDown(VK_TAB);
    EXPECT_EQ(aManager.mFocusWidget, &a);
    aManager.KeyUp(VK_TAB);
    aManager.KeyUp(VK_SHIFT);
    aManager.KeyDown(VK_SHIFT);
    aManager.KeyDown(VK_TAB); // A has no backward link
    EXPECT_EQ(aManager.mFocusWidget, &a);
    aManager.ClearWidgets(false, false);
}

TEST(WidgetText, CenteredTextAndItsRectangles)
{
    MemoryImage aPicture;
    aPicture.CreateEmpty(40, 20);
    Graphics g(&aPicture);
    CellFont aFont;
    g.SetFont(&aFont);
    Widget aWidget;
    aWidget.mWidth = 30;

    Rect aPlain = aWidget.DrawCenteredText(&g, 12, "ab");
    EXPECT_EQ(aPlain, Rect(9, 4, 12, 10));
    Rect aWide = aWidget.DrawCenteredText(&g, 12, "abcdefg"); // 42 wide in 30
    EXPECT_EQ(aWide, Rect(-6, 4, 42, 10));

    g.SetColor(Color(9, 9, 9));
    aFont.mDrawn.clear();
    Rect aShadowed =
        aWidget.DrawCenteredTextShadowed(&g, 12, "ab", Color(255, 0, 0), Color(0, 0, 255), -2, 3);
    EXPECT_EQ(aShadowed, Rect(7, 4, 14, 13));
    ASSERT_EQ(aFont.mDrawn.size(), 2u);
    EXPECT_EQ(aFont.mDrawn[0], "ab@7,15 rgba(0,0,255,255)");
    EXPECT_EQ(aFont.mDrawn[1], "ab@9,12 rgba(255,0,0,255)");
    EXPECT_EQ(g.GetColor().ToInt(), Color(255, 0, 0).ToInt());

    bool aTagged = g.mTaggedText;
    aWidget.DrawColoredText(&g, "x", 0, 10, 30, 0, true, 0, -1);
    aWidget.DrawWrappedText(&g, Rect(0, 0, 30, 20), "x y", 0, 0);
    EXPECT_EQ(g.mTaggedText, aTagged); // set back after each call
}

TEST(WidgetDigits, CountDigits)
{
    const int kCases[][2] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {-5, 1}, {2147483647, 10}};
    Widget aWidget;
    for (const auto& aCase : kCases)
        EXPECT_EQ(aWidget.CountDigits(aCase[0]), aCase[1]) << aCase[0];
}

TEST(WidgetDigits, DigitStripShowsOneCellPerDigit)
{
    // A strip 100 pixels wide: ten cells of 10, cell d filled with blue
    // 20 d + 10 (the picture copy may round a channel down by one).
    MemoryImage aStrip;
    aStrip.CreateEmpty(100, 4);
    {
        Graphics g(&aStrip);
        for (int d = 0; d < 10; ++d)
        {
            g.SetColor(Color(0, 0, 20 * d + 10));
            g.FillRectangle(d * 10, 0, 10, 4);
        }
    }
    struct Case
    {
        int mNumber;
        std::vector<int> mDigits;
    };
    const Case kCases[] = {{1205, {1, 2, 0, 5}}, {0, {0}}, {7, {7}}};
    for (const Case& aCase : kCases)
    {
        MemoryImage aPicture;
        aPicture.CreateEmpty(60, 6);
        Graphics g(&aPicture);
        Widget aWidget;
        aWidget.DrawDigitStripNumber(&g, aCase.mNumber, 3, 1, &aStrip, 2);
        uint32_t* aPixels = aPicture.GetPixels();
        // cells at x = 3, 15, 27, 39 (cell 10 + spacing 2)
        auto DigitAt = [&](int x, int y) {
            int aBlue = (int)(aPixels[y * 60 + x] & 0xFF);
            return aBlue < 9 ? -1 : (aBlue - 9) / 20;
        };
        for (size_t i = 0; i < aCase.mDigits.size(); ++i)
        {
            int x = 3 + 12 * (int)i;
            EXPECT_EQ(DigitAt(x, 1), aCase.mDigits[i]) << aCase.mNumber << " digit " << i;
            EXPECT_EQ(DigitAt(x + 9, 4), aCase.mDigits[i]) << aCase.mNumber << " digit " << i;
            EXPECT_EQ(aPixels[1 * 60 + x + 10], 0u) << aCase.mNumber << " gap after digit " << i;
        }
        EXPECT_EQ(aPixels[1 * 60 + 3 + 12 * (int)aCase.mDigits.size()], 0u) << aCase.mNumber;
    }
}
