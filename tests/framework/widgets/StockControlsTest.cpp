// The stock controls: button click rules, the over look and its fades, the
// drawn frame, and the dialog's buttons, layout, dragging and answer loop.
#include "WidgetTestSupport.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/DialogListener.h"

using namespace Vesk;
using WidgetTest::CellFont;
using WidgetTest::Join;
using WidgetTest::Log;

namespace
{

class Recorder : public ButtonListener, public DialogListener
{
public:
    Log mLog;
    void OnButtonPressedCount(int theId, int theCount) override
    {
        mLog.push_back("pressed " + std::to_string(theId) + " " + std::to_string(theCount));
    }
    void OnButtonClicked(int theId) override { mLog.push_back("clicked " + std::to_string(theId)); }
    void OnButtonHeld(int theId) override { mLog.push_back("held " + std::to_string(theId)); }
    void OnButtonHover(int theId) override { mLog.push_back("hover " + std::to_string(theId)); }
    void OnButtonUnhover(int theId) override { mLog.push_back("unhover " + std::to_string(theId)); }
    void OnDialogButtonPressed(int theDialog, int theButton) override
    {
        mLog.push_back("dialog " + std::to_string(theDialog) + " pressed " + std::to_string(theButton));
    }
    void OnDialogButtonClicked(int theDialog, int theButton) override
    {
        mLog.push_back("dialog " + std::to_string(theDialog) + " clicked " + std::to_string(theButton));
    }
    std::string Take()
    {
        std::string aText = Join(mLog);
        mLog.clear();
        return aText;
    }
};

// A button (id 7) at (10, 10), 40 x 20, on a 200 x 100 manager.
class Button : public testing::Test
{
protected:
    Button() : mManager(&WidgetTest::App()), mButton(7, &mRecorder)
    {
        mManager.Resize(Rect(0, 0, 200, 100), Rect(0, 0, 200, 100));
        mButton.Resize(10, 10, 40, 20);
        mManager.AddWidget(&mButton);
    }
    ~Button() override { mManager.RemoveWidget(&mButton); }

    void Frames(int theCount)
    {
        for (int i = 0; i < theCount; ++i)
            mManager.UpdateFrame();
    }

    Recorder mRecorder;
    WidgetManager mManager;
    ButtonWidget mButton;
};

MemoryImage* Filled(int w, int h, const Color& theColor)
{
    MemoryImage* aPicture = new MemoryImage();
    aPicture->CreateEmpty(w, h);
    Graphics g(aPicture);
    g.SetColor(theColor);
    g.FillRectangle(0, 0, w, h);
    return aPicture;
}

uint32_t PixelOf(MemoryImage& thePicture, int x, int y)
{
    return thePicture.GetPixels()[y * thePicture.GetWidth() + x] & 0xFFFFFF;
}

// Picture copies may round a channel down by one.
testing::AssertionResult Near(uint32_t thePixel, uint32_t theExpected)
{
    for (int aShift : {0, 8, 16})
    {
        int aDifference = (int)((thePixel >> aShift) & 0xFF) - (int)((theExpected >> aShift) & 0xFF);
        if (aDifference < -2 || aDifference > 2)
            return testing::AssertionFailure() << std::hex << thePixel << " is not near " << theExpected;
    }
    return testing::AssertionSuccess();
}

} // namespace

TEST_F(Button, ClickRules)
{
    struct Case
    {
        const char* mWhat;
        std::function<void(WidgetManager&)> mScript;
        const char* mLog;
    };
    const Case kCases[] = {
        {"press and release inside",
         [](WidgetManager& m) {
             m.MouseDown(20, 15, 1);
             m.MouseUp(21, 16, 1);
         },
         "hover 7\npressed 7 1\nclicked 7\n"},
        {"released outside",
         [](WidgetManager& m) {
             m.MouseDown(20, 15, 1);
             m.MouseMoveEvent(100, 80);
             m.MouseUp(100, 80, 1);
         },
         "hover 7\npressed 7 1\nunhover 7\n"},
        {"dragged out and back in",
         [](WidgetManager& m) {
             m.MouseDown(20, 15, 1);
             m.MouseMoveEvent(100, 80);
             m.MouseMoveEvent(30, 20);
             m.MouseUp(30, 20, 1);
         },
         "hover 7\npressed 7 1\nunhover 7\nhover 7\nclicked 7\n"},
        {"released inside while the application is inactive",
         [](WidgetManager& m) {
             m.MouseDown(20, 15, 1);
             m.LostFocus();
             m.MouseUp(20, 15, 1);
             m.GotFocus();
         },
         "hover 7\npressed 7 1\n"},
        {"right double press", [](WidgetManager& m) { m.MouseDown(20, 15, -2); }, "hover 7\npressed 7 2\n"},
    };
    for (const Case& aCase : kCases)
    {
        aCase.mScript(mManager);
        EXPECT_EQ(mRecorder.Take(), aCase.mLog) << aCase.mWhat;
        mManager.ReleaseMouseButtons();
        mManager.MouseExit();
        mRecorder.Take();
    }
}

TEST_F(Button, HeldReportsEveryUpdateWhileOver)
{
    mManager.MouseDown(20, 15, 1);
    mRecorder.Take();
    Frames(3);
    EXPECT_EQ(mRecorder.Take(), "held 7\nheld 7\nheld 7\n");
    mManager.MouseMoveEvent(100, 80);
    mRecorder.Take();
    Frames(2);
    EXPECT_EQ(mRecorder.Take(), "");
    mManager.MouseUp(100, 80, 1);
}

TEST_F(Button, OverLookFades)
{
    struct Case
    {
        double mFadeIn, mFadeOut;
        int mUpdatesToShow; // after entering, until mOverAlpha is 1 (0: shown at once)
        int mUpdatesToVanish;
    };
    const Case kCases[] = {{0, 0, 0, 0}, {0, 0.1, 0, 10}, {0.25, 0, 4, 0}, {0.3, 0.5, 4, 2}};
    std::unique_ptr<MemoryImage> aNormal(Filled(40, 20, Color(255, 0, 0)));
    std::unique_ptr<MemoryImage> anOver(Filled(40, 20, Color(0, 0, 255)));
    mButton.mButtonImage = aNormal.get();
    mButton.mOverImage = anOver.get();
    for (const Case& aCase : kCases)
    {
        mButton.mOverAlphaFadeInSpeed = aCase.mFadeIn;
        mButton.mOverAlphaSpeed = aCase.mFadeOut;
        mButton.mOverAlpha = 0;
        mManager.MouseMoveEvent(20, 15);
        int aShown = 0;
        while (aCase.mFadeIn > 0 && mButton.mOverAlpha < 1 && aShown < 100)
        {
            Frames(1);
            ++aShown;
        }
        EXPECT_EQ(aShown, aCase.mUpdatesToShow) << aCase.mFadeIn;
        mManager.MouseMoveEvent(100, 80);
        int aGone = 0;
        while (mButton.mOverAlpha > 0 && aGone < 100)
        {
            Frames(1);
            ++aGone;
        }
        EXPECT_EQ(aGone, aCase.mUpdatesToVanish) << aCase.mFadeOut;
    }
}

TEST_F(Button, LooksDrawn)
{
    MemoryImage aScreen;
    aScreen.CreateEmpty(200, 100);
    mManager.mScreenImage = &aScreen;
    auto Draw = [&] {
        mManager.DirtyAll();
        mManager.DrawScreen();
        return PixelOf(aScreen, 30, 20);
    };

    // The drawn frame: light top-left edge, dark bottom-right, face inside;
    // pressed swaps the edges.
    Draw();
    EXPECT_EQ(PixelOf(aScreen, 10, 10), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(aScreen, 49, 29), 0x000000u);
    EXPECT_EQ(PixelOf(aScreen, 48, 20), 0x848484u);
    EXPECT_EQ(PixelOf(aScreen, 30, 20), 0xD4D4D4u);
    mManager.MouseDown(20, 15, 1);
    Draw();
    EXPECT_EQ(PixelOf(aScreen, 10, 10), 0x000000u);
    EXPECT_EQ(PixelOf(aScreen, 11, 11), 0x848484u);
    EXPECT_EQ(PixelOf(aScreen, 49, 29), 0xFFFFFFu);
    mManager.MouseUp(20, 15, 1);

    // Pictures: normal red, over blue, down green, disabled grey.
    std::unique_ptr<MemoryImage> aNormal(Filled(40, 20, Color(255, 0, 0)));
    std::unique_ptr<MemoryImage> anOver(Filled(40, 20, Color(0, 0, 255)));
    std::unique_ptr<MemoryImage> aDown(Filled(40, 20, Color(0, 255, 0)));
    std::unique_ptr<MemoryImage> aDisabled(Filled(40, 20, Color(90, 90, 90)));
    mButton.mButtonImage = aNormal.get();
    mButton.mOverImage = anOver.get();
    mButton.mDownImage = aDown.get();
    mButton.mDisabledImage = aDisabled.get();
    mManager.MouseMoveEvent(150, 80);
    EXPECT_TRUE(Near(Draw(), 0xFF0000u)) << "normal";
    mManager.MouseMoveEvent(20, 15);
    EXPECT_TRUE(Near(Draw(), 0x0000FFu)) << "over";
    mManager.MouseDown(20, 15, 1);
    EXPECT_TRUE(Near(Draw(), 0x00FF00u)) << "down";
    mButton.mInverted = true;
    EXPECT_TRUE(Near(Draw(), 0x0000FFu)) << "inverted: down shows the released look";
    mButton.mInverted = false;
    mManager.MouseUp(20, 15, 1);
    mButton.SetDisabled(true);
    EXPECT_TRUE(Near(Draw(), 0x5A5A5Au)) << "disabled";
    mButton.SetDisabled(false);

    // Half way through a fade the over look is blended over the normal one.
    mManager.MouseMoveEvent(150, 80);
    mButton.mOverAlpha = 0.5;
    EXPECT_TRUE(Near(Draw(), 0x80007Fu));
    mManager.mScreenImage = nullptr;
}

TEST_F(Button, LabelPlacementAndColour)
{
    CellFont aFont;
    mButton.SetFont(&aFont);
    mButton.mLabel = "OK";
    mButton.SetColor(1, Color(200, 0, 0));
    MemoryImage aScreen;
    aScreen.CreateEmpty(200, 100);
    Graphics g(&aScreen);
    auto Drawn = [&] {
        CellFont* aCopy = static_cast<CellFont*>(mButton.mFont);
        aCopy->mDrawn.clear();
        mButton.Draw(&g);
        return aCopy->mDrawn.empty() ? std::string() : aCopy->mDrawn.back();
    };
    // "OK" is 12 wide, ascent 8: y = (20 - 8 / 6 - 1 + 8) / 2 = 13
    EXPECT_EQ(Drawn(), "OK@14,13 rgba(0,0,0,255)");
    mButton.mLabelJustify = 1;
    EXPECT_EQ(Drawn(), "OK@28,13 rgba(0,0,0,255)");
    mButton.mLabelJustify = 2;
    EXPECT_EQ(Drawn(), "OK@0,13 rgba(0,0,0,255)");
    mButton.mLabelJustify = 0;
    mManager.MouseDown(20, 15, 1);
    EXPECT_EQ(Drawn(), "OK@15,14 rgba(200,0,0,255)");
    mManager.MouseUp(20, 15, 1);
}

namespace
{

// A dialog with fixed-metric fonts, titled "T", body "body", footer "F".
Dialog* MakeDialog(int theMode, CellFont& theFont, Recorder* theRecorder)
{
    Dialog* aDialog = new Dialog(5, true, "T", "body", "F", theMode);
    aDialog->UseTitleFont(&theFont);
    aDialog->UseBodyFont(&theFont);
    aDialog->UseButtonFont(&theFont);
    if (theRecorder)
        aDialog->mDialogListener = theRecorder;
    return aDialog;
}

} // namespace

TEST(StockDialog, ButtonLayouts)
{
    struct Case
    {
        int mMode;
        const char* mYes;
        const char* mNo;
        int mHeight; // for a width of 300
    };
    // insets 48, title 10, space 10, body one line of 10, footer line 10 after 8,
    // buttons 8 + 24 + 8
    const Case kCases[] = {
        {DLG_NO_BUTTONS, nullptr, nullptr, 48 + 10 + 10 + 10 + 8 + 10},
        {DLG_YES_NO, "YES", "NO", 48 + 10 + 10 + 10 + 8 + 10 + 8 + 24 + 8},
        {DLG_OK_CANCEL, "OK", "CANCEL", 48 + 10 + 10 + 10 + 8 + 10 + 8 + 24 + 8},
        {DLG_SINGLE_FOOTER, "F", nullptr, 48 + 10 + 10 + 10 + 8 + 24 + 8},
    };
    CellFont aFont;
    for (const Case& aCase : kCases)
    {
        std::unique_ptr<Dialog> aDialog(MakeDialog(aCase.mMode, aFont, nullptr));
        EXPECT_EQ(aDialog->mYesButton ? aDialog->mYesButton->mLabel : "", aCase.mYes ? aCase.mYes : "");
        EXPECT_EQ(aDialog->mNoButton ? aDialog->mNoButton->mLabel : "", aCase.mNo ? aCase.mNo : "");
        if (aDialog->mYesButton)
        {
            EXPECT_EQ(aDialog->mYesButton->mId, DIALOG_YES_BUTTON);
        }
        if (aDialog->mNoButton)
        {
            EXPECT_EQ(aDialog->mNoButton->mId, DIALOG_NO_BUTTON);
        }
        EXPECT_EQ(aDialog->MeasureHeight(300), aCase.mHeight) << aCase.mMode;
        EXPECT_EQ(aDialog->mResult, DIALOG_NO_RESULT);
    }

    // Two buttons share the inner width; the button colours follow 3 and 4.
    std::unique_ptr<Dialog> aDialog(MakeDialog(DLG_YES_NO, aFont, nullptr));
    aDialog->Resize(100, 50, 300, 200);
    EXPECT_EQ(aDialog->mYesButton->GetBounds(), Rect(124, 202, 122, 24));
    EXPECT_EQ(aDialog->mNoButton->GetBounds(), Rect(254, 202, 122, 24));
    aDialog->SetColor(3, Color(1, 2, 3));
    aDialog->SetColor(4, Color(4, 5, 6));
    EXPECT_EQ(aDialog->mNoButton->GetColor(0).ToInt(), Color(1, 2, 3).ToInt());
    EXPECT_EQ(aDialog->mNoButton->GetColor(1).ToInt(), Color(4, 5, 6).ToInt());
    std::unique_ptr<Dialog> aSingle(MakeDialog(DLG_SINGLE_FOOTER, aFont, nullptr));
    aSingle->Resize(100, 50, 300, 200);
    EXPECT_EQ(aSingle->mYesButton->GetBounds(), Rect(124, 202, 252, 24));
}

TEST(StockDialog, FooterLineOnlyOutsideTheSingleButtonLayout)
{
    CellFont aFont;
    for (int aMode : {DLG_YES_NO, DLG_SINGLE_FOOTER})
    {
        std::unique_ptr<Dialog> aDialog(MakeDialog(aMode, aFont, nullptr));
        aDialog->Resize(0, 0, 300, aDialog->MeasureHeight(300));
        MemoryImage aPicture;
        aPicture.CreateEmpty(300, aDialog->mHeight);
        Graphics g(&aPicture);
        // measuring lays the text out through the fonts too
        static_cast<CellFont*>(aDialog->mTitleFont)->mDrawn.clear();
        static_cast<CellFont*>(aDialog->mLinesFont)->mDrawn.clear();
        aDialog->Draw(&g);
        std::string aTexts;
        for (const std::string& aText : static_cast<CellFont*>(aDialog->mTitleFont)->mDrawn)
            aTexts += aText.substr(0, aText.find('@')) + ";";
        for (const std::string& aText : static_cast<CellFont*>(aDialog->mLinesFont)->mDrawn)
            aTexts += aText.substr(0, aText.find('@')) + ";";
        EXPECT_EQ(aTexts, aMode == DLG_YES_NO ? "T;F;body;" : "T;body;") << aMode;
    }
}

TEST(StockDialog, ButtonsReportToTheListenerAndSetTheResult)
{
    Recorder aRecorder;
    CellFont aFont;
    WidgetManager aManager(&WidgetTest::App());
    aManager.Resize(Rect(0, 0, 640, 480), Rect(0, 0, 640, 480));
    std::unique_ptr<Dialog> aDialog(MakeDialog(DLG_YES_NO, aFont, &aRecorder));
    aDialog->Resize(100, 50, 300, 200);
    aManager.AddWidget(aDialog.get());
    ASSERT_TRUE(aManager.HasWidget(aDialog->mYesButton));

    // the no button: 254 .. 375 by 202 .. 225
    aManager.MouseMoveEvent(300, 210);
    EXPECT_EQ(WidgetTest::App().mCursorKind, CURSOR_HAND_CUSTOM);
    aManager.MouseDown(300, 210, 1);
    aManager.MouseUp(300, 210, 1);
    EXPECT_EQ(aRecorder.Take(), "dialog 5 pressed 1001\ndialog 5 clicked 1001\n");
    EXPECT_EQ(aDialog->mResult, DIALOG_NO_BUTTON);

    // Buttons stay in front of the dialog when it changes place.
    aManager.BringToFront(aDialog->mYesButton);
    aManager.BringToFront(aDialog.get());
    EXPECT_EQ(aManager.mChildren.size(), 3u);
    EXPECT_EQ(aManager.mChildren.front(), aDialog.get());

    aManager.RemoveWidget(aDialog.get());
    EXPECT_TRUE(aManager.mChildren.empty());
}

TEST(StockDialog, DragStaysNearTheScreen)
{
    CellFont aFont;
    WidgetManager aManager(&WidgetTest::App());
    aManager.Resize(Rect(0, 0, 640, 480), Rect(0, 0, 640, 480));
    std::unique_ptr<Dialog> aDialog(MakeDialog(DLG_NO_BUTTONS, aFont, nullptr));
    aDialog->Resize(100, 100, 200, 100);
    aManager.AddWidget(aDialog.get());

    struct Case
    {
        int mToX, mToY, mX, mY;
    };
    const Case kCases[] = {
        {150, 160, 140, 150},  // follows the grab point (10, 10)
        {-500, 110, -8, 100},  // far left
        {2000, 110, 448, 100}, // far right: 640 + 8 - 200
        {150, -300, 140, -8},  // far up
        {150, 900, 140, 388},  // far down: 480 + 8 - 100
    };
    for (const Case& aCase : kCases)
    {
        aDialog->Move(100, 100);
        aManager.MouseMoveEvent(110, 110);
        aManager.MouseDown(110, 110, 1);
        EXPECT_EQ(WidgetTest::App().mCursorKind, CURSOR_GRAB_CUSTOM);
        aManager.MouseMoveEvent(aCase.mToX, aCase.mToY);
        EXPECT_EQ(aDialog->mX, aCase.mX) << aCase.mToX << "," << aCase.mToY;
        EXPECT_EQ(aDialog->mY, aCase.mY) << aCase.mToX << "," << aCase.mToY;
        aManager.MouseUp(aCase.mToX, aCase.mToY, 1);
        EXPECT_EQ(WidgetTest::App().mCursorKind, CURSOR_ARROW);
        EXPECT_FALSE(aDialog->mDragging);
    }
    aManager.RemoveWidget(aDialog.get());
}

TEST(StockDialog, RunUntilAnsweredEndsOnAScriptedClick)
{
    WidgetTest::ScriptedApp& anApp = WidgetTest::App();
    WidgetManager& aManager = *anApp.mWidgetManager;
    CellFont aFont;
    Dialog* aDialog = MakeDialog(DLG_YES_NO, aFont, nullptr);
    aDialog->Resize(100, 50, 300, 200);
    anApp.AttachDialog(aDialog);
    ASSERT_EQ(aManager.mBaseModalWidget, aDialog);

    // the yes button: 124 .. 245 by 202 .. 225
    int aStep = 0;
    anApp.mPump = [&] {
        switch (++aStep)
        {
        case 1:
            aManager.MouseMoveEvent(130, 210);
            break;
        case 2:
            aManager.MouseDown(130, 210, 1);
            break;
        case 3:
            aManager.MouseUp(130, 210, 1);
            break;
        }
        return aStep < 10;
    };
    EXPECT_EQ(aDialog->RunUntilAnswered(true), DIALOG_YES_BUTTON);
    EXPECT_EQ(aStep, 3);
    EXPECT_EQ(anApp.FindDialog(5), nullptr);
    EXPECT_EQ(aManager.mBaseModalWidget, nullptr);
    EXPECT_FALSE(aManager.HasWidget(aDialog));
    anApp.mPump = nullptr;
    anApp.DeletePendingWidgets();
}

TEST(StockDialog, RunUntilAnsweredStopsWhenTheDialogGoes)
{
    WidgetTest::ScriptedApp& anApp = WidgetTest::App();
    CellFont aFont;
    Dialog* aDialog = MakeDialog(DLG_YES_NO, aFont, nullptr);
    anApp.AttachDialog(aDialog);
    int aSteps = 0;
    anApp.mPump = [&] {
        if (++aSteps == 2)
            anApp.CloseDialogById(5);
        return true;
    };
    EXPECT_EQ(aDialog->RunUntilAnswered(false), DIALOG_NO_RESULT);
    EXPECT_EQ(aSteps, 2);
    anApp.mPump = nullptr;
    anApp.DeletePendingWidgets();
}

TEST(StockDialog, RunUntilAnsweredSurvivesTheDialogsDeletion)
{
    // The answer handler closes the dialog and the pump deletes it at once.
    WidgetTest::ScriptedApp& anApp = WidgetTest::App();
    WidgetManager& aManager = *anApp.mWidgetManager;
    CellFont aFont;
    for (bool answer : {true, false})
    {
        Dialog* aDialog = MakeDialog(DLG_YES_NO, aFont, nullptr);
        aDialog->Resize(100, 50, 300, 200);
        anApp.AttachDialog(aDialog);
        anApp.mPump = [&] {
            if (answer)
            {
                aManager.MouseMoveEvent(130, 210);
                aManager.MouseDown(130, 210, 1);
                aManager.MouseUp(130, 210, 1);
            }
            anApp.CloseDialogById(5);
            anApp.DeletePendingWidgets();
            return true;
        };
        EXPECT_EQ(aDialog->RunUntilAnswered(true), answer ? DIALOG_YES_BUTTON : DIALOG_NO_RESULT) << answer;
        EXPECT_TRUE(anApp.mPendingDeletes.empty());
        anApp.mPump = nullptr;
    }
}

TEST_F(Button, DialogButtonDrawsPartsOfItsComponentPicture)
{
    // Normal red, over blue, down green, side by side.
    MemoryImage aParts;
    aParts.CreateEmpty(30, 10);
    {
        Graphics g(&aParts);
        const Color kColors[3] = {Color(255, 0, 0), Color(0, 0, 255), Color(0, 255, 0)};
        for (int i = 0; i < 3; ++i)
        {
            g.SetColor(kColors[i]);
            g.FillRectangle(10 * i, 0, 10, 10);
        }
    }
    DialogButton aButton(1000, &mRecorder);
    aButton.mComponentImage = &aParts;
    aButton.mNormalRect = Rect(0, 0, 10, 10);
    aButton.mOverRect = Rect(10, 0, 10, 10);
    aButton.mDownRect = Rect(20, 0, 10, 10);
    CellFont aFont;
    aButton.SetFont(&aFont);
    aButton.mLabel = "GO";
    aButton.Resize(100, 50, 40, 20);
    mManager.AddWidget(&aButton);

    MemoryImage aScreen;
    aScreen.CreateEmpty(200, 100);
    Graphics g(&aScreen);
    g.Translate(100, 50);
    auto Face = [&] {
        aButton.Draw(&g);
        EXPECT_EQ(g.mTranslateX, 100) << "the pressed shift is undone";
        return PixelOf(aScreen, 120, 52);
    };
    EXPECT_TRUE(Near(Face(), 0xFF0000u)) << "normal";
    mManager.MouseMoveEvent(120, 52);
    EXPECT_TRUE(Near(Face(), 0x0000FFu)) << "over";
    mManager.MouseDown(120, 52, 1);
    EXPECT_TRUE(Near(Face(), 0x00FF00u)) << "down";
    // label "GO" (12 wide) centred, baseline (8 + 20 - 1 - 0 - 1) / 2 = 13,
    // in the over colour
    const std::string& aDrawn = static_cast<CellFont*>(aButton.mFont)->mDrawn.back();
    EXPECT_EQ(aDrawn, "GO@14,13 rgba(255,255,255,255)");
    mManager.MouseUp(120, 52, 1);
    mManager.RemoveWidget(&aButton);
}
