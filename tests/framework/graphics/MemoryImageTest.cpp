#include <gtest/gtest.h>

#include <vector>

#include "PictureFixtures.h"
#include "framework/graphics/MemoryImage.h"

using namespace Vesk;
using namespace TestPictures;

namespace
{

std::vector<uint32_t> DistinctColors(int theCount)
{
    std::vector<uint32_t> aPixels;
    for (int i = 0; i < theCount; i++)
        aPixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 0x010203));
    return aPixels;
}

TEST(MemoryImageTest, NewPictureIsEmptyAndReadsAsZeros)
{
    MemoryImage anImage;
    EXPECT_EQ(anImage.mWidth, 0);
    EXPECT_EQ(anImage.mBits, nullptr);
    EXPECT_EQ(anImage.mApp, nullptr);
    anImage.CreateEmpty(4, 3);
    EXPECT_TRUE(anImage.mHasTrans);
    EXPECT_TRUE(anImage.mHasAlpha);
    EXPECT_EQ(Pixels(anImage), std::vector<uint32_t>(12, 0));
    EXPECT_EQ(anImage.mBits[12], BITS_GUARD_VALUE);
    anImage.CommitBits();
    EXPECT_TRUE(anImage.mHasTrans);
    EXPECT_FALSE(anImage.mHasAlpha);
}

TEST(MemoryImageTest, CommitBitsClassifiesAlpha)
{
    struct Case
    {
        std::vector<uint32_t> mPixels;
        bool mTrans, mAlpha;
    };
    const Case aCases[] = {
        {{0xFF000000, 0xFFFFFFFF}, false, false},
        {{0xFF000000, 0x00FFFFFF}, true, false},
        {{0xFE000000, 0xFFFFFFFF}, false, true},
        {{0x01000000, 0x00000000}, true, true},
    };
    for (const Case& c : aCases)
    {
        MemoryImage anImage;
        Fill(anImage, 2, 1, c.mPixels);
        EXPECT_EQ(anImage.mHasTrans, c.mTrans);
        EXPECT_EQ(anImage.mHasAlpha, c.mAlpha);
        EXPECT_FALSE(anImage.mNeedsCommit);
    }
}

TEST(MemoryImageTest, ForcedFlagsSurviveDrawingAndCommit)
{
    MemoryImage anImage;
    FillSolid(anImage, 3, 3, 0xFF102030);
    anImage.ForceAlphaFlags(false, false);
    anImage.ClearRectangle(Rect(0, 0, 2, 2));
    anImage.CommitBits();
    EXPECT_FALSE(anImage.mHasTrans);
    EXPECT_FALSE(anImage.mHasAlpha);
}

TEST(MemoryImageTest, SetPixelsOfOwnBitsDoesNothing)
{
    MemoryImage anImage;
    FillSolid(anImage, 2, 2, 0xFF00FF00);
    int aCount = anImage.mChangeCount;
    anImage.SetPixels(anImage.mBits, 2, 2, true);
    EXPECT_EQ(anImage.mChangeCount, aCount);
    anImage.SetPixels(std::vector<uint32_t>(4, 1).data(), 2, 2, false);
    EXPECT_EQ(anImage.mChangeCount, aCount + 1);
    EXPECT_TRUE(anImage.mNeedsCommit);
}

TEST(MemoryImageTest, QuantizerAcceptsUpTo256Colours)
{
    MemoryImage anImage;
    std::vector<uint32_t> aPixels = DistinctColors(256);
    aPixels.insert(aPixels.end(), aPixels.rbegin(), aPixels.rend());
    Fill(anImage, 32, 16, aPixels);
    ASSERT_TRUE(anImage.Palletize());
    EXPECT_EQ(anImage.mBits, nullptr);
    ASSERT_NE(anImage.mPaletteColors, nullptr);
    // Palette order is the order of first appearance.
    EXPECT_EQ(anImage.mPaletteColors[0], aPixels[0]);
    EXPECT_EQ(anImage.mPaletteColors[255], aPixels[255]);
    EXPECT_EQ(anImage.mPaletteIndices[256], 255);
    EXPECT_TRUE(anImage.Palletize()); // already in palette form

    EXPECT_EQ(Pixels(anImage), aPixels);
    EXPECT_EQ(anImage.mPaletteColors, nullptr);
    EXPECT_EQ(anImage.mPaletteIndices, nullptr);
    EXPECT_TRUE(anImage.mPalettizeWanted);
}

TEST(MemoryImageTest, QuantizerRefusesThe257thColour)
{
    MemoryImage anImage;
    std::vector<uint32_t> aPixels = DistinctColors(257);
    aPixels.push_back(aPixels[0]);
    aPixels.push_back(aPixels[1]);
    aPixels.push_back(aPixels[2]);
    Fill(anImage, 26, 10, aPixels);
    EXPECT_FALSE(anImage.Palletize());
    EXPECT_FALSE(anImage.mPalettizeWanted);
    EXPECT_EQ(anImage.mPaletteColors, nullptr);
    EXPECT_EQ(anImage.mPaletteIndices, nullptr);
    EXPECT_EQ(Pixels(anImage), aPixels);
}

TEST(MemoryImageTest, RunLengthsOfAlphaClasses)
{
    MemoryImage anImage;
    Fill(anImage, 6, 2,
         {0x00000000, 0x00FFFFFF, 0xFF000000, 0xFF123456, 0xFFFFFFFF, 0x80000000,
          0x80000000, 0x81000000, 0xFF000000, 0x00000000, 0x00000000, 0xFF000000});
    const unsigned char* aRuns = anImage.GetRLAlphaData();
    std::vector<int> aBytes(aRuns, aRuns + 12);
    // Runs never cross rows.
    EXPECT_EQ(aBytes, (std::vector<int>{2, 1, 3, 2, 1, 1, 2, 1, 1, 2, 1, 1}));

    MemoryImage aLong;
    FillSolid(aLong, 300, 1, 0xFF000000);
    aRuns = aLong.GetRLAlphaData();
    for (int i = 0; i < 46; i++)
        ASSERT_EQ(aRuns[i], 255) << i;
    EXPECT_EQ(aRuns[46], 254);
    EXPECT_EQ(aRuns[297], 3);
    EXPECT_EQ(aRuns[298], 2);
    EXPECT_EQ(aRuns[299], 1);

    MemoryImage aColumn;
    FillSolid(aColumn, 1, 4, 0xFF000000);
    aRuns = aColumn.GetRLAlphaData();
    EXPECT_EQ(std::vector<int>(aRuns, aRuns + 4), (std::vector<int>{1, 1, 1, 1}));
}

TEST(MemoryImageTest, RunLengthsSurvivePaletteFormAndDropOnChange)
{
    MemoryImage anImage;
    Fill(anImage, 4, 1, {0x00000000, 0xFF000000, 0xFF000000, 0x80808080});
    ASSERT_TRUE(anImage.Palletize());
    const unsigned char* aRuns = anImage.GetRLAlphaData();
    EXPECT_EQ(std::vector<int>(aRuns, aRuns + 4), (std::vector<int>{1, 2, 1, 1}));
    EXPECT_NE(anImage.mPaletteIndices, nullptr); // reading runs keeps the palette form
    anImage.MarkBitsChanged();
    EXPECT_EQ(anImage.mRLAlphaData, nullptr);
}

TEST(MemoryImageTest, AdditiveRunsSplitBlackFromColour)
{
    MemoryImage anImage;
    // A transparent pixel premultiplies to black whatever its colour.
    Fill(anImage, 5, 1, {0xFF000000, 0x00FFFFFF, 0xFF010000, 0xFF000100, 0xFF000000});
    const unsigned char* aRuns = anImage.GetRLAdditiveData(nullptr);
    EXPECT_EQ(std::vector<int>(aRuns, aRuns + 5), (std::vector<int>{2, 1, 2, 1, 1}));
}

TEST(MemoryImageTest, NativeAlphaPremultipliesInTheDefaultLayout)
{
    MemoryImage anImage;
    Fill(anImage, 3, 1, {0xFFC86432, 0x80C86432, 0x00FFFFFF});
    const uint32_t* aNative = anImage.GetNativeAlphaData(nullptr);
    EXPECT_EQ(aNative[0], 0xFFC86432u);
    // c x (A + 1) >> 8 per channel: 200 -> 100, 100 -> 50, 50 -> 25.
    EXPECT_EQ(aNative[1], 0x80643219u);
    EXPECT_EQ(aNative[2], 0x00000000u);
}

TEST(MemoryImageTest, PurgeKeepsPictureInNativeFormAndGetPixelsRebuildsIt)
{
    MemoryImage anImage;
    Fill(anImage, 3, 1, {0xFFC86432, 0x80C86432, 0x00FFFFFF});
    anImage.PurgeBits();
    EXPECT_TRUE(anImage.mPurgeWanted);
    EXPECT_EQ(anImage.mBits, nullptr);
    ASSERT_NE(anImage.mNativeAlphaData, nullptr);
    // Opaque pixels come back exact, the premultiplied ones lose their low
    // bits, transparent ones come back black.
    EXPECT_EQ(Pixels(anImage), (std::vector<uint32_t>{0xFFC86432, 0x80C66331, 0x00000000}));
    EXPECT_NE(anImage.mNativeAlphaData, nullptr); // stays after the rebuild

    MemoryImage aLossy;
    Fill(aLossy, 1, 1, {0x40FF8001});
    aLossy.PurgeBits();
    EXPECT_EQ(Pixels(aLossy), (std::vector<uint32_t>{0x40FC7E00}));
}

TEST(MemoryImageTest, GetPixelsPrefersPaletteOverNativeData)
{
    MemoryImage anImage;
    Fill(anImage, 2, 1, {0x80C86432, 0xFF0000FF});
    ASSERT_TRUE(anImage.Palletize());
    anImage.GetNativeAlphaData(nullptr);
    ASSERT_NE(anImage.mNativeAlphaData, nullptr);
    // The palette gives the exact colours; the palette form and the native
    // data are gone afterwards.
    EXPECT_EQ(Pixels(anImage), (std::vector<uint32_t>{0x80C86432, 0xFF0000FF}));
    EXPECT_EQ(anImage.mPaletteIndices, nullptr);
    EXPECT_EQ(anImage.mNativeAlphaData, nullptr);
}

TEST(MemoryImageTest, ReinitialiseRepeatsPalettizeAndPurge)
{
    MemoryImage anImage;
    Fill(anImage, 2, 2, {1 | 0xFF000000u, 2 | 0xFF000000u, 1 | 0xFF000000u, 3 | 0xFF000000u});
    ASSERT_TRUE(anImage.Palletize());
    anImage.PurgeBits();
    anImage.GetPixels(); // back to 32 bits, palette form gone
    ASSERT_EQ(anImage.mPaletteIndices, nullptr);
    anImage.Reinitialise();
    EXPECT_NE(anImage.mPaletteIndices, nullptr);
    EXPECT_EQ(anImage.mBits, nullptr);
    EXPECT_NE(anImage.mNativeAlphaData, nullptr); // 256 entries for the palette
}

TEST(MemoryImageTest, CopyIsDeepAndRebuildsPurgedSourceTemporarily)
{
    MemoryImage anImage;
    anImage.mFilePath = "images/x";
    Fill(anImage, 2, 1, {0xFF112233, 0x00000000});
    anImage.GetRLAlphaData();
    MemoryImage aCopy(anImage);
    EXPECT_TRUE(aCopy.mFilePath.empty());
    EXPECT_NE(aCopy.mBits, anImage.mBits);
    EXPECT_EQ(aCopy.mBits[2], BITS_GUARD_VALUE);
    EXPECT_EQ(Pixels(aCopy), Pixels(anImage));
    ASSERT_NE(aCopy.mRLAlphaData, nullptr);
    EXPECT_NE(aCopy.mRLAlphaData, anImage.mRLAlphaData);
    EXPECT_EQ(aCopy.mHasTrans, anImage.mHasTrans);

    anImage.PurgeBits();
    MemoryImage aFromPurged(anImage);
    EXPECT_EQ(anImage.mBits, nullptr);
    EXPECT_EQ(Pixels(aFromPurged), (std::vector<uint32_t>{0xFF112233, 0x00000000}));

    ASSERT_TRUE(aCopy.Palletize());
    MemoryImage aFromPalette(aCopy);
    ASSERT_NE(aFromPalette.mPaletteColors, nullptr);
    EXPECT_EQ(Pixels(aFromPalette), (std::vector<uint32_t>{0xFF112233, 0x00000000}));
}

TEST(MemoryImageTest, CreateEmptyDropsAnOldPaletteForm)
{
    MemoryImage anImage;
    FillSolid(anImage, 2, 2, 0xFF123456);
    ASSERT_TRUE(anImage.Palletize());
    anImage.CreateEmpty(8, 8);
    EXPECT_EQ(Pixels(anImage), std::vector<uint32_t>(64, 0));
}

TEST(MemoryImageTest, ClearAllAndSoftwareBufferDeletion)
{
    MemoryImage anImage;
    FillSolid(anImage, 2, 2, 0xFF123456);
    anImage.PurgeBits();
    anImage.DeleteSoftwareBuffers(); // the pixels come back first
    EXPECT_EQ(anImage.mNativeAlphaData, nullptr);
    EXPECT_EQ(Pixels(anImage), std::vector<uint32_t>(4, 0xFF123456));
    anImage.ClearAll();
    EXPECT_EQ(Pixels(anImage), std::vector<uint32_t>(4, 0));
}

} // namespace
