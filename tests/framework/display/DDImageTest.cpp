#include "DisplayFixture.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "framework/display/DDImage.h"
#include "framework/display/ImageCacheAccess.h"
#include "framework/graphics/ImageAnimation.h"

using namespace Vesk;

namespace
{
class Pictures : public DisplayTest::DisplayFixture
{
protected:
    DDInterface& Ready(DDrawHost::DesktopFormat theFormat)
    {
        Configure(theFormat);
        DDInterface& aDisplay = MakeDisplay();
        EXPECT_EQ(aDisplay.Initialise(mWindow, true), RESULT_OK) << aDisplay.mErrorText;
        return aDisplay;
    }

    std::unique_ptr<DDImage> Picture(const std::vector<uint32_t>& thePixels, int theWidth)
    {
        auto anImage = std::make_unique<DDImage>(mDisplay.get());
        anImage->SetPixels(thePixels.data(), theWidth, static_cast<int>(thePixels.size()) / theWidth, true);
        return anImage;
    }

    // The surface's pixel values, row by row.
    static std::vector<uint32_t> SurfaceValues(DDImage& theImage)
    {
        std::vector<uint32_t> aValues;
        EXPECT_TRUE(theImage.AcquireSurfaceLock());
        const DDSURFACEDESC& aDesc = theImage.mSurfaceDesc;
        for (int y = 0; y < theImage.mHeight; ++y)
        {
            const unsigned char* aRow = static_cast<const unsigned char*>(aDesc.lpSurface) + y * aDesc.lPitch;
            for (int x = 0; x < theImage.mWidth; ++x)
                aValues.push_back(aDesc.ddpfPixelFormat.dwRGBBitCount == 16
                                      ? reinterpret_cast<const uint16_t*>(aRow)[x]
                                      : reinterpret_cast<const uint32_t*>(aRow)[x]);
        }
        theImage.ReleaseSurfaceLock();
        return aValues;
    }

    static uint32_t SourceKey(DDImage& theImage)
    {
        DDCOLORKEY aKey = {0xDEAD, 0xDEAD};
        EXPECT_EQ(theImage.mSurface->GetColorKey(DDCKEY_SRCBLT, &aKey), DD_OK);
        EXPECT_EQ(aKey.dwColorSpaceLowValue, aKey.dwColorSpaceHighValue);
        return aKey.dwColorSpaceLowValue;
    }
};
}

TEST_F(Pictures, KeyChoiceAvoidsOpaqueColours)
{
    struct Case
    {
        DDrawHost::DesktopFormat mFormat;
        bool mBlueHigh;
        bool mFromTopLeft;
        std::vector<uint32_t> mPixels; // one row
        uint32_t mKey;
        std::vector<uint32_t> mSurface;
    };
    const Case kCases[] = {
        // no collision: the first transparent pixel's colour is the key
        {DDrawHost::DESKTOP_16_565, false, false, {0x0000FF00, 0xFF0000FF}, 0x07E0, {0x07E0, 0x001F}},
        // collision: the lowest free value of the highest group with one
        {DDrawHost::DESKTOP_16_565, false, false, {0x00FF0000, 0xFFFF0000}, 0xFFE0, {0xFFE0, 0xF800}},
        // 32 bits: the lowest 24-bit value no visible pixel uses
        {DDrawHost::DESKTOP_32, false, false, {0x00000000, 0xFF000000}, 0x000001, {0x000001, 0x000000}},
        {DDrawHost::DESKTOP_32, false, false, {0x00123456, 0xFF123456}, 0x000000, {0x000000, 0x123456}},
        {DDrawHost::DESKTOP_32, false, false, {0x00123456, 0xFF654321}, 0x123456, {0x123456, 0x654321}},
        // blue-high order: an opaque red that converts to the transparent
        // pixel's raw colour keeps its colour
        {DDrawHost::DESKTOP_32, true, false, {0x000000FF, 0xFFFF0000}, 0xFF0000, {0xFF0000, 0x0000FF}},
        // keyed by the top-left pixel: transparent pixels keep their colour
        {DDrawHost::DESKTOP_32, false, true, {0xFF00FF00, 0x00ABCDEF, 0xFF00FF00}, 0x00FF00, {0x00FF00, 0xABCDEF, 0x00FF00}},
    };
    for (const Case& aCase : kCases)
    {
        DDrawHost::Settings aSettings;
        aSettings.mDesktopFormat = aCase.mFormat;
        aSettings.mBlueHigh = aCase.mBlueHigh;
        DDrawHost::Configure(aSettings);
        DDInterface& aDisplay = MakeDisplay();
        ASSERT_EQ(aDisplay.Initialise(mWindow, true), RESULT_OK);
        auto anImage = Picture(aCase.mPixels, static_cast<int>(aCase.mPixels.size()));
        anImage->mKeyFromTopLeft = aCase.mFromTopLeft;
        ASSERT_TRUE(anImage->BuildSurface());
        EXPECT_EQ(SourceKey(*anImage) & 0xFFFFFF, aCase.mKey) << std::hex << aCase.mPixels[0];
        std::vector<uint32_t> aValues = SurfaceValues(*anImage);
        for (uint32_t& aValue : aValues)
            aValue &= 0xFFFFFF;
        EXPECT_EQ(aValues, aCase.mSurface) << std::hex << aCase.mPixels[0];
    }
}

TEST_F(Pictures, SixteenBitKeySearchSkipsAFullGroup)
{
    Ready(DDrawHost::DESKTOP_16_565);
    // a transparent white, then opaque pixels using all of 0xFFE0..0xFFFF
    std::vector<uint32_t> aPixels = {0x00FFFFFF};
    for (uint32_t k = 0; k < 32; ++k)
        aPixels.push_back(0xFFF8FC00u | (k << 3));
    auto anImage = Picture(aPixels, static_cast<int>(aPixels.size()));
    ASSERT_TRUE(anImage->BuildSurface());
    EXPECT_EQ(SourceKey(*anImage), 0xFFC0u);
    std::vector<uint32_t> aValues = SurfaceValues(*anImage);
    EXPECT_EQ(aValues[0], 0xFFC0u);
    for (uint32_t k = 0; k < 32; ++k)
        EXPECT_EQ(aValues[k + 1], 0xFFE0u + k);
}

TEST_F(Pictures, PartialAlphaNeverGetsASurface)
{
    Ready(DDrawHost::DESKTOP_32);
    auto anImage = Picture({0xFF000000, 0x80FFFFFF}, 2);
    EXPECT_FALSE(anImage->BuildSurface());
    EXPECT_EQ(anImage->EnsureSurface(), nullptr);
    EXPECT_EQ(anImage->EnsureSurface(), nullptr);
    EXPECT_FALSE(anImage->AcquireSurfaceLock());
}

TEST_F(Pictures, NestedLocksLockTheSurfaceOnce)
{
    Ready(DDrawHost::DESKTOP_32);
    auto anImage = Picture({0xFF102030, 0xFF405060}, 2);
    ASSERT_TRUE(anImage->AcquireSurfaceLock());
    ASSERT_TRUE(anImage->AcquireSurfaceLock());
    EXPECT_EQ(anImage->mLockCount, 2);
    DDSURFACEDESC aDesc = {};
    aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
    EXPECT_EQ(anImage->mSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_TRUE(anImage->ReleaseSurfaceLock());
    EXPECT_EQ(anImage->mSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_TRUE(anImage->ReleaseSurfaceLock());
    ASSERT_EQ(anImage->mSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
    anImage->mSurface->Unlock(nullptr);
    // an unmatched release changes nothing
    EXPECT_FALSE(anImage->ReleaseSurfaceLock());
    EXPECT_EQ(anImage->mLockCount, 0);
}

TEST_F(Pictures, LockOnThe3DScreenIsRefused)
{
    DDInterface& aDisplay = Ready(DDrawHost::DESKTOP_32);
    DDImage anImage(&aDisplay);
    anImage.AttachSurface(aDisplay.mDrawSurface);
    aDisplay.mIs3D = true;
    EXPECT_TRUE(DDImage::IsImageOn3DScreen(&anImage));
    EXPECT_FALSE(anImage.AcquireSurfaceLock());
    EXPECT_FALSE(anImage.ReleaseSurfaceLock());
    aDisplay.mIs3D = false;
    EXPECT_FALSE(DDImage::IsImageOn3DScreen(&anImage));
}

TEST_F(Pictures, AttachAdoptsTheSurfaceAndItsSize)
{
    DDInterface& aDisplay = Ready(DDrawHost::DESKTOP_32);
    DDImage anImage(&aDisplay);
    EXPECT_EQ(anImage.AttachSurface(aDisplay.mOldCursorArea), DD_OK);
    EXPECT_EQ(anImage.mWidth, 64);
    EXPECT_EQ(anImage.mHeight, 64);
    EXPECT_TRUE(anImage.mSurfaceAdopted);
    EXPECT_EQ(aDisplay.mLiveImages.count(&anImage), 1u);
    // purge and delete leave an adopted surface alone
    anImage.PurgeBits();
    anImage.DeleteDerivedData();
    EXPECT_EQ(anImage.mSurface, aDisplay.mOldCursorArea);
}

TEST_F(Pictures, ReleaseReadsTheSurfaceBackWhenItIsTheOnlyCopy)
{
    Ready(DDrawHost::DESKTOP_32);
    const std::vector<uint32_t> kPixels = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203};
    auto anImage = Picture(kPixels, 3);
    ASSERT_TRUE(anImage->BuildSurface());
    anImage->PurgeBits();
    EXPECT_EQ(anImage->mBits, nullptr);
    ASSERT_NE(anImage->mSurface, nullptr);
    anImage->ReleaseSurface();
    EXPECT_EQ(anImage->mSurface, nullptr);
    ASSERT_NE(anImage->mBits, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(anImage->mBits, anImage->mBits + 6), kPixels);
    EXPECT_EQ(anImage->mBits[6], BITS_GUARD_VALUE);
}

TEST_F(Pictures, ReadBackConvertsThroughTheDisplayLayout)
{
    struct Case
    {
        DDrawHost::DesktopFormat mFormat;
        uint32_t mSurfaceValue;
        uint32_t mPixel;
    };
    const Case kCases[] = {
        {DDrawHost::DESKTOP_16_565, 0xFFFF, 0xFFF8FCF8},
        {DDrawHost::DESKTOP_16_565, 0x1234, 0xFF1044A0},
        {DDrawHost::DESKTOP_32, 0x00123456, 0xFF123456},
    };
    for (const Case& aCase : kCases)
    {
        Ready(aCase.mFormat);
        auto anImage = Picture({0xFF000000, 0xFF000000, 0xFF000000}, 1); // one column, three rows
        ASSERT_TRUE(anImage->BuildSurface());
        ASSERT_TRUE(anImage->AcquireSurfaceLock());
        // the last row, so a read that ignores the padded pitch misses it
        unsigned char* aRow = static_cast<unsigned char*>(anImage->mSurfaceDesc.lpSurface) + 2 * anImage->mSurfaceDesc.lPitch;
        if (aCase.mFormat == DDrawHost::DESKTOP_32)
            *reinterpret_cast<uint32_t*>(aRow) = aCase.mSurfaceValue;
        else
            *reinterpret_cast<uint16_t*>(aRow) = static_cast<uint16_t>(aCase.mSurfaceValue);
        anImage->ReleaseSurfaceLock();
        anImage->DiscardPixelCopies();
        uint32_t* aPixels = anImage->GetPixels();
        ASSERT_NE(aPixels, nullptr);
        EXPECT_EQ(aPixels[2], aCase.mPixel) << std::hex << aCase.mSurfaceValue;
        EXPECT_EQ(aPixels[0], 0xFF000000u);
        EXPECT_EQ(anImage->GetPixels(), aPixels); // kept, not read again
        anImage->mNoLock = true;
        anImage->DiscardPixelCopies();
        EXPECT_EQ(anImage->GetPixels(), nullptr);
    }
}

TEST_F(Pictures, PixelStateOverridesKeepFlagsAndDropStaleSurfaces)
{
    Ready(DDrawHost::DESKTOP_32);
    auto anImage = Picture({0xFF000000, 0x00000000}, 2);
    ASSERT_TRUE(anImage->BuildSurface());
    EXPECT_TRUE(anImage->mHasTrans);
    // with a surface, a commit leaves flags that disagree with the pixels
    anImage->mBits[1] = 0x80000000;
    anImage->MarkBitsChanged();
    EXPECT_EQ(anImage->mSurface, nullptr); // the changed pixels are the picture now
    anImage->CommitBits();
    EXPECT_TRUE(anImage->mHasAlpha);

    auto aKept = Picture({0xFF000000, 0x00000000}, 2);
    ASSERT_TRUE(aKept->BuildSurface());
    aKept->mBits[1] = 0x80000000;
    aKept->mNeedsCommit = true;
    aKept->CommitBits();
    EXPECT_FALSE(aKept->mHasAlpha);

    DDImage anEmpty(mDisplay.get());
    anEmpty.mHasAlpha = true;
    anEmpty.CreateEmpty(4, 4);
    EXPECT_TRUE(anEmpty.mHasAlpha);
    EXPECT_FALSE(anEmpty.mHasTrans);
    MemoryImage aPlain(nullptr);
    aPlain.CreateEmpty(4, 4);
    EXPECT_TRUE(aPlain.mHasTrans && aPlain.mHasAlpha);
}

namespace
{
// The asset cache as a map of records, for the record round trip.
class FakeCache : public ImageCacheAccess
{
public:
    bool IsConnected() override { return mConnected; }
    unsigned char* Prepare(const std::string& theFirst, const std::string& theSecond, size_t theSize) override
    {
        mPreparedKey = theFirst + "|" + theSecond;
        mPrepared.assign(theSize, 0xCD);
        return mPrepared.data();
    }
    bool Commit(unsigned char*) override
    {
        mRecords[mPreparedKey] = mPrepared;
        return true;
    }
    void ReleasePrepared(unsigned char*) override { mPrepared.clear(); }
    void StoreText(const std::string& theText, const std::string& theFirst, const std::string& theSecond) override
    {
        mTexts[theFirst + "|" + theSecond] = theText;
    }
    bool Get(const std::string& theFirst, const std::string& theSecond, const unsigned char*& theView,
             size_t& theSize) override
    {
        auto aFound = mRecords.find(theFirst + "|" + theSecond);
        if (aFound == mRecords.end())
            return false;
        theView = aFound->second.data();
        theSize = aFound->second.size();
        ++mViews;
        return true;
    }
    void Release(const unsigned char*) override { --mViews; }

    bool mConnected = true;
    std::string mPreparedKey;
    std::vector<unsigned char> mPrepared;
    std::map<std::string, std::vector<unsigned char>> mRecords;
    std::map<std::string, std::string> mTexts;
    int mViews = 0;
};

class CacheRecords : public Pictures
{
protected:
    void SetUp() override
    {
        Pictures::SetUp();
        gImageCacheAccess = &mCache;
    }
    void TearDown() override
    {
        gImageCacheAccess = nullptr;
        Pictures::TearDown();
    }
    FakeCache mCache;
};
}

TEST_F(CacheRecords, PicturesRoundTripInBothForms)
{
    Ready(DDrawHost::DESKTOP_32);
    std::vector<uint32_t> aPixels(100);
    for (size_t i = 0; i < aPixels.size(); ++i)
        aPixels[i] = 0xFF000000u | static_cast<uint32_t>(i % 7) * 0x101010u;
    for (bool aPalette : {false, true})
    {
        auto anImage = Picture(aPixels, 10);
        anImage->mNumCols = 5;
        anImage->mNumRows = 2;
        anImage->mTextureFlags = TEXTURE_A4R4G4B4;
        anImage->mIsVolatile = true;
        anImage->mAnimation = new ImageAnimation();
        if (aPalette)
        {
            ASSERT_TRUE(anImage->Palletize());
        }
        anImage->StoreInCache("/data/images/bug", "GetImage");
        const std::vector<unsigned char>& aRecord = mCache.mRecords["/data/images/bug|DDImage:GetImage"];
        EXPECT_EQ(aRecord.size(), aPalette ? 1151u : 427u);
        EXPECT_EQ(aRecord[8] & 3, aPalette ? 3 : 2); // palette form, animation record
        EXPECT_EQ(aRecord[10], TEXTURE_A4R4G4B4);
        if (std::getenv("QUOBBLE_UPDATE_SEEDS"))
        {
            // kept as seeds of the cache record fuzz target, behind its reader byte
            std::ofstream aSeed(std::string(QUOBBLE_SOURCE_DIR) + "/fuzz/cache_records/seeds/picture-" +
                                    (aPalette ? "palette" : "pixels"),
                                std::ios::binary);
            aSeed.put(2);
            aSeed.write(reinterpret_cast<const char*>(aRecord.data()), static_cast<std::streamsize>(aRecord.size()));
        }

        std::unique_ptr<DDImage> aCopy(DDImage::LoadFromCache("/data/images/bug", "GetImage"));
        ASSERT_NE(aCopy, nullptr);
        EXPECT_EQ(mCache.mViews, 0);
        EXPECT_EQ(aCopy->mWidth, 10);
        EXPECT_EQ(aCopy->mHeight, 10);
        EXPECT_EQ(aCopy->mNumCols, 5);
        EXPECT_EQ(aCopy->mNumRows, 2);
        EXPECT_EQ(aCopy->mTextureFlags, TEXTURE_A4R4G4B4);
        EXPECT_TRUE(aCopy->mIsVolatile);
        EXPECT_EQ(aCopy->mAnimation, nullptr);
        EXPECT_EQ(aCopy->mSurface, nullptr);
        EXPECT_EQ(aCopy->mPaletteIndices != nullptr, aPalette);
        uint32_t* aBack = aCopy->GetPixels();
        EXPECT_EQ(std::vector<uint32_t>(aBack, aBack + 100), aPixels);
        EXPECT_EQ(aBack[100], BITS_GUARD_VALUE);
    }
    EXPECT_EQ(DDImage::LoadFromCache("/data/images/bug", "ResMan"), nullptr);
}

TEST_F(CacheRecords, PurgedPictureIsStoredFromItsSurface)
{
    Ready(DDrawHost::DESKTOP_32);
    auto anImage = Picture({0xFF112233, 0xFF445566}, 2);
    ASSERT_TRUE(anImage->BuildSurface());
    anImage->PurgeBits();
    ASSERT_EQ(anImage->mBits, nullptr);
    anImage->StoreInCache("/p", "ResMan");
    std::unique_ptr<DDImage> aCopy(DDImage::LoadFromCache("/p", "ResMan"));
    ASSERT_NE(aCopy, nullptr);
    EXPECT_EQ(aCopy->GetPixels()[1], 0xFF445566u);
}

TEST_F(CacheRecords, NothingIsStoredWithoutACacheProcess)
{
    Ready(DDrawHost::DESKTOP_32);
    mCache.mConnected = false;
    auto anImage = Picture({0xFF112233}, 1);
    anImage->StoreInCache("/p", "GetImage");
    EXPECT_TRUE(mCache.mRecords.empty());
    EXPECT_TRUE(mCache.mTexts.empty());
}

TEST_F(CacheRecords, BadRecordsAreNoPicture)
{
    Ready(DDrawHost::DESKTOP_32);
    auto anImage = Picture({0xFF112233, 0xFF445566}, 2);
    anImage->StoreInCache("/p", "GetImage");
    const std::vector<unsigned char> kGood = mCache.mRecords["/p|DDImage:GetImage"];
    ASSERT_EQ(kGood.size(), 2u * 4 + 27);
    auto Put = [](std::vector<unsigned char>& theRecord, size_t theAt, uint32_t theValue) {
        for (int i = 0; i < 4; ++i)
            theRecord[theAt + i] = static_cast<unsigned char>(theValue >> (8 * i));
    };
    struct Case
    {
        const char* mWhat;
        std::function<void(std::vector<unsigned char>&)> mBreak;
    };
    const Case kCases[] = {
        {"truncated", [](std::vector<unsigned char>& r) { r.resize(r.size() - 1); }},
        {"one byte longer", [](std::vector<unsigned char>& r) { r.push_back(0); }},
        {"header only", [](std::vector<unsigned char>& r) { r.resize(12); }},
        {"empty", [](std::vector<unsigned char>& r) { r.clear(); }},
        {"zero width", [&](std::vector<unsigned char>& r) { Put(r, 0, 0); }},
        {"negative height", [&](std::vector<unsigned char>& r) { Put(r, 4, 0xFFFFFFFF); }},
        {"huge size", [&](std::vector<unsigned char>& r) { Put(r, 0, 0x7FFFFFFF); Put(r, 4, 0x7FFFFFFF); }},
        {"palette bit on a pixel record", [&](std::vector<unsigned char>& r) { Put(r, 8, 1); }},
        {"unused flag bits", [&](std::vector<unsigned char>& r) { Put(r, 8, 0x100); }},
        {"zero columns", [&](std::vector<unsigned char>& r) { Put(r, r.size() - 15, 0); }},
        {"negative rows", [&](std::vector<unsigned char>& r) { Put(r, r.size() - 11, 0xFFFFFFFF); }},
    };
    for (const Case& aCase : kCases)
    {
        std::vector<unsigned char> aRecord = kGood;
        aCase.mBreak(aRecord);
        mCache.mRecords["/p|DDImage:GetImage"] = aRecord;
        EXPECT_EQ(DDImage::LoadFromCache("/p", "GetImage"), nullptr) << aCase.mWhat;
        EXPECT_EQ(mCache.mViews, 0) << aCase.mWhat;
    }
}

TEST(CachePatterns, NameTheFileItsVariantAndItsAlphaCompanion)
{
    struct Case
    {
        const char* mPath;
        const char* mText;
    };
    const Case kCases[] = {
        {"C:\\game\\images\\bug", "C:\\game\\images\\bug.*\nC:\\game\\images\\bug_.*\nC:\\game\\images\\_bug.*"},
        {"/srv/game/images/bug", "/srv/game/images/bug.*\n/srv/game/images/bug_.*\n/srv/game/images/_bug.*"},
        {"C:\\game/images\\bug", "C:\\game/images\\bug.*\nC:\\game/images\\bug_.*\nC:\\game/images\\_bug.*"},
        {"bug", "bug.*\nbug_.*\n_bug.*"},
        {"/srv/game.v2/images/bug", "/srv/game.v2/images/bug"},
        {"/srv/images/bug.png", "/srv/images/bug.png"},
    };
    for (const Case& aCase : kCases)
        EXPECT_EQ(DDImage::CachePatterns(aCase.mPath), aCase.mText);
}
