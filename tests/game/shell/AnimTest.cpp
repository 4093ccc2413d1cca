#include <algorithm>
#include <cstring>
#include <string>

#include "SceneFixture.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/services/FloatMatrix3.h"

using namespace ShellTests;

namespace
{
const uint32_t kRed = 0xffff0000, kGreen = 0xff00ff00, kBlue = 0xff0000ff;

// theColumns x theRows cells of theCell pixels, cell i filled with colours[i % 3].
std::vector<uint32_t> CellPixels(int theColumns, int theRows, int theCell)
{
    const uint32_t colours[] = {kRed, kGreen, kBlue};
    int width = theColumns * theCell;
    std::vector<uint32_t> pixels(width * theRows * theCell);
    for (int y = 0; y < theRows * theCell; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * width + x] = colours[((y / theCell) * theColumns + x / theCell) % 3];
    return pixels;
}

// The rasteriser may round a channel down by one.
bool Near(uint32_t theA, uint32_t theB)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        int a = (theA >> shift) & 255, b = (theB >> shift) & 255;
        if (a - b > 2 || b - a > 2)
            return false;
    }
    return true;
}

Vesk::DDImage* CellPicture(int theColumns, int theRows, int theCell)
{
    std::vector<uint32_t> pixels = CellPixels(theColumns, theRows, theCell);
    Vesk::DDImage* picture = new Vesk::DDImage();
    picture->SetPixels(pixels.data(), theColumns * theCell, theRows * theCell, true);
    return picture;
}
} // namespace

class AnimTest : public SceneTest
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
        SceneTest::TearDown();
    }
    // The pixel at the centre where frame theFrame of theStrip is drawn.
    uint32_t CentreOf(Anim* theStrip, int theFrame)
    {
        Vesk::MemoryImage screen;
        screen.CreateEmpty(40, 40);
        Vesk::Graphics g(&screen);
        Vesk::PlaneTransform identity;
        theStrip->DrawFrame(&g, 20, 20, identity, 0, 0, theFrame);
        return screen.GetPixels()[20 * 40 + 20];
    }
    FolderScope mFolder{testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(AnimTest, FramesAreOddSizedAtTheScreenScale)
{
    struct Case
    {
        int cell;
        float scale;
        int expected;
    } cases[] = {{64, 0.5f, 33}, {31, 1, 31}, {30, 1, 31}, {10, 0.3f, 3}, {64, 0.25f, 17}};
    for (const Case& c : cases)
    {
        Anim strip;
        strip.Build(CellPicture(2, 1, c.cell), 2, c.scale, c.scale, c.cell, c.cell, 2);
        EXPECT_EQ(strip.GetScaledCellWidth(), c.expected) << c.cell << " at " << c.scale;
        EXPECT_EQ(strip.mFrames[1].mX, c.expected);
        EXPECT_EQ(strip.mFrames[1].mRight, 2 * c.expected - 1);
        EXPECT_EQ(strip.GetCellWidth(), c.cell);
    }
}

TEST_F(AnimTest, FrameCountsAreClampedToTheCellsAndTo256)
{
    struct Case
    {
        int columns, rows, cell, count, expected;
    } cases[] = {{2, 2, 5, 10, 4}, {20, 20, 3, 300, 256}, {3, 1, 5, 2, 2}, {3, 1, 5, -1, 0}};
    for (const Case& c : cases)
    {
        Anim strip;
        strip.Build(CellPicture(c.columns, c.rows, c.cell), 1, 1, 1, c.cell, c.cell, c.count);
        EXPECT_EQ(strip.mFrameCount, c.expected) << c.count << " frames asked";
        CentreOf(&strip, c.count); // never past the frame table
    }
}

TEST_F(AnimTest, PictureNarrowerThanItsCellHasNoFrames)
{
    Anim strip;
    strip.Build(CellPicture(1, 1, 8), 2, 1, 1, 16, 8, 1);
    EXPECT_EQ(strip.mFrameCount, 0);
    EXPECT_EQ(strip.mColumns, 0);
    EXPECT_EQ(CentreOf(&strip, 0), 0u);
}

TEST_F(AnimTest, FrameIndexesOutsideTheStripDrawTheNearestEnd)
{
    Anim strip;
    strip.Build(CellPicture(3, 1, 5), 1, 1, 1, 5, 5, 3);
    struct Case
    {
        int frame;
        uint32_t colour;
    } cases[] = {{-4, kRed}, {0, kRed}, {1, kGreen}, {2, kBlue}, {3, kBlue}, {99, kBlue}};
    for (const Case& c : cases)
        EXPECT_TRUE(Near(CentreOf(&strip, c.frame), c.colour)) << "frame " << c.frame;
}

// A negative extra size crops the frame from its right or bottom edge, down
// to nothing: never a band of the neighbouring cell above or to the left.
TEST_F(AnimTest, NegativeExtraSizeCropsTheFrameDownToNothing)
{
    Anim strip;
    strip.Build(CellPicture(1, 2, 31), 1, 1, 1, 31, 31, 2); // frame 1: green under red
    struct Case
    {
        float extraW, extraH;
        int rows, columns; // of green drawn
    } cases[] = {{0, 0, 31, 31},   {0, -15, 16, 31},    {-20, 0, 31, 11}, {0, -31, 0, 0},
                 {0, -62, 0, 0},   {0, -1200, 0, 0},    {-62, 0, 0, 0},   {-40, -40, 0, 0}};
    for (const Case& c : cases)
    {
        Vesk::MemoryImage screen;
        screen.CreateEmpty(100, 100);
        {
            Vesk::Graphics g(&screen);
            Vesk::PlaneTransform identity;
            strip.DrawFrame(&g, 50, 50, identity, c.extraW, c.extraH, 1);
        }
        int top = 100, bottom = -1, left = 100, right = -1, other = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
            {
                uint32_t p = screen.GetPixels()[y * 100 + x];
                if (p == 0)
                    continue;
                if (!Near(p, kGreen))
                {
                    ++other;
                    continue;
                }
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
        SCOPED_TRACE(std::to_string(c.extraW) + " x " + std::to_string(c.extraH));
        EXPECT_EQ(other, 0) << "nothing but the frame's own green";
        EXPECT_EQ(std::max(bottom - top + 1, 0), c.rows);
        EXPECT_EQ(std::max(right - left + 1, 0), c.columns);
    }
}

TEST_F(AnimTest, UnscaledSingleFrameKeepsThePictureAndStaysInsideIt)
{
    struct Case
    {
        int width, height;
        int frameW, frameH;
    } cases[] = {{9, 7, 9, 7}, {10, 7, 10, 7}, {10, 8, 10, 8}};
    for (const Case& c : cases)
    {
        Anim strip;
        Vesk::DDImage* picture = SolidPicture(c.width, c.height, kGreen);
        strip.Build(picture, 0, 0.5f, 0.5f, 0, 0, 1);
        EXPECT_EQ(strip.mPicture, picture);
        EXPECT_EQ(strip.mFrames[0].mWidth, c.frameW);
        EXPECT_EQ(strip.mFrames[0].mHeight, c.frameH);
        EXPECT_EQ(strip.mFrames[0].mRight, c.frameW - 1);
    }
}

TEST_F(AnimTest, LoadsShareByNameIgnoringCaseModeAndCount)
{
    WritePicture("images/cells", 15, 5, CellPixels(3, 1, 5));
    Anim* first = LoadAnim("images/cells", 2, false, 5, 5, 3, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mFrameCount, 3);
    EXPECT_EQ(LoadAnim("IMAGES/Cells", 2, true, 1, 1, 3, true), first);
    EXPECT_EQ(first->mRefCount, 2);
    Anim* otherCount = LoadAnim("images/cells", 2, false, 5, 5, 2, false);
    Anim* otherMode = LoadAnim("images/cells", 1, false, 5, 5, 3, false);
    EXPECT_NE(otherCount, first);
    EXPECT_NE(otherMode, first);
    EXPECT_EQ(gStripList.size(), 3u);

    // Released to 0 a strip stays loaded and is handed out again.
    first->Release();
    first->Release();
    first->Release();
    EXPECT_EQ(first->mRefCount, 0);
    EXPECT_EQ(LoadAnim("images/cells", 2, false, 5, 5, 3, false), first);
}

TEST_F(AnimTest, StripsDrawnOnlyOnOtherScreensGiveUpTheirPicturesInALevel)
{
    WritePicture("images/cells", 15, 5, CellPixels(3, 1, 5));
    Anim* menu = LoadAnim("images/cells", 2, false, 5, 5, 3, false);
    Anim* level = LoadAnim("images/cells", 1, false, 5, 5, 3, false);
    Anim* both = LoadAnim("images/cells", 2, false, 5, 5, 2, false);
    Anim* unseen = LoadAnim("images/cells", 1, false, 5, 5, 2, false);
    WritePicture("images/fill", 31, 31, CellPixels(1, 1, 31));
    gFillStrip = new Anim();
    LoadFillPicture("images/fill");
    SetStripsDrawnInLevel(false);
    uint32_t menuFrame = CentreOf(menu, 1);
    CentreOf(both, 1);
    CentreOf(gFillStrip, 0);
    SetStripsDrawnInLevel(true);
    CentreOf(level, 1);
    CentreOf(both, 0);
    AnimFrame frames[3];
    std::memcpy(frames, menu->mFrames, sizeof frames);

    ReleaseOtherScreenStrips();
    EXPECT_EQ(menu->mPicture, nullptr);
    for (Anim* kept : {level, both, unseen, gFillStrip})
        EXPECT_NE(kept->mPicture, nullptr) << kept->mScaleMode << " " << kept->mFrameCount;
    // Sizes and frames stay while it is away; drawn again, it reads its
    // picture again and draws as before.
    EXPECT_EQ(menu->mFrameCount, 3);
    EXPECT_EQ(std::memcmp(frames, menu->mFrames, sizeof frames), 0);
    EXPECT_EQ(LoadAnim("images/cells", 2, false, 5, 5, 3, false), menu);
    EXPECT_EQ(CentreOf(menu, 1), menuFrame);
    EXPECT_NE(menu->mPicture, nullptr);
    // Drawn in a level now, it stays at the next level.
    ReleaseOtherScreenStrips();
    EXPECT_NE(menu->mPicture, nullptr);
    gFillStrip->Delete();
}

TEST_F(AnimTest, StripsOfAScreenOutsideLevelsGoBeforeTheyAreDrawnAndComeBackWhole)
{
    WritePicture("images/machine", 15, 5, CellPixels(3, 1, 5));
    Anim* village = LoadAnim("images/machine", 2, false, 5, 5, 3, false);
    village->mOutsideLevelsOnly = true;
    Vesk::MemoryImage* picture = village->mPicture;
    ASSERT_NE(picture, nullptr);
    std::vector<uint32_t> pixels(picture->GetPixels(), picture->GetPixels() + picture->mWidth * picture->mHeight);
    int width = picture->mWidth, height = picture->mHeight;

    ReleaseOtherScreenStrips();
    ASSERT_EQ(village->mPicture, nullptr);
    SetStripsDrawnInLevel(false);
    CentreOf(village, 2);
    ASSERT_NE(village->mPicture, nullptr);
    ASSERT_EQ(village->mPicture->mWidth, width);
    ASSERT_EQ(village->mPicture->mHeight, height);
    EXPECT_EQ(std::memcmp(village->mPicture->GetPixels(), pixels.data(), pixels.size() * 4), 0);

    // Once a level has drawn it, it stays.
    SetStripsDrawnInLevel(true);
    CentreOf(village, 0);
    ReleaseOtherScreenStrips();
    EXPECT_NE(village->mPicture, nullptr);
}

TEST_F(AnimTest, StripsFollowThePositionScaleUnlessUnscaledOrUniform)
{
    WritePicture("images/big", 40, 20, std::vector<uint32_t>(800, kRed));
    gPositionScaleX = 0.5f;
    gPositionScaleY = 0.25f;
    struct Case
    {
        const char* name;
        bool unscaled, uniform;
        int w, h;
    } cases[] = {{"images/big", false, false, 21, 5}, {"images/BIG", true, false, 41, 21},
                 {"images/Big", false, true, 21, 11}};
    int mode = 0;
    for (const Case& c : cases)
    {
        Anim* strip = LoadAnim(c.name, 1 + mode++, c.unscaled, 40, 20, 1, c.uniform);
        EXPECT_EQ(strip->GetScaledCellWidth(), c.w) << c.name;
        EXPECT_EQ(strip->GetScaledCellHeight(), c.h) << c.name;
    }
}

TEST_F(AnimTest, UnreadablePictureGivesAnEmptyStripAndLogsItsName)
{
    testing::internal::CaptureStderr();
    Anim* strip = LoadAnim("images/nothing_here", 2, false, 10, 10, 4, false);
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->mFrameCount, 0);
    EXPECT_EQ(strip->mPicture, nullptr);
    EXPECT_NE(log.find("images/nothing_here"), std::string::npos) << log;
    EXPECT_EQ(CentreOf(strip, 0), 0u);
}

TEST_F(AnimTest, WithoutAnApplicationNothingLoads)
{
    Vesk::VeskAppBase* app = gStripApp;
    gStripApp = nullptr;
    EXPECT_EQ(LoadAnim("images/cells", 2, false, 5, 5, 3, false), nullptr);
    gStripApp = app;
}

TEST_F(AnimTest, FillPictureCutsCellsOf31AndClampsTo256)
{
    struct Case
    {
        int columns, rows, expected;
    } cases[] = {{4, 3, 12}, {20, 20, 256}};
    for (const Case& c : cases)
    {
        WritePicture("images/fill", c.columns * 31, c.rows * 31, CellPixels(c.columns, c.rows, 31));
        gFillStrip = new Anim();
        LoadFillPicture("images/fill");
        EXPECT_EQ(gFillStrip->mFrameCount, c.expected);
        EXPECT_EQ(gFillStrip->GetCellWidth(), 31);
        EXPECT_EQ(gStripList.back(), gFillStrip);
        gFillStrip->Delete();
        EXPECT_EQ(gFillStrip, nullptr);
    }
}

TEST_F(AnimTest, ReloadRebuildsOneStripPerFrameBehindAGrowingBar)
{
    WritePicture("images/reload", 8, 8, std::vector<uint32_t>(64, kBlue));
    for (int i = 0; i < 10; ++i)
    {
        std::string name = "images/cells" + std::to_string(i);
        WritePicture(name, 15, 5, CellPixels(3, 1, 5));
        LoadAnim(name.c_str(), 1, false, 5, 5, 1 + i % 3, false);
    }
    ASSERT_EQ(gStripList.size(), 10u);
    gPositionScaleX = gPositionScaleY = 2;
    mApp->mWidth = 200;
    mApp->mHeight = 300;
    BeginStripReload();
    std::vector<int> bars;
    int frames = 0;
    auto measure = [&] {
        Vesk::MemoryImage screen;
        screen.CreateEmpty(200, 300);
        Vesk::Graphics g(&screen);
        DrawReloadScreen(&g);
        const uint32_t* row = screen.GetPixels() + 160 * 200;
        int yellow = 0, track = 0;
        for (int x = 0; x < 200; ++x)
        {
            yellow += row[x] == 0xfffff500;
            track += row[x] == 0xff403c00;
        }
        EXPECT_EQ(screen.GetPixels()[0], 0xff202000u);
        EXPECT_TRUE(Near(screen.GetPixels()[58 * 200 + 100], kBlue)) << "the reload picture above the bar";
        bars.push_back(yellow);
        return yellow + track;
    };
    while (gStripReloadInProgress)
    {
        EXPECT_EQ(measure(), 40) << "the track is 4 pixels per strip";
        ReloadNextStrip();
        ++frames;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(bars, (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40}));
    EXPECT_EQ(gStripList[0]->GetScaledCellWidth(), 11);
    EXPECT_EQ(gStripList[5]->mFrameCount, 3);
}
