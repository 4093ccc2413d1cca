// Tracing motion paths from synthetic pictures and from the sample content's
// three path pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SampleContent.h"
#include "SceneFixture.h"
#include "framework/graphics/ImageLib.h"
#include "game/shell/MotionPath.h"

using namespace ShellTests;

namespace
{
const uint32_t kWhite = 0xFFFFFFFF;
const uint32_t kRed = 0xFFFF0000;
const float kPi = 3.14159265f;

struct Picture
{
    int mWidth, mHeight;
    std::vector<uint32_t> mPixels;
    Picture(int w, int h) : mWidth(w), mHeight(h), mPixels(static_cast<size_t>(w * h), 0xFF000000) {}
    void Set(int x, int y, uint32_t p) { mPixels[static_cast<size_t>(y * mWidth + x)] = p; }
};

// Each test writes its pictures into a folder of its own and traces them
// through the game's picture reading.
class MotionPathTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("QUOBBLE_DEBUG_OUTPUT", "1", 1);
        mPath->Init();
        mPath->mApp = TestGameApp();
    }

    // Traces the picture and returns what was logged meanwhile.
    std::string Trace(const char* theName, const Picture& thePicture)
    {
        std::string name = std::string("images/") + theName;
        WritePicture(name, thePicture.mWidth, thePicture.mHeight, thePicture.mPixels);
        testing::internal::CaptureStderr();
        mPath->LoadFromImage(name.c_str());
        return testing::internal::GetCapturedStderr();
    }

    FolderScope mFolder{"paths"};
    std::unique_ptr<MotionPath> mPath = std::make_unique<MotionPath>();
};

TEST(PathPixelKindTest, ColoursAndOutside)
{
    struct Case
    {
        uint32_t mPixel;
        int mKind;
    } cases[] = {
        {0xFFFFFFFF, 4}, {0x00FFFFFF, 4}, // alpha is ignored
        {0xFFFF0000, 3}, {0xFFFF00FF, 3}, {0xFFFFFF00, 3}, {0xFF010000, 3}, {0xFF00FF00, 2}, {0xFF00FFFF, 2},
        {0xFF000100, 2}, {0xFF0000FF, 1}, {0xFF000001, 1}, {0xFF000000, 0}, {0x00000000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathPixelKind(0, 0, 1, &c.mPixel, 1), c.mKind) << std::hex << c.mPixel;
    uint32_t white = kWhite;
    EXPECT_EQ(PathPixelKind(-1, 0, 1, &white, 1), 0);
    EXPECT_EQ(PathPixelKind(1, 0, 1, &white, 1), 0);
    EXPECT_EQ(PathPixelKind(0, 1, 1, &white, 1), 0);
}

TEST_F(MotionPathTest, SingleWhitePixelIsOnePointHeadingZero)
{
    Picture p(5, 5);
    p.Set(2, 3, kWhite);
    EXPECT_EQ(Trace("one", p), "");
    ASSERT_EQ(mPath->mCount, 1);
    EXPECT_EQ(mPath->mX[0], 0);
    EXPECT_EQ(mPath->mY[0], 0);
    EXPECT_EQ(mPath->mHeading[0], 0);
    EXPECT_FALSE(mPath->IsUsable());
}

TEST_F(MotionPathTest, StraightLinesGiveOffsetsAndHeadings)
{
    struct Case
    {
        const char* mName;
        int mStepX, mStepY; // direction of the line from its white start
        float mHeading;
    } cases[] = {
        {"right", 1, 0, 0},
        {"up", 0, -1, kPi / 2},
        {"down", 0, 1, -kPi / 2},
        {"up-right", 1, -1, kPi / 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Picture p(40, 40);
        int x0 = c.mStepX < 0 ? 35 : 4, y0 = c.mStepY < 0 ? 35 : 4;
        for (int i = 0; i < 30; ++i)
            p.Set(x0 + i * c.mStepX, y0 + i * c.mStepY, i == 0 ? kWhite : kRed);
        EXPECT_EQ(Trace(c.mName, p), "");
        ASSERT_EQ(mPath->mCount, 30);
        for (int i = 0; i < 30; ++i)
        {
            EXPECT_EQ(mPath->mX[i], i * c.mStepX);
            EXPECT_EQ(mPath->mY[i], i * c.mStepY);
            EXPECT_NEAR(mPath->mHeading[i], c.mHeading, 1e-5);
        }
    }
}

TEST_F(MotionPathTest, LaterWhitePixelInRowOrderIsTheStart)
{
    Picture p(12, 4);
    for (int x = 1; x <= 10; ++x)
        p.Set(x, 2, kRed);
    p.Set(1, 2, kWhite);
    p.Set(10, 2, kWhite); // later in row order: the path runs leftwards from here
    EXPECT_EQ(Trace("two whites", p), "");
    ASSERT_EQ(mPath->mCount, 10);
    EXPECT_EQ(mPath->mX[1], -1);
    EXPECT_EQ(mPath->mX[9], -9);
}

TEST_F(MotionPathTest, ChainTakesTheFirstNeighbourInListOrder)
{
    // From the start at (1, 1) both (2, 1) and (2, 2) touch it; (2, 1) comes
    // first in row order, and (2, 2) still touches (2, 1).
    Picture p(5, 5);
    p.Set(1, 1, kWhite);
    p.Set(2, 1, kRed);
    p.Set(2, 2, kRed);
    p.Set(3, 3, kRed);
    EXPECT_EQ(Trace("fork", p), "");
    ASSERT_EQ(mPath->mCount, 4);
    EXPECT_EQ(mPath->mX[1], 1);
    EXPECT_EQ(mPath->mY[1], 0);
    EXPECT_EQ(mPath->mX[2], 1);
    EXPECT_EQ(mPath->mY[2], 1);
}

// Headings are averaged as numbers: a path turning from up-left to down-left
// averages 3pi/4 and -3pi/4 to nearly 0 at its turn, not to pi.
TEST_F(MotionPathTest, HeadingsAverageWithoutWrapAround)
{
    Picture p(40, 40);
    for (int i = 0; i <= 15; ++i)
        p.Set(30 - i, 20 - i, i == 0 ? kWhite : kRed);
    for (int k = 1; k <= 15; ++k)
        p.Set(15 - k, 5 + k, kRed);
    EXPECT_EQ(Trace("peak", p), "");
    ASSERT_EQ(mPath->mCount, 31);
    EXPECT_NEAR(mPath->mHeading[2], 3 * kPi / 4, 1e-5);
    EXPECT_NEAR(mPath->mHeading[15], kPi / 25, 1e-5);
    EXPECT_NEAR(mPath->mHeading[28], -3 * kPi / 4, 1e-5);
}

TEST_F(MotionPathTest, UnreachedPixelsAreLogged)
{
    Picture p(20, 5);
    for (int x = 0; x < 5; ++x)
        p.Set(x, 1, x == 0 ? kWhite : kRed);
    p.Set(12, 3, kRed);
    std::string log = Trace("gap", p);
    EXPECT_NE(log.find("gap"), std::string::npos) << log;
    EXPECT_NE(log.find("reaches 5 of 6"), std::string::npos) << log;
    EXPECT_EQ(mPath->mCount, 5);
}

TEST_F(MotionPathTest, CollectionStopsAtTheTableSize)
{
    Picture p(100, 60); // 6000 lit pixels
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            p.Set(x, y, kRed);
    p.Set(0, 0, kWhite);
    std::string log = Trace("full", p);
    EXPECT_NE(log.find("more than 5040"), std::string::npos) << log;
    EXPECT_GT(mPath->mCount, 1);
    EXPECT_LE(mPath->mCount, MotionPath::kMaxPoints);
}

TEST_F(MotionPathTest, MissingOrEmptyPictureGivesNoPoints)
{
    mPath->mCount = 7;
    testing::internal::CaptureStderr();
    mPath->LoadFromImage("images/no_such_path");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mPath->mCount, 0);
    EXPECT_NE(log.find("images/no_such_path"), std::string::npos) << log;
    EXPECT_FALSE(mPath->IsUsable());

    EXPECT_NE(Trace("black", Picture(8, 8)).find("no points"), std::string::npos);
    EXPECT_EQ(mPath->mCount, 0);
}

// The game's own path pictures are one line each from the start to the end.
TEST_F(MotionPathTest, SampleContentPathsTraceToOneChain)
{
    ASSERT_TRUE(LinkSamplePictures());
    for (const char* name : {"images/path_fly", "images/path_moth", "images/meta/meta_livespath"})
    {
        SCOPED_TRACE(name);
        std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(name));
        ASSERT_TRUE(picture);
        int lit = 0;
        for (int i = 0; i < picture->mWidth * picture->mHeight; ++i)
            lit += (picture->mBits[i] & 0xFFFFFF) != 0;
        testing::internal::CaptureStderr();
        mPath->LoadFromImage(name);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(mPath->mCount, lit);
        EXPECT_TRUE(mPath->IsUsable());
        EXPECT_EQ(mPath->mX[0], 0);
        EXPECT_EQ(mPath->mY[0], 0);
    }
}
} // namespace
