#include <cstring>
#include <string>

#include "SceneFixture.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/shell/BugScore.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/ObjString.h"
#include "game/shell/QBFont.h"
#include "game/shell/TextFade.h"

using namespace ShellTests;

class ObjStringTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // A font strip without a picture: only its advances matter here.
        mFont = new Anim();
        mFont->mFrameCount = 256;
        for (int c = 0; c < 256; ++c)
            mFont->mFrames[c] = {0, 0, 15, 39, 16, 40};
        const int widths[][2] = {{'a', 10}, {'b', 20}, {'c', 30}, {' ', 16}};
        for (const auto& w : widths)
            mFont->mFrames[w[0]].mWidth = w[1];
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        mFont->Delete();
    }
    ObjString* Text(const char* theText, bool theLeftAlign = false, float theMaxWidth = 0)
    {
        ObjString* text = new ObjString();
        text->SetFont(mFont);
        text->CreateText(theText, theLeftAlign, theMaxWidth);
        return text;
    }
    static float CentreOf(ObjString* theText, int theIndex)
    {
        return theText->mGlyphs[theIndex]->mParams[PARAM_X];
    }
    Anim* mFont = nullptr;
};

TEST_F(ObjStringTest, CentredGlyphsSitAroundTheObjectsX)
{
    ObjString* text = Text("abc");
    EXPECT_FLOAT_EQ(text->MeasureText("abc"), 60);
    EXPECT_FLOAT_EQ(CentreOf(text, 0), -25);
    EXPECT_FLOAT_EQ(CentreOf(text, 1), -10);
    EXPECT_FLOAT_EQ(CentreOf(text, 2), 15);
    EXPECT_TRUE(text->mActive);
    EXPECT_TRUE(text->mHidden);
    EXPECT_EQ(text->mKind, 8);
    EXPECT_EQ(text->mGlyphs[0]->mKind, 9);
    EXPECT_EQ(text->mGlyphs[0]->mParams[PARAM_FRAME], 'a');
    EXPECT_EQ(text->mGlyphs[0]->mParams[PARAM_DEPTH], 1);
    EXPECT_EQ(text->mGlyphs[0]->mParent, text);
}

TEST_F(ObjStringTest, LeftAlignedTextStartsAtThreeQuartersOfItsFirstAdvance)
{
    ObjString* text = Text("ca", true);
    EXPECT_FLOAT_EQ(CentreOf(text, 0), 22.5f);
    EXPECT_FLOAT_EQ(CentreOf(text, 1), 42.5f);
}

TEST_F(ObjStringTest, AdvancesAreInVirtualUnits)
{
    mApp->mLayoutToVirtualY = 2;
    EXPECT_FLOAT_EQ(Text("ab")->MeasureText("ab"), 60);
}

TEST_F(ObjStringTest, SpacesKeepTheirPlaceButAreNotShown)
{
    ObjString* text = Text("a b");
    EXPECT_FALSE(text->mGlyphs[1]->mActive);
    EXPECT_FLOAT_EQ(CentreOf(text, 2), 13);
}

TEST_F(ObjStringTest, MaximumWidthStopsMakingGlyphsButKeepsTheCapacity)
{
    ObjString* text = Text("aaaaaa", false, 25);
    EXPECT_EQ(text->mCapacity, 6);
    EXPECT_NE(text->mGlyphs[3], nullptr) << "the glyph that reaches the width is made";
    EXPECT_EQ(text->mGlyphs[4], nullptr);
    text->SetText("bbbbbb"); // re-letters only the glyphs that exist
    EXPECT_STREQ(text->mText, "bbbbbb");
}

TEST_F(ObjStringTest, SetTextReletsAndHidesTheRest)
{
    ObjString* text = Text("abc");
    text->SetText("ca");
    EXPECT_EQ(text->mGlyphs[0]->mParams[PARAM_FRAME], 'c');
    EXPECT_FLOAT_EQ(CentreOf(text, 0), -5);
    EXPECT_FLOAT_EQ(CentreOf(text, 1), 15);
    EXPECT_FALSE(text->mGlyphs[2]->mActive);
    EXPECT_STREQ(text->mText, "ca");
    text->SetCaret(2);
    text->SetText(nullptr);
    EXPECT_EQ(text->GetLength(), 0);
    EXPECT_EQ(text->mCaret, 0);
}

TEST_F(ObjStringTest, SetTextNeverCopiesPastTheCapacity)
{
    ObjString* text = Text("ab");
    text->SetText("cccccccccccccccccccccccccccccccccccccccc");
    EXPECT_STREQ(text->mText, "cc");
    EXPECT_EQ(text->mText[2], 0);
}

TEST_F(ObjStringTest, EditingAtTheCaret)
{
    struct Case
    {
        const char* start;
        int caret;
        char typed;
        const char* action;
        const char* text;
        int caretAfter;
    } cases[] = {
        {"abc", 1, 'x', "insert", "axb", 2},     // the last character falls off
        {"abc", 3, 'x', "insert", "abc", 3},     // at the capacity: nothing
        {"abc", 0, '!', "insert", "abc", 0},     // not a letter, digit or space
        {"abc", 0, ' ', "insert", " ab", 1},
        {"abc", 1, 0, "delete", "ac", 1},
        {"abc", 3, 0, "delete", "abc", 3},
        {"abc", 2, 0, "backspace", "ac", 1},
        {"abc", 0, 0, "backspace", "abc", 0},
        {"abc", -1, 'x', "insert", "abc", -1},   // no caret: nothing
    };
    for (const Case& c : cases)
    {
        ObjString* text = Text(c.start);
        text->SetCaret(c.caret);
        ClearTypedChars();
        SetTypedChar(c.typed);
        std::string action = c.action;
        if (action == "insert")
            text->InsertTypedChar();
        else if (action == "delete")
            text->DeleteAtCaret();
        else
            text->Backspace();
        EXPECT_STREQ(text->mText, c.text) << c.action << " at " << c.caret;
        EXPECT_EQ(text->mCaret, c.caretAfter) << c.action << " at " << c.caret;
        delete text;
    }
}

TEST_F(ObjStringTest, TrimKeepsTheFirstCharacter)
{
    struct Case
    {
        const char* start;
        const char* trimmed;
        int caret;
    } cases[] = {{"  ab ", "ab", 0}, {"ab", "ab", 2}, {"    ", " ", 0}, {" a", "a", 0}};
    for (const Case& c : cases)
    {
        ObjString* text = Text(c.start);
        text->SetCaret(2);
        text->Trim();
        EXPECT_STREQ(text->mText, c.trimmed) << "'" << c.start << "'";
        EXPECT_EQ(text->mCaret, c.caret) << "'" << c.start << "'";
        delete text;
    }
}

TEST_F(ObjStringTest, CaretBlinksAtTheGlyphEdges)
{
    ObjString* text = Text("ab");
    text->SetParam(PARAM_X, 100);
    text->SetParam(PARAM_Y, 50);
    Vesk::MemoryImage screen;
    screen.CreateEmpty(1920, 1200);
    Vesk::Graphics g(&screen);
    auto caretColumns = [&] {
        std::string columns;
        const uint32_t* row = screen.GetPixels() + (600 + 50) * 1920;
        for (int x = 0; x < 1920; ++x)
            if (row[x] == 0xffc8a000)
                columns += std::to_string(x - 960) + " ";
        memset(screen.GetPixels(), 0, 1920 * 1200 * 4);
        return columns;
    };
    text->SetCaret(2);
    text->Draw(&g);
    EXPECT_EQ(caretColumns(), "116 117 118 ") << "after the last glyph's right edge";
    text->SetCaret(0);
    text->Draw(&g);
    EXPECT_EQ(caretColumns(), "85 86 87 ") << "at the first glyph's left edge";
    for (int i = 0; i < 14; ++i)
        text->Draw(&g);
    caretColumns();
    text->Draw(&g);
    EXPECT_EQ(caretColumns(), "") << "hidden for the next 16 draws";
}

TEST_F(ObjStringTest, CreateTextWithoutAFontDoesNothing)
{
    ObjString text;
    text.CreateText("abc", false, 0);
    EXPECT_EQ(text.mCapacity, 0);
    EXPECT_EQ(text.mFirstChild[LIST_ALL], nullptr);
    text.SetText("x");
    text.InsertTypedChar();
    EXPECT_EQ(text.GetLength(), 0);
}

TEST_F(ObjStringTest, CaretOnAnEmptyTextSitsAtTheObjectsX)
{
    ObjString* text = Text("ab");
    text->SetParam(PARAM_X, 100);
    text->SetText(nullptr);
    text->SetCaret(0);
    Vesk::MemoryImage screen;
    screen.CreateEmpty(1920, 1200);
    Vesk::Graphics g(&screen);
    text->Draw(&g);
    const uint32_t* row = screen.GetPixels() + 600 * 1920;
    EXPECT_EQ(row[1060], 0xffc8a000u);
    EXPECT_EQ(row[1063], 0u);
}

class TextFadeTest : public ObjStringTest
{
protected:
    void SetUp() override
    {
        ObjStringTest::SetUp();
        mQBFont = new QBFont();
        mQBFont->mFrameCount = 256;
        for (int c = 0; c < 256; ++c)
            mQBFont->mFrames[c] = {0, 0, 9, 19, 10, 20};
        mApp->mFont = mQBFont;
    }
    void TearDown() override
    {
        ObjStringTest::TearDown();
        mApp->mFont = nullptr;
        mQBFont->Delete();
    }
    // Updates until theObj is deactivated; the number of updates it took.
    int UpdatesUntilDone(ObjBase* theObj, int theLimit = 1000)
    {
        for (int i = 1; i <= theLimit; ++i)
        {
            SceneTick(++mFrame);
            if (!theObj->mActive)
                return i;
        }
        return -1;
    }
    QBFont* mQBFont = nullptr;
    int mFrame = 0;
};

TEST_F(TextFadeTest, StyleTimings)
{
    struct Case
    {
        int style;
        int holdExtra;
        int updates;
    } cases[] = {
        {0, 0, 41 + 100 + 20 + 1},
        {0, 50, 41 + 150 + 20 + 1},
        {1, 0, 61 + 30 + 20 + 30 + 20 + 25 + 1},
    };
    TextFade* fade = new TextFade();
    EXPECT_FALSE(fade->mActive);
    EXPECT_EQ(fade->mCapacity, 32);
    for (const Case& c : cases)
    {
        fade->SetStyle(c.style);
        fade->SetHoldFrames(c.holdExtra);
        fade->Show("ab", 10, 20, 2, 1, 0.5f, 0, 0);
        EXPECT_STREQ(fade->mText, "ab");
        EXPECT_EQ(UpdatesUntilDone(fade), c.updates) << "style " << c.style << " hold " << c.holdExtra;
    }
    fade->SetStyle(0);
    fade->Show("ab", 10, 20, 2, 1, 0.5f, 0, 0);
    EXPECT_EQ(UpdatesUntilDone(fade), 41 + 100 + 20 + 1) << "the extra hold was used once";
}

TEST_F(TextFadeTest, PopAndHoldReachTheShownScaleAndColour)
{
    TextFade* fade = new TextFade();
    fade->Show("ab", 10, 20, 2, 1, 0.5f, 0, 3);
    // the first update is applied, 2 hold, then 40 of the pop
    for (int i = 0; i < 3 + 40; ++i)
        SceneTick(++mFrame);
    EXPECT_FLOAT_EQ(fade->mParams[PARAM_ALPHA], 1);
    EXPECT_NEAR(fade->mParams[PARAM_SCALE_X], 2, 1e-5);
    for (int i = 0; i < 50; ++i)
        SceneTick(++mFrame);
    EXPECT_NEAR(fade->mParams[PARAM_SCALE_Y], 1.95f, 1e-5) << "the hold shrinks toward the fade";
    EXPECT_FLOAT_EQ(fade->mParams[PARAM_GREEN], 0.5f);
    EXPECT_FLOAT_EQ(fade->mGlyphs[0]->mWorldParams[PARAM_GREEN], 0.5f);
    EXPECT_NEAR(fade->mWorldParams[PARAM_X], 970, 1e-3);
}

TEST_F(TextFadeTest, StartDelayRepeatsWithEveryShow)
{
    TextFade* fade = new TextFade();
    fade->Show("ab", 0, 0, 1, 1, 1, 1, 10);
    EXPECT_EQ(UpdatesUntilDone(fade), 9 + 41 + 100 + 20 + 1);
    fade->Show("ab", 0, 0, 1, 1, 1, 1, 10);
    EXPECT_EQ(UpdatesUntilDone(fade), 9 + 41 + 100 + 20 + 1);
}

TEST_F(TextFadeTest, StyleTwoPulsesUntilPressedThenVanishes)
{
    TextFade* fade = new TextFade();
    fade->SetStyle(2);
    gMouseButtonDown = true;
    fade->Show("ab", 0, 0, 1, 1, 1, 1, 0);
    EXPECT_FALSE(gMouseButtonDown) << "a press before the message does not count";
    EXPECT_EQ(UpdatesUntilDone(fade, 600), -1);
    EXPECT_GT(fade->mParams[PARAM_ALPHA], 0.9f);

    gMouseButtonDown = true;
    SceneTick(++mFrame);
    for (int i = 0; i < 5; ++i)
    {
        SceneTick(++mFrame);
        EXPECT_EQ(fade->mParams[PARAM_ALPHA], 0);
    }
    gMouseButtonDown = false;
    int updates = UpdatesUntilDone(fade, 100);
    EXPECT_GE(updates, 30);
    EXPECT_LE(updates, 32);

    fade->SetStyle(0);
    fade->Show("ab", 0, 0, 1, 1, 1, 1, 0);
    SceneTick(++mFrame);
    gMouseButtonDown = true;
    SceneTick(++mFrame);
    EXPECT_EQ(fade->mCurrentSequence, fade->mSequences[3]) << "dismissing stays on for later shows";
}

TEST_F(TextFadeTest, BugScoreRisesOneUnitAFrameWhileItFades)
{
    BugScore* score = new BugScore();
    EXPECT_FALSE(score->mActive);
    score->Show("250", 100, 200);
    EXPECT_STREQ(score->mText, "250");
    // The move keys read the heading and speed before the held keys set
    // them, so the rise starts one update after the pop.
    for (int i = 0; i < 22; ++i)
        SceneTick(++mFrame);
    float y = score->mParams[PARAM_Y];
    EXPECT_EQ(y, 200);
    SceneTick(++mFrame);
    EXPECT_NEAR(score->mParams[PARAM_Y], y - 1, 1e-4);
    EXPECT_NEAR(score->mParams[PARAM_X], 100, 1e-4);
    EXPECT_FLOAT_EQ(score->mParams[PARAM_SCALE_X], 0.8f);
    EXPECT_EQ(score->mWorldParams[PARAM_BLUE], 0);
    EXPECT_EQ(UpdatesUntilDone(score), 149);
    EXPECT_NEAR(score->mParams[PARAM_Y], 200 - 149, 1e-3);
}
