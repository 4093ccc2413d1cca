#include <gtest/gtest.h>

#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageAnimation.h"
#include "framework/graphics/Rect.h"

using namespace Vesk;

namespace
{

struct PackedCase
{
    uint32_t mPacked;
    int mRed, mGreen, mBlue, mAlpha;
};

TEST(ColorTest, PackedValuesSplitAndZeroAlphaReadsOpaque)
{
    const PackedCase aCases[] = {
        {0x00123456, 0x12, 0x34, 0x56, 255},
        {0x80123456, 0x12, 0x34, 0x56, 128},
        {0xFF000000, 0, 0, 0, 255},
        {0x01FFFFFF, 255, 255, 255, 1},
    };
    for (const PackedCase& c : aCases)
    {
        Color aColor(static_cast<int>(c.mPacked));
        EXPECT_EQ(aColor.mRed, c.mRed) << std::hex << c.mPacked;
        EXPECT_EQ(aColor.mGreen, c.mGreen) << std::hex << c.mPacked;
        EXPECT_EQ(aColor.mBlue, c.mBlue) << std::hex << c.mPacked;
        EXPECT_EQ(aColor.mAlpha, c.mAlpha) << std::hex << c.mPacked;
    }
}

TEST(ColorTest, DefaultsWhitenessAndPacking)
{
    Color aDefault;
    EXPECT_EQ(aDefault.ToInt(), 0xFF000000u);
    EXPECT_TRUE(Color(255, 255, 255).IsWhite());
    EXPECT_FALSE(Color(255, 255, 255, 254).IsWhite());
    EXPECT_TRUE(Color(1, 2, 3, 4) != Color(1, 2, 3, 5));
    EXPECT_FALSE(Color(1, 2, 3, 4) != Color(1, 2, 3, 4));
    EXPECT_EQ(Color(0x12, 0x34, 0x56, 0x78).ToInt(), 0x78123456u);
    // Out-of-range parts spill into their neighbours, unmasked.
    EXPECT_EQ(Color(0, 0, 256, 0).ToInt(), 0x100u);
    int aRGB[3] = {7, 8, 9};
    Color aColor(1, 1, 1, 5);
    aColor.SetOpaqueFrom(aRGB);
    EXPECT_EQ(aColor.ToInt(), 0xFF070809u);
}

TEST(RectTest, IntersectionTable)
{
    struct Case
    {
        Rect a, b, expected;
    };
    const Case aCases[] = {
        {Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5)},
        {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), Rect(10, 0, 0, 5)}, // touching
        {Rect(0, 0, 10, 10), Rect(11, 0, 5, 5), Rect(0, 0, 0, 0)},  // disjoint
        {Rect(2, 3, 4, 5), Rect(0, 0, 100, 100), Rect(2, 3, 4, 5)},
        {Rect(0, 0, 10, 10), Rect(3, -5, 2, 30), Rect(3, 0, 2, 10)},
        {Rect(0, 0, 0x7FFFFFFF, 10), Rect(0x7FFFFF00, 0, 0x7FFFFFFF, 10),
         Rect(0x7FFFFF00, 0, 0xFF, 10)}, // no overflow at the far edge
    };
    for (const Case& c : aCases)
    {
        EXPECT_EQ(c.a.Intersection(c.b), c.expected);
        EXPECT_EQ(c.b.Intersection(c.a), c.expected);
        bool aCovers = c.expected.mWidth > 0 && c.expected.mHeight > 0;
        EXPECT_EQ(c.a.Overlaps(c.b), aCovers);
        EXPECT_EQ(c.b.Overlaps(c.a), aCovers);
    }
    RectD aTouch = RectD(0, 0, 1.5, 1).Intersection(RectD(1.5, 0, 1, 1));
    EXPECT_DOUBLE_EQ(aTouch.mX, 1.5);
    EXPECT_DOUBLE_EQ(aTouch.mWidth, 0);
    RectD aNone = RectD(0, 0, 1, 1).Intersection(RectD(2, 0, 1, 1));
    EXPECT_DOUBLE_EQ(aNone.mX, 0);
    EXPECT_DOUBLE_EQ(aNone.mWidth, 0);
}

// Records the fills that the Image defaults make.
class FillRecorder : public Image
{
public:
    std::vector<Rect> mFills;
    void FillRectangle(const Rect& theRect, const Color&, int) override
    {
        mFills.push_back(theRect);
    }
};

TEST(ImageTest, OutlineIsFourFillsAndSpansAreFills)
{
    FillRecorder anImage;
    anImage.OutlineRectangle(Rect(2, 3, 4, 5), gWhiteColor, DRAW_MODE_NORMAL);
    std::vector<Rect> anExpected = {Rect(2, 3, 5, 1), Rect(2, 8, 5, 1), Rect(2, 4, 1, 4),
                                    Rect(6, 4, 1, 4)};
    EXPECT_EQ(anImage.mFills, anExpected);

    anImage.mFills.clear();
    anImage.OutlineRectangle(Rect(5, 5, 0, 0), gWhiteColor, DRAW_MODE_NORMAL);
    anExpected = {Rect(5, 5, 1, 1), Rect(5, 5, 1, 1), Rect(5, 6, 1, -1), Rect(5, 6, 1, -1)};
    EXPECT_EQ(anImage.mFills, anExpected);

    anImage.mFills.clear();
    Span aSpans[2] = {{4, 1, 3}, {5, 2, 7}};
    anImage.FillSpans(aSpans, 2, gWhiteColor, DRAW_MODE_NORMAL);
    anExpected = {Rect(1, 4, 3, 1), Rect(2, 5, 7, 1)};
    EXPECT_EQ(anImage.mFills, anExpected);
}

TEST(ImageTest, CopyKeepsGridAndAnimationButNotPath)
{
    Image anImage;
    anImage.mFilePath = "images/bug";
    anImage.mWidth = 30;
    anImage.mHeight = 20;
    anImage.mNumCols = 3;
    anImage.mNumRows = 2;
    anImage.mAnimation = new ImageAnimation();
    anImage.mAnimation->mFrameMap = {2, 1, 0};

    Image aCopy(anImage);
    EXPECT_TRUE(aCopy.mFilePath.empty());
    EXPECT_EQ(aCopy.mWidth, 30);
    EXPECT_EQ(aCopy.mHeight, 20);
    EXPECT_EQ(aCopy.mNumCols, 3);
    EXPECT_EQ(aCopy.mNumRows, 2);
    ASSERT_NE(aCopy.mAnimation, nullptr);
    EXPECT_NE(aCopy.mAnimation, anImage.mAnimation);
    EXPECT_EQ(aCopy.mAnimation->mFrameMap, anImage.mAnimation->mFrameMap);

    Image anOther;
    anOther.CopyAnimationFrom(Image());
    EXPECT_EQ(anOther.mAnimation, nullptr);
    anOther.CopyAnimationFrom(anImage);
    EXPECT_EQ(anOther.mNumCols, 3);
    ASSERT_NE(anOther.mAnimation, nullptr);
    EXPECT_EQ(anOther.mAnimation->mFrameMap.size(), 3u);
}

TEST(ImageTest, NullImageDrawsNothing)
{
    EXPECT_FALSE(gNullImage.FillPolygon(nullptr, 0, Rect(), gWhiteColor, 0, 0, 0, false));
    EXPECT_EQ(gNullImage.GetWidth(), 0);
    EXPECT_EQ(gNullImage.GetHeight(), 0);
}

struct SetupCase
{
    const char* mName;
    int mKind;
    int mFrameDelay;
    std::vector<int> mDelays;
    int mCount, mBegin, mEnd;
    std::vector<int> mExpectedMap;
    int mExpectedCount;
    std::vector<int> mExpectedDelays;
    int mExpectedTotal;
};

TEST(ImageAnimationTest, SetupTable)
{
    const SetupCase aCases[] = {
        {"pingpong of 1 keeps no map", ANIM_PINGPONG, 1, {}, 1, 0, 0, {}, 1, {}, 1},
        {"pingpong of 3", ANIM_PINGPONG, 1, {}, 3, 0, 0, {0, 1, 2, 1}, 4, {}, 4},
        {"pingpong of 4", ANIM_PINGPONG, 2, {}, 4, 0, 0, {0, 1, 2, 3, 2, 1}, 6, {}, 12},
        {"pingpong of 2", ANIM_PINGPONG, 1, {}, 2, 0, 0, {0, 1}, 2, {}, 2},
        {"begin delay", ANIM_LOOP, 2, {}, 3, 5, 0, {}, 3, {5, 2, 2}, 9},
        {"begin and end delay", ANIM_ONCE, 3, {}, 3, 5, 7, {}, 3, {5, 3, 7}, 15},
        {"zero count and delay", ANIM_LOOP, 0, {}, 0, 0, 0, {}, 1, {}, 1},
        {"per-frame list cut and filled", ANIM_LOOP, 4, {1, 0, 9, 9, 9}, 3, 0, 0, {}, 3,
         {1, 4, 9}, 14},
    };
    for (const SetupCase& c : aCases)
    {
        ImageAnimation anAnim;
        anAnim.mKind = c.mKind;
        anAnim.mFrameDelay = c.mFrameDelay;
        anAnim.mPerFrameDelays = c.mDelays;
        anAnim.Setup(c.mCount, c.mBegin, c.mEnd);
        EXPECT_EQ(anAnim.mFrameMap, c.mExpectedMap) << c.mName;
        EXPECT_EQ(anAnim.mFrameCount, c.mExpectedCount) << c.mName;
        EXPECT_EQ(anAnim.mPerFrameDelays, c.mExpectedDelays) << c.mName;
        EXPECT_EQ(anAnim.mTotalTime, c.mExpectedTotal) << c.mName;
    }
}

TEST(ImageAnimationTest, SetFrameDelayGrowsWithZeros)
{
    ImageAnimation anAnim;
    anAnim.SetFrameDelay(3, 8);
    EXPECT_EQ(anAnim.mPerFrameDelays, (std::vector<int>{0, 0, 0, 8}));
    anAnim.SetFrameDelay(1, 2);
    EXPECT_EQ(anAnim.mPerFrameDelays, (std::vector<int>{0, 2, 0, 8}));
}

} // namespace
