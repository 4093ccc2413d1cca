// The field's layouts: level pictures, the generator and the classification.
#include "GridText.h"
#include "game/level/FieldLayout.h"
#include "game/shell/GameRandom.h"

#include "framework/graphics/ImageLib.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
const std::string kGoldenDir = std::string(QUOBBLE_SOURCE_DIR) + "/tests/game/level/golden/";

bool UpdateGoldens() { return std::getenv("QUOBBLE_UPDATE_GOLDENS") != nullptr; }

void Classify(FieldLayout& theLayout)
{
    theLayout.MarkInteriorCells();
    theLayout.ClassifyBorderCells();
}

void Generate(FieldLayout& theLayout, int theLevel)
{
    SeedGameRandom(static_cast<uint32_t>(theLevel) + 93136740u);
    theLayout.ResetGrid();
    theLayout.GenerateLayout(theLevel);
    Classify(theLayout);
}
} // namespace

TEST(FieldLayout, SourceByLevelAndSectionProgress)
{
    struct Case
    {
        int level, progress, expected;
    } cases[] = {
        {-3, 1, 0}, {0, 0, 0}, {4, 0, 4}, {4, 1, 4}, {5, 1, FieldLayout::kGenerated},
        {5, 0, -1}, {24, 0, -1}, {25, 3, FieldLayout::kGenerated},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldLayout::PictureIndexFor(c.level, c.progress), c.expected) << c.level << "/" << c.progress;
}

// The kinds of the sample content's level pictures, kept as text goldens.
TEST(FieldLayout, SampleLevelPicturesGiveGoldenGrids)
{
    for (int i = 1; i <= 5; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "level_%02d", i);
        std::string path = std::string(QUOBBLE_BINARY_DIR) + "/content/images/levels/" + name + ".png";
        std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(path, false));
        ASSERT_TRUE(picture) << path;
        FieldLayout layout;
        layout.ResetGrid();
        layout.ApplyPicture(picture->mBits, picture->mWidth, picture->mHeight);
        Classify(layout);
        std::string text = GridKindsText();
        std::string golden = kGoldenDir + name + ".txt";
        if (UpdateGoldens())
            WriteTextFile(golden, text);
        EXPECT_EQ(text, ReadTextFile(golden)) << name;
        EXPECT_GT(layout.mFillableCount, 100) << name;
    }
}

TEST(FieldLayout, PictureGreenMakesFieldAndIgnoresPixelsBeyondTheGrid)
{
    // 41 x 33: the extra column and row are outside the lattice.
    std::vector<uint32_t> pixels(41 * 33, 0xFF000000u);
    pixels[0] = 0xFF000100u;             // green 1: field
    pixels[1] = 0xFFFF00FFu;             // no green: outside
    pixels[40] = 0xFF00FF00u;            // column 40: ignored
    pixels[32 * 41 + 3] = 0xFF00FF00u;   // row 32: ignored
    pixels[5 * 41 + 7] = 0x0000FF00u;    // alpha 0 still counts by its green
    FieldLayout layout;
    layout.ResetGrid();
    layout.ApplyPicture(pixels.data(), 41, 33);
    EXPECT_EQ(GetCellKind(0, 0), CELL_CORNER);
    EXPECT_EQ(GetCellKind(1, 0), CELL_OUTSIDE);
    EXPECT_EQ(GetCellKind(7, 5), CELL_CORNER);
    int count = 0;
    for (const GridCell& cell : gGrid)
        count += cell.mCellKind != 0;
    EXPECT_EQ(count, 2);
    layout.ResetGrid();
    layout.ApplyPicture(nullptr, 40, 32); // a missing picture: an empty field
    Classify(layout);
    EXPECT_EQ(layout.mFillableCount, 0);
}

TEST(FieldLayout, ClassifiesARectangle)
{
    const char* rows[] = {
        "..........",
        "..........",
        "..........",
        "..#####...",
        "..#####...",
        "..#####...",
        "..#####...",
    };
    SetGridFromText(rows, 7);
    FieldLayout layout;
    Classify(layout);
    const char* expected[] = {
        "..........",
        "..........",
        "..........",
        "..CHHHc...",
        "..V###v...",
        "..V###v...",
        "..chhhc...",
    };
    std::string text = GridKindsText();
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(text.substr(r * 41, 10), expected[r]) << "row " << r;
    EXPECT_EQ(layout.mInteriorCount, 6);
    EXPECT_EQ(layout.mBorderCount, 14);
    EXPECT_EQ(layout.mFillableCount, 12); // the 4 x 3 squares
    EXPECT_EQ(layout.mStraightCount, 10);
    EXPECT_EQ(layout.mStraightList[0], 3 * 40 + 3); // row-major: row x 40 + column
    EXPECT_EQ(layout.mInteriorList[0], 4 * 40 + 3);
    EXPECT_TRUE(IsSquareInField(2, 3));
    EXPECT_TRUE(IsSquareInField(3, 4));
    EXPECT_FALSE(IsSquareInField(6, 3));
    EXPECT_FALSE(IsSquareInField(-1, 3));
}

TEST(FieldLayout, JunctionsEdgesAndLonePoints)
{
    // A T junction, a cross, a lone point and a field against the grid's edge.
    const char* rows[] = {
        "#####...................................",
        "#####...................................",
        "#####......###.....#....................",
        "............#.....###...............#...",
        "............#......#....................",
    };
    SetGridFromText(rows, 5);
    FieldLayout layout;
    Classify(layout);
    EXPECT_EQ(GetCellKind(12, 2), CELL_CORNER);  // T
    EXPECT_EQ(GetCellKind(19, 3), CELL_CORNER);  // cross
    EXPECT_EQ(GetCellKind(12, 3), CELL_VERTICAL);
    EXPECT_EQ(GetCellKind(36, 3), CELL_CORNER);  // lone point, square outside
    EXPECT_EQ(GetCellKind(0, 1), CELL_VERTICAL + CELL_SQUARE_INSIDE); // edge: never interior
    EXPECT_EQ(GetCellKind(1, 1), CELL_INTERIOR);
    EXPECT_EQ(GetCellKind(2, 0), CELL_HORIZONTAL + CELL_SQUARE_INSIDE);
}

TEST(FieldLayout, CoinBlockStaysTwoPointsFromTheEdge)
{
    for (GridCell& cell : gGrid)
        cell.mCellKind = CELL_CORNER;
    struct Case
    {
        int col, row;
        bool clear;
    } cases[] = {{2, 2, true}, {1, 10, false}, {10, 1, false}, {37, 29, true}, {38, 29, false}, {37, 30, false}};
    for (const Case& c : cases)
        EXPECT_EQ(FieldLayout::IsClearBlock5(c.col, c.row), c.clear) << c.col << "," << c.row;
    CellAt(12, 12).mCellKind = CELL_OUTSIDE;
    EXPECT_FALSE(FieldLayout::IsClearBlock5(10, 10));
    EXPECT_TRUE(FieldLayout::IsClearBlock5(9, 9));
}

TEST(FieldLayout, PaintMaskRectClipsAndFrames)
{
    FieldLayout layout;
    EXPECT_EQ(layout.PaintMaskRect(10, 8, 2, 2, 1), 0);
    EXPECT_EQ(layout.PaintMaskRect(0, 0, 2, 2, 1), 1);
    EXPECT_EQ(layout.PaintMaskRect(30, 8, 2, 2, 1), -1);
    EXPECT_EQ(layout.PaintMaskRect(10, -3, 1, 2, 1), -1);
    layout.ClearMask();
    layout.PaintMaskRect(10, 8, 2, 2, 3); // a frame two cells wide around a 5 x 5 hole
    EXPECT_EQ(layout.MaskAt(6, 8), 1);
    EXPECT_EQ(layout.MaskAt(7, 8), 1);
    EXPECT_EQ(layout.MaskAt(8, 8), 0);
    EXPECT_EQ(layout.MaskAt(12, 10), 0);
    EXPECT_EQ(layout.MaskAt(14, 12), 1);
    EXPECT_EQ(layout.MaskAt(15, 12), 0);
    EXPECT_EQ(layout.MeasureCentreSquare(), 0);
    layout.ClearMask();
    layout.PaintMaskRect(10, 8, 3, 3, 1); // x 7..13, y 5..11: the square 9..11 grows twice
    EXPECT_EQ(layout.MeasureCentreSquare(), 7);
}

// The generator's layouts for levels 5..60, by hash; a level always gives
// the same layout whatever was drawn before.
TEST(FieldLayout, GeneratedLayoutsAreStable)
{
    FieldLayout layout;
    std::string hashes;
    for (int level = 5; level <= 60; ++level)
    {
        Generate(layout, level);
        char line[64];
        std::snprintf(line, sizeof(line), "%d %08x %d\n", level, GridKindsHash(), layout.mFillableCount);
        hashes += line;
        EXPECT_GT(layout.mFillableCount, 0) << level;
    }
    std::string golden = kGoldenDir + "generated_hashes.txt";
    if (UpdateGoldens())
        WriteTextFile(golden, hashes);
    EXPECT_EQ(hashes, ReadTextFile(golden));

    Generate(layout, 17);
    uint32_t first = GridKindsHash();
    for (int i = 0; i < 1000; ++i)
        GameRandom();
    Generate(layout, 23);
    Generate(layout, 17);
    EXPECT_EQ(GridKindsHash(), first);
}

TEST(FieldLayout, GeneratedMaskIsHalfTurnSymmetricBeforeTheBars)
{
    FieldLayout layout;
    for (int level = 5; level <= 60; ++level)
    {
        SeedGameRandom(static_cast<uint32_t>(level) + 93136740u);
        layout.PaintChains();
        layout.HalfTurnCopy();
        for (int x = 0; x < FieldLayout::kMaskWidth; ++x)
            for (int y = 0; y < FieldLayout::kMaskHeight; ++y)
                ASSERT_EQ(layout.MaskAt(x, y), layout.MaskAt(19 - x, 15 - y)) << level << ": " << x << "," << y;
    }
}
