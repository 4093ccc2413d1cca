#include <fstream>

#include "SceneFixture.h"
#include "game/shell/QBFont.h"

using namespace ShellTests;

namespace
{
// A 50 x 12 glyph sheet, ink on rows 2..9: 'O' a full box, 'I' two
// columns, 'H' two strokes with a gap, 'W' 24 columns reaching the sheet's
// right edge (wider than any cell).
const int kSheetW = 50, kSheetH = 12;

void WriteFont(const std::string& theName, bool theInk)
{
    std::vector<uint32_t> pixels(kSheetW * kSheetH, 0);
    auto ink = [&](int theFrom, int theTo) {
        for (int y = 2; y <= 9; ++y)
            for (int x = theFrom; x <= theTo; ++x)
                pixels[y * kSheetW + x] = 0xffffffff;
    };
    if (theInk)
    {
        ink(1, 8);
        ink(12, 13);
        ink(17, 17);
        ink(21, 21);
        ink(26, 49);
    }
    WritePicture("fonts/" + theName, kSheetW, kSheetH, pixels);
    std::ofstream("fonts/" + theName + ".txt")
        << "CreateLayer Main; LayerSetImage Main '" << theName << ".png';"
        << "LayerSetImageMap Main ('O' 'I' 'H' 'W') ((0 0 10 12) (10 0 6 12) (16 0 9 12) (26 0 24 12));"
        << "LayerSetAscent Main 10; LayerSetHeight Main 12;"
        << "LayerSetCharWidths Main ('O' 'I' 'H' 'W') (10 6 9 24);";
}
} // namespace

class QBFontTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        gStripList.clear();
    }
    void TearDown() override
    {
        while (!gStripList.empty())
            gStripList.back()->Delete();
        gScreenScaleX = gScreenScaleY = 1;
        SceneTest::TearDown();
    }
    FolderScope mFolder{testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(QBFontTest, GlyphAdvancesComeFromTheRasterisedInk)
{
    WriteFont("plain", true);
    QBFont* font = LoadQBFont("fonts/plain.txt", false);
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->mFrameCount, 256);
    EXPECT_EQ(font->mCellSize, 8);
    EXPECT_EQ(gStripList.back(), font);
    struct Case
    {
        int code;
        int left, right; // ink box in the sheet
        int advance;
    } cases[] = {
        {'O', 1, 8, 8},   // ink in every column: the whole cell
        {'I', 12, 13, 3}, // up to the first blank column
        {'H', 17, 21, 2}, // a gap inside ends the glyph there
        {'W', 26, 49, 8}, // clamped to its cell; never reads column 50
        {' ', 1, 8, 8},   // blanks take the box of 'O'
        {7, 1, 8, 8},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(font->mGlyphBoxes[c.code].mX, c.left) << (char)c.code;
        EXPECT_EQ(font->mGlyphBoxes[c.code].mRight, c.right) << (char)c.code;
        EXPECT_EQ(font->mGlyphBoxes[c.code].mY, 2);
        EXPECT_EQ(font->mGlyphBoxes[c.code].mBottom, 9);
        const AnimFrame& f = font->mFrames[c.code];
        EXPECT_EQ(f.mWidth, c.advance) << (char)c.code;
        EXPECT_EQ(f.mHeight, 8);
        EXPECT_EQ(f.mX, c.code % 16 * 8);
        EXPECT_EQ(f.mY, c.code / 16 * 8);
    }
    // 'W' was cut at its cell's edge: the next cell ('X') stays empty.
    const uint32_t* strip = font->mPicture->GetPixels();
    int nextCell = 'X' % 16 * 8 + 'X' / 16 * 8 * 128;
    EXPECT_EQ(strip[nextCell + 2 * 128 + 1], 0u);
}

TEST_F(QBFontTest, FixedHeightRuleSizesFramesTo43Units)
{
    WriteFont("red", true);
    struct Case
    {
        float scale;
        bool fixed;
        int cell;
    } cases[] = {{1, true, 43}, {0.5f, true, 22}, {0.5f, false, 4}, {2, false, 16}};
    for (const Case& c : cases)
    {
        gScreenScaleY = c.scale;
        QBFont* font = LoadQBFont("fonts/red.txt", c.fixed);
        EXPECT_EQ(font->mCellSize, c.cell) << c.scale << (c.fixed ? " fixed" : "");
        for (int code : {(int)'O', (int)'I', (int)'W', 200})
        {
            EXPECT_EQ(font->mFrames[code].mHeight, c.cell);
            EXPECT_LE(font->mFrames[code].mWidth, c.cell);
        }
        font->Delete();
    }
}

TEST_F(QBFontTest, ModeSwitchRebuildsTheFramesAndKeepsTheBoxes)
{
    WriteFont("plain", true);
    QBFont* font = LoadQBFont("fonts/plain.txt", false);
    AnimFrame box = font->mGlyphBoxes['I'];
    gScreenScaleY = 2;
    BeginStripReload();
    while (gStripReloadInProgress)
        ReloadNextStrip();
    EXPECT_EQ(font->mCellSize, 16);
    EXPECT_EQ(font->mFrames['I'].mWidth, 5);
    EXPECT_EQ(font->mFrames['O'].mWidth, 16);
    EXPECT_EQ(font->mGlyphBoxes['I'].mX, box.mX);
    EXPECT_EQ(font->mGlyphBoxes['I'].mRight, box.mRight);
    EXPECT_EQ(font->mPicture->mWidth, 256);
}

TEST_F(QBFontTest, SheetWithoutInkIsAnEmptyFont)
{
    WriteFont("blank", false);
    QBFont* font = LoadQBFont("fonts/blank.txt", true);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->mGlyphBoxes['O'].mY, -1);
    EXPECT_EQ(font->mFrameCount, 0);
    EXPECT_EQ(font->mPicture, nullptr);
}

TEST_F(QBFontTest, MissingDescriptorIsAnEmptyFontAndNoApplicationLoadsNothing)
{
    QBFont* font = LoadQBFont("fonts/none.txt", false);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->mFrameCount, 0);
    font->Delete();
    Vesk::VeskAppBase* app = gStripApp;
    gStripApp = nullptr;
    EXPECT_EQ(LoadQBFont("fonts/none.txt", false), nullptr);
    gStripApp = app;
}
