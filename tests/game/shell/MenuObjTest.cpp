// The window base: panels and their text lines, the refused small panels and
// the clamped line count, line operations out of range, RandomBetween.
#include "tests/game/shell/GameAppFixture.h"

#include "game/frontend/MenuAnim.h"
#include "game/shell/Anim.h"
#include "game/shell/GameRandom.h"
#include "game/shell/MenuObj.h"
#include "game/shell/ObjString.h"

namespace
{
class MenuObjTest : public GameAppFixture
{
protected:
    void SetUp() override
    {
        GameAppFixture::SetUp();
        MakeApp();
        mFont = new Anim();
    }
    void TearDown() override
    {
        delete mFont;
        GameAppFixture::TearDown();
    }
    Anim* mFont = nullptr;
};
} // namespace

TEST_F(MenuObjTest, PanelsGetLinesOfTheirSize)
{
    struct Case
    {
        int mCols, mRows;
        bool mLeft;
        int mLines, mCharacters;
        float mLineX, mFirstY;
    } cases[] = {
        {6, 4, false, 9, 25, 0, -124},    // 600 x 400: 76 units below the top edge
        {3, 2, false, 3, 12, 0, -24},
        {6, 4, true, 9, 25, -236, -124},  // 64 units from the left edge
        {2, 30, false, 40, 8, 0, -1424},  // 90 lines' room, 40 made
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mCols << " x " << c.mRows);
        MenuObj* window = new MenuObj();
        ASSERT_EQ(window->BuildFrame(c.mCols, c.mRows, 0), 0);
        EXPECT_TRUE(window->IsActive());
        EXPECT_FLOAT_EQ(window->GetHalfWidth(), c.mCols * 50.0f);
        EXPECT_FLOAT_EQ(window->GetHalfHeight(), c.mRows * 50.0f);
        EXPECT_EQ(window->CreateLines(mFont, c.mLeft), c.mLines);
        EXPECT_EQ(window->mLineCount, c.mLines);
        for (int i = 0; i < c.mLines; ++i)
        {
            ObjString* line = window->mLines[i];
            EXPECT_EQ(line->mParent, window);
            EXPECT_EQ(line->mCapacity, c.mCharacters);
            EXPECT_FLOAT_EQ(line->mBaseParams[PARAM_X], c.mLineX);
            EXPECT_FLOAT_EQ(line->mBaseParams[PARAM_Y], c.mFirstY + 32.0f * i);
            EXPECT_FLOAT_EQ(line->mBaseParams[PARAM_SCALE_X], 0.5f);
            EXPECT_FALSE(line->IsActive()) << "hidden until text is set";
        }
        delete window;
    }
}

TEST_F(MenuObjTest, TooSmallPanelsBuildNothingAndTheProgramGoesOn)
{
    for (auto size : {std::make_pair(1, 4), std::make_pair(4, 1), std::make_pair(0, 0), std::make_pair(-3, 5)})
    {
        MenuObj* window = new MenuObj();
        EXPECT_EQ(window->BuildFrame(size.first, size.second, 0), -1);
        EXPECT_EQ(window->mPanel, nullptr);
        EXPECT_EQ(window->mStrip, nullptr);
        EXPECT_FALSE(window->IsActive());
        EXPECT_EQ(window->CreateLines(mFont, false), 0);
        window->SetLineText(0, "IGNORED");
        delete window;
    }
}

TEST_F(MenuObjTest, LineOperationsIgnoreLinesThatDoNotExist)
{
    MenuObj* window = new MenuObj();
    window->SetLineText(0, "BEFORE THE LINES");
    window->ShiftLines(0, 10, true);
    window->BuildFrame(3, 3, 0);
    ASSERT_EQ(window->CreateLines(mFont, false), 6);
    for (int line : {-1, 6, 40, 1000})
    {
        window->SetLineText(line, "X");
        window->SetLineColour(line, 1, 0, 0, 1);
        window->SetLineScale(line, 2, 2);
        window->ShiftLines(line, 5, true);
    }
    window->SetLineText(2, "HELLO");
    EXPECT_TRUE(window->mLines[2]->IsActive());
    EXPECT_STREQ(window->mLines[2]->mText, "HELLO");
    window->SetLineColour(2, 0.25f, 0.5f, 0.75f, 0.5f);
    EXPECT_FLOAT_EQ(window->mLines[2]->mBaseParams[PARAM_BLUE], 0.75f);
    float y3 = window->mLines[3]->mBaseParams[PARAM_Y];
    float y4 = window->mLines[4]->mBaseParams[PARAM_Y];
    window->ShiftLines(3, 7, false);
    window->ShiftLines(4, 1, true);
    EXPECT_FLOAT_EQ(window->mLines[3]->mBaseParams[PARAM_Y], y3 + 7);
    EXPECT_FLOAT_EQ(window->mLines[4]->mBaseParams[PARAM_Y], y4 + 1);
    EXPECT_FLOAT_EQ(window->mLines[5]->mBaseParams[PARAM_Y], y4 + 32 + 1);
    delete window;
}

TEST(RandomBetween, WholeNumbersInTheTruncatedRange)
{
    struct Case
    {
        float mLo, mHi;
        int mMin, mMax;
    } cases[] = {{2.9f, 5.1f, 2, 5}, {-3.7f, -1.2f, -3, -1}, {4, 4, 4, 4}, {5, 2, 5, 5}, {7.5f, -7.5f, 7, 7}};
    SeedGameRandom(93136753u);
    for (const Case& c : cases)
    {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i)
        {
            float value = RandomBetween(c.mLo, c.mHi);
            EXPECT_EQ(value, (float)(int)value);
            seen.insert((int)value);
        }
        EXPECT_EQ(*seen.begin(), c.mMin) << c.mLo << ".." << c.mHi;
        EXPECT_EQ(*seen.rbegin(), c.mMax) << c.mLo << ".." << c.mHi;
        EXPECT_EQ((int)seen.size(), c.mMax - c.mMin + 1);
    }
}
