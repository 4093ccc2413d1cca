// What the level shows, drawn on a software picture: the pieces arriving, a
// new wall, a fill wave on its way and the won level, checked by content.
// QUOBBLE_LEVEL_FRAMES=dir also writes each frame there as PNG.
#include "LevelFixture.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/level/Board.h"
#include "game/shell/Anim.h"

#include <cmath>
#include <vector>

using namespace LevelTests;

namespace
{
// The window pixel of lattice point (c, r) on the 1280 x 800 test window.
int PixelX(float c) { return static_cast<int>(640 + (-844 + 31 * c) * 1280.0f / 1920.0f); }
int PixelY(float r) { return static_cast<int>(400 + (-480 + 31 * r) * 800.0f / 1200.0f); }

bool Dark(uint32_t p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) < 30; }
} // namespace

class LevelFrames : public LevelTest
{
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        mImage.CreateEmpty(1280, 800);
    }
    void Draw(const char* theName)
    {
        std::fill(mImage.GetPixels(), mImage.GetPixels() + 1280 * 800, 0xFF000000u);
        Vesk::Graphics g(&mImage);
        SceneDraw(&g);
        if (const char* dir = std::getenv("QUOBBLE_LEVEL_FRAMES"))
        {
            ImageLib::Image copy(1280, 800);
            std::copy(mImage.GetPixels(), mImage.GetPixels() + 1280 * 800, copy.mBits);
            ImageLib::SavePNG(std::string(dir) + "/" + theName + ".png", &copy);
        }
    }
    uint32_t At(int x, int y) { return mImage.GetPixels()[y * 1280 + x]; }
    // Mean colour change over the inside of square (c, r) since theBefore.
    float Change(const std::vector<uint32_t>& theBefore, int c, int r)
    {
        long sum = 0, n = 0;
        for (int y = PixelY(r) + 3; y < PixelY(r + 1) - 3; ++y)
            for (int x = PixelX(c) + 3; x < PixelX(c + 1) - 3; ++x, ++n)
                for (int shift : {0, 8, 16})
                    sum += std::abs(static_cast<int>(theBefore[y * 1280 + x] >> shift & 0xFF) -
                                    static_cast<int>(At(x, y) >> shift & 0xFF));
        return n ? static_cast<float>(sum) / (3 * n) : 0;
    }
    // Share of non-dark pixels in a box.
    float Lit(int x0, int y0, int x1, int y1)
    {
        int lit = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                lit += Dark(At(x, y)) ? 0 : 1;
        return all ? static_cast<float>(lit) / all : 0;
    }

    Vesk::MemoryImage mImage;
};

TEST_F(LevelFrames, ArrivalWallFillWaveAndWin)
{
    Board* board = new Board();
    LevelObj* level = board->mLevel;
    Tick(400);
    Draw("arrival");
    // Rising pieces: lit pixels below the field's top border, none yet on it.
    EXPECT_GT(Lit(PixelX(4), PixelY(4) - 3, PixelX(35), PixelY(27)), 0.0f);
    TickUntilState(level, LEVEL_PLAYING);
    Tick(45);
    Draw("field");
    std::vector<uint32_t> field(mImage.GetPixels(), mImage.GetPixels() + 1280 * 800);
    auto change = [&](int c, int r) { return Change(field, c, r); };
    auto grey = [&](int x, int y) {
        uint32_t p = At(x, y);
        int red = p >> 16 & 0xFF, green = p >> 8 & 0xFF, blue = p & 0xFF;
        return std::abs(red - green) < 40 && std::abs(green - blue) < 40 && red > 120;
    };
    int onBorder = 0;
    for (int x = PixelX(5); x < PixelX(34); ++x)
        onBorder += grey(x, PixelY(4)) ? 1 : 0;
    EXPECT_GT(onBorder, (PixelX(34) - PixelX(5)) * 8 / 10) << "the top border is a pipe";

    LevelObj::PreviewSplit(20, 15, 1, 4, 27);
    LevelObj::CommitSplit(20, 15, 1, 4, 27);
    Tick(12);
    Draw("wall");
    EXPECT_TRUE(grey(PixelX(20), PixelY(27))) << "a wall's ends never flash";
    Tick(28);
    Draw("wave");
    EXPECT_GT(change(21, 12), 20.0f) << "squares next to the shot are filled first";
    EXPECT_LT(change(33, 5), 12.0f) << "far squares are still to come";
    for (int column = 18; mPlayer->mFillPercent < 85 && column > 5; column -= 2)
    {
        LevelObj::PreviewSplit(column, 15, 1, 4, 27);
        LevelObj::CommitSplit(column, 15, 1, 4, 27);
        Tick(40);
    }
    ASSERT_LT(TickUntilState(level, LEVEL_COMPLETED), 3000);
    Tick(100);
    Draw("won");
    int yellow = 0;
    for (int x = 300; x < 700; ++x)
    {
        uint32_t p = At(x, 410);
        yellow += (p >> 16 & 0xFF) > 200 && (p >> 8 & 0xFF) > 170 && (p & 0xFF) < 110 ? 1 : 0;
    }
    EXPECT_GT(yellow, 20) << "the level-complete sign";
    delete board;
}

// A screen-mode switch rebuilds every strip from its file; the filled
// squares must still show their fill afterwards.
TEST_F(LevelFrames, FillsShowAfterTheStripsAreRebuilt)
{
    Board* board = new Board();
    LevelObj* level = board->mLevel;
    TickUntilState(level, LEVEL_PLAYING);
    Tick(45);
    Draw("before-fill");
    std::vector<uint32_t> field(mImage.GetPixels(), mImage.GetPixels() + 1280 * 800);
    auto change = [&](int c, int r) { return Change(field, c, r); };
    LevelObj::PreviewSplit(20, 15, 1, 4, 27);
    LevelObj::CommitSplit(20, 15, 1, 4, 27);
    Tick(300);
    Draw("filled");
    float filled = change(21, 12);
    ASSERT_GT(filled, 20.0f) << "the square beside the wall is filled";

    BeginStripReload();
    while (gStripReloadInProgress)
        ReloadNextStrip();
    Tick(2);
    Draw("rebuilt");
    EXPECT_NEAR(change(21, 12), filled, 2.0f) << "the fill is shown as before the rebuild";
    delete board;
}
