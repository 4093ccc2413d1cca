// The renderer's device limits, texture layout, formats, uploads and
// read-back, scene start and error reporting, on the software device.
#include "D3DFixture.h"

#include <cstring>

#include "framework/display/DirectXErrorText.h"

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"

using namespace Vesk;

namespace
{
struct LayoutCase
{
    int mMaxSide;
    int mAspect;
    int mFlags;
    int mWidth, mHeight;
    int mColumns, mRows;
    std::vector<std::pair<int, int>> mPieceSizes; // row by row
    float mMaxU, mMaxV;
};

class Layout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(Layout, PiecesAndExtent)
{
    const LayoutCase& c = GetParam();
    gD3DLimits = D3DLimits();
    gD3DLimits.mMinTextureWidth = gD3DLimits.mMinTextureHeight = c.mMaxSide == 64 ? 64 : 1;
    gD3DLimits.mMaxTextureWidth = gD3DLimits.mMaxTextureHeight = c.mMaxSide;
    gD3DLimits.mMaxAspectRatio = c.mAspect;
    TextureData aData;
    aData.MakeLayout(c.mWidth, c.mHeight, c.mFlags);
    EXPECT_EQ(aData.mColumns, c.mColumns);
    EXPECT_EQ(aData.mRows, c.mRows);
    ASSERT_EQ(aData.mPieces.size(), c.mPieceSizes.size());
    for (size_t i = 0; i < c.mPieceSizes.size(); ++i)
    {
        EXPECT_EQ(aData.mPieces[i].mWidth, c.mPieceSizes[i].first) << "piece " << i;
        EXPECT_EQ(aData.mPieces[i].mHeight, c.mPieceSizes[i].second) << "piece " << i;
    }
    EXPECT_FLOAT_EQ(aData.mMaxU, c.mMaxU);
    EXPECT_FLOAT_EQ(aData.mMaxV, c.mMaxV);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Layout,
    ::testing::Values(
        // table mode: 300 is a 256 piece and a 64 piece for the rest of 44
        LayoutCase{1024, 8, 0, 300, 100, 2, 1, {{256, 128}, {64, 128}}, 1.171875f, 0.78125f},
        // a device without limits: 64 x 64 pieces only
        LayoutCase{64, 1, 0, 100, 100, 2, 2, {{64, 64}, {64, 64}, {64, 64}, {64, 64}}, 1.5625f, 1.5625f},
        // 800 is three 256 pieces and a 32 piece; the aspect limit makes them 32 high
        LayoutCase{1024, 8, 0, 800, 16, 4, 1, {{256, 32}, {256, 32}, {256, 32}, {32, 32}}, 3.125f, 0.5f},
        // 640 is a 512 piece and a 128 piece
        LayoutCase{1024, 8, 0, 640, 64, 2, 1, {{512, 64}, {128, 64}}, 1.25f, 1.0f},
        // one power-of-two piece per side when asked
        LayoutCase{1024, 8, TEXTURE_MIN_SUBDIVIDE, 300, 100, 1, 1, {{512, 128}}, 300.0f / 512, 100.0f / 128},
        LayoutCase{1024, 8, TEXTURE_64_PIECES, 100, 64, 2, 1, {{64, 64}, {64, 64}}, 1.5625f, 1.0f},
        // sides past the maximum are cut at it
        LayoutCase{256, 8, 0, 600, 10, 3, 1, {{256, 32}, {256, 32}, {128, 32}}, 600.0f / 256, 10.0f / 32}));

TEST(TextureSize, AspectRatioDoublesTheShortSide)
{
    struct Case
    {
        int mAspect, mWidth, mHeight, mWantWidth, mWantHeight;
    } aCases[] = {{1, 256, 32, 256, 256}, {2, 256, 32, 256, 128}, {8, 256, 32, 256, 32}, {1, 16, 128, 128, 128}};
    for (const Case& c : aCases)
    {
        gD3DLimits = D3DLimits();
        gD3DLimits.mMinTextureWidth = gD3DLimits.mMinTextureHeight = 1;
        gD3DLimits.mMaxTextureWidth = gD3DLimits.mMaxTextureHeight = 1024;
        gD3DLimits.mMaxAspectRatio = c.mAspect;
        int w = c.mWidth, h = c.mHeight;
        ChooseTextureSize(w, h, true, 0);
        EXPECT_EQ(w, c.mWantWidth) << "aspect " << c.mAspect;
        EXPECT_EQ(h, c.mWantHeight) << "aspect " << c.mAspect;
    }
}

TEST(TextureFormats, EnumeratedFormatsMatchOnlyExactly)
{
    for (int aFormat : {TEXFMT_A8R8G8B8, TEXFMT_A4R4G4B4, TEXFMT_R5G6B5, TEXFMT_PALETTE8})
        EXPECT_EQ(ClassifyPixelFormat(PixelFormatOf(aFormat)), aFormat);
    DDPIXELFORMAT aX8 = PixelFormatOf(TEXFMT_A8R8G8B8);
    aX8.dwFlags = DDPF_RGB;
    aX8.dwRGBAlphaBitMask = 0;
    EXPECT_EQ(ClassifyPixelFormat(aX8), 0);
    DDPIXELFORMAT a555 = PixelFormatOf(TEXFMT_R5G6B5);
    a555.dwRBitMask = 0x7C00;
    EXPECT_EQ(ClassifyPixelFormat(a555), 0);
}

class Renderer : public D3DTest::D3DFixture
{
protected:
    // A picture of theWidth x theHeight filled with theColor.
    std::unique_ptr<MemoryImage> Picture(int theWidth, int theHeight, uint32_t theColor, int theFlags = 0)
    {
        auto aImage = std::make_unique<MemoryImage>(mApp.get());
        std::vector<uint32_t> aPixels(static_cast<size_t>(theWidth) * theHeight, theColor);
        aImage->SetPixels(aPixels.data(), theWidth, theHeight, true);
        aImage->mTextureFlags = theFlags;
        return aImage;
    }
};

TEST_F(Renderer, DeviceLimitsAreCorrected)
{
    struct Case
    {
        DWORD mMinW, mMinH, mMaxW, mMaxH, mAspect;
        int mWantMinW, mWantMinH, mWantMaxW, mWantMaxH, mWantAspect;
    } aCases[] = {
        {16, 0, 1024, 1024, 8, 16, 1, 1024, 1024, 8},   // a minimum of 0 becomes 1, the other side stays
        {1, 1, 4096, 2048, 0, 1, 1, 1024, 1024, 65536}, // at most 1024; aspect 0 means none
        {1, 1, 0, 256, 4, 64, 64, 64, 64, 1},           // no maximum: 64 x 64 only
    };
    for (const Case& c : aCases)
    {
        D3DHost::Settings aSettings;
        aSettings.mMinTextureWidth = c.mMinW;
        aSettings.mMinTextureHeight = c.mMinH;
        aSettings.mMaxTextureWidth = c.mMaxW;
        aSettings.mMaxTextureHeight = c.mMaxH;
        aSettings.mMaxTextureAspectRatio = c.mAspect;
        D3DHost::Configure(aSettings);
        Open3D();
        EXPECT_EQ(gD3DLimits.mMinTextureWidth, c.mWantMinW);
        EXPECT_EQ(gD3DLimits.mMinTextureHeight, c.mWantMinH);
        EXPECT_EQ(gD3DLimits.mMaxTextureWidth, c.mWantMaxW);
        EXPECT_EQ(gD3DLimits.mMaxTextureHeight, c.mWantMaxH);
        EXPECT_EQ(gD3DLimits.mMaxAspectRatio, c.mWantAspect);
        EXPECT_EQ(gD3DLimits.mFormats, TEXFMT_A8R8G8B8 | TEXFMT_A4R4G4B4 | TEXFMT_R5G6B5);
    }
}

TEST_F(Renderer, FailedSetUpStepNamesItself)
{
    DDrawHost::FailCall("CreateDevice", DDERR_OUTOFVIDEOMEMORY);
    delete mApp->mDisplay;
    mDisplay = mApp->mDisplay = new DDInterface(nullptr);
    mDisplay->mOptions.mColorDepth = 32;
    mDisplay->mIs3D = true;
    EXPECT_EQ(mDisplay->Initialise(mWindow, true), RESULT_3D_FAIL);
    EXPECT_EQ(mDisplay->mErrorText, "3D init error: CreateDevice IID_IDirect3DHALDevice: DDERR_OUTOFVIDEOMEMORY");
}

TEST_F(Renderer, FormatFollowsAlphaAndFlags)
{
    struct Case
    {
        uint32_t mColor;
        int mFlags;
        int mDeviceFormats;
        int mWant;
    } aCases[] = {
        {0xFF336699, 0, D3DHost::FORMAT_A8R8G8B8 | D3DHost::FORMAT_A4R4G4B4 | D3DHost::FORMAT_R5G6B5, TEXFMT_R5G6B5},
        {0xFF336699, TEXTURE_A8R8G8B8, D3DHost::FORMAT_A8R8G8B8 | D3DHost::FORMAT_R5G6B5, TEXFMT_A8R8G8B8},
        {0x80336699, 0, D3DHost::FORMAT_A8R8G8B8 | D3DHost::FORMAT_R5G6B5, TEXFMT_A8R8G8B8},
        {0x80336699, TEXTURE_A4R4G4B4, D3DHost::FORMAT_A8R8G8B8 | D3DHost::FORMAT_A4R4G4B4, TEXFMT_A4R4G4B4},
        {0x80336699, 0, D3DHost::FORMAT_A4R4G4B4, TEXFMT_A4R4G4B4},
        {0xFF336699, 0, D3DHost::FORMAT_A8R8G8B8, TEXFMT_A8R8G8B8},
    };
    for (const Case& c : aCases)
    {
        D3DHost::Settings aSettings;
        aSettings.mFormats = c.mDeviceFormats;
        D3DHost::Configure(aSettings);
        D3DInterface& aRenderer = Open3D();
        auto aImage = Picture(8, 8, c.mColor, c.mFlags);
        ASSERT_TRUE(aRenderer.EnsureScene());
        ASSERT_TRUE(aRenderer.PrepareTexture(aImage.get()));
        EXPECT_EQ(aImage->mTextureData->mFormat, c.mWant) << std::hex << c.mColor << " flags " << c.mFlags;
        aImage.reset();
    }
}

TEST_F(Renderer, ChangedPixelsReuploadAndResizeRecreates)
{
    D3DInterface& aRenderer = Open3D();
    auto aImage = Picture(40, 20, 0xFF102030, TEXTURE_A8R8G8B8);
    ASSERT_TRUE(aRenderer.PrepareTexture(aImage.get()));
    EXPECT_EQ(aRenderer.mTexturedImages.count(aImage.get()), 1u);
    IDirectDrawSurface7* aPiece = aImage->mTextureData->mPieces[0].mTexture;
    EXPECT_EQ(aImage->mTextureData->mTextureMemory, 64 * 32 * 4);

    aImage->GetPixels()[0] = 0xFFABCDEF;
    aImage->MarkBitsChanged();
    ASSERT_TRUE(aRenderer.PrepareTexture(aImage.get()));
    EXPECT_EQ(aImage->mTextureData->mPieces[0].mTexture, aPiece);
    DDSURFACEDESC2 aDesc = {};
    aDesc.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
    ASSERT_EQ(aPiece->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
    const uint32_t* aRow0 = static_cast<const uint32_t*>(aDesc.lpSurface);
    EXPECT_EQ(aRow0[0], 0xFFABCDEFu);
    // the edge padding repeats the last column and the last row
    EXPECT_EQ(aRow0[40], aRow0[39]);
    const uint32_t* aRow20 = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(aDesc.lpSurface) +
                                                               20 * aDesc.lPitch);
    EXPECT_EQ(aRow20[5], 0xFF102030u);
    aPiece->Unlock(nullptr);

    std::vector<uint32_t> aBigger(80 * 20, 0xFF000000);
    aImage->SetPixels(aBigger.data(), 80, 20, true);
    ASSERT_TRUE(aRenderer.PrepareTexture(aImage.get()));
    EXPECT_EQ(aImage->mTextureData->mWidth, 80);
    EXPECT_EQ(aImage->mTextureData->mPieces[0].mWidth, 128);

    aRenderer.ForgetTexture(aImage.get());
    EXPECT_EQ(aImage->mTextureData, nullptr);
    EXPECT_TRUE(aRenderer.mTexturedImages.empty());
}

TEST_F(Renderer, ReadBackConvertsEachFormat)
{
    struct Case
    {
        int mFlags;
        int mDeviceFormats;
        uint32_t mTexel;
        uint32_t mWant;
    } aCases[] = {
        {TEXTURE_A4R4G4B4, D3DHost::FORMAT_A4R4G4B4, 0x8F00, 0x80F00000},
        {0, D3DHost::FORMAT_A8R8G8B8 | D3DHost::FORMAT_R5G6B5, 0xFFFF, 0xFFF8FCF8},
        {TEXTURE_A8R8G8B8, D3DHost::FORMAT_A8R8G8B8, 0x12345678, 0x12345678},
    };
    for (const Case& c : aCases)
    {
        D3DHost::Settings aSettings;
        aSettings.mFormats = c.mDeviceFormats;
        D3DHost::Configure(aSettings);
        D3DInterface& aRenderer = Open3D();
        auto aImage = Picture(300, 3, c.mTexel == 0x8F00 ? 0x80000000 : 0xFF000000, c.mFlags);
        ASSERT_TRUE(aRenderer.PrepareTexture(aImage.get()));
        // the texel at picture (266, 2) lies in the second piece
        ASSERT_EQ(aImage->mTextureData->mPieces.size(), 2u);
        TexturePiece& aPiece = aImage->mTextureData->mPieces[1];
        DDSURFACEDESC2 aDesc = {};
        aDesc.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
        ASSERT_EQ(aPiece.mTexture->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
        unsigned char* aRow = static_cast<unsigned char*>(aDesc.lpSurface) + 2 * aDesc.lPitch;
        int aBytes = aDesc.ddpfPixelFormat.dwRGBBitCount / 8;
        std::memcpy(aRow + (266 - 256) * aBytes, &c.mTexel, aBytes);
        aPiece.mTexture->Unlock(nullptr);

        ASSERT_TRUE(aRenderer.CopyTextureToPixels(aImage.get()));
        EXPECT_EQ(aImage->mBits[2 * 300 + 266], c.mWant) << std::hex << c.mTexel;
        // a changed picture no longer matches its texture
        aImage->MarkBitsChanged();
        EXPECT_FALSE(aRenderer.CopyTextureToPixels(aImage.get()));
        aImage.reset();
    }
}

TEST_F(Renderer, PurgedPictureIsRebuiltFromItsTexture)
{
    D3DInterface& aRenderer = Open3D();
    auto aImage = Picture(10, 10, 0xFF204060, TEXTURE_A8R8G8B8);
    aImage->mPurgeWanted = true;
    ASSERT_TRUE(aRenderer.PrepareTexture(aImage.get()));
    ASSERT_EQ(aImage->mBits, nullptr);
    EXPECT_EQ(aImage->GetPixels()[55], 0xFF204060u);
}

// Leaving 3D drops every texture; a picture the texture alone held (purged,
// or drawn into while on the 3D screen) keeps its pixels through the switch.
TEST_F(Renderer, PurgedPictureKeepsItsPixelsWhenTheTexturesGo)
{
    D3DInterface& aRenderer = Open3D();
    auto aImage = Picture(10, 10, 0xFF204060, TEXTURE_A8R8G8B8);
    aImage->mPurgeWanted = true;
    ASSERT_TRUE(aRenderer.PrepareTexture(aImage.get()));
    ASSERT_EQ(aImage->mBits, nullptr);
    mDisplay->mIs3D = false;
    ASSERT_EQ(mDisplay->Initialise(mWindow, true), RESULT_OK) << mDisplay->mErrorText;
    EXPECT_EQ(aImage->mTextureData, nullptr);
    ASSERT_NE(aImage->GetPixels(), nullptr);
    EXPECT_EQ(aImage->GetPixels()[55], 0xFF204060u);
}

TEST_F(Renderer, NoSceneWhileMinimised)
{
    D3DInterface& aRenderer = Open3D();
    mApp->mMinimized = true;
    EXPECT_FALSE(aRenderer.EnsureScene());
    aRenderer.FillRectangle(Rect(0, 0, 10, 10), Color(255, 0, 0), DRAW_MODE_NORMAL);
    EXPECT_FALSE(aRenderer.mSceneOpen);
    mApp->mMinimized = false;
    EXPECT_TRUE(aRenderer.EnsureScene());
    EXPECT_TRUE(aRenderer.mSceneOpen);
    aRenderer.FinishScene();
    EXPECT_FALSE(aRenderer.mSceneOpen);
}

TEST_F(Renderer, RefusedRenderTargetSkipsDrawingAndIsAskedAboutAtExit)
{
    for (bool failsLast : {false, true})
    {
        D3DInterface& aRenderer = Open3D();
        DDrawHost::FailCall("SetRenderTarget", DDERR_SURFACELOST);
        EXPECT_FALSE(aRenderer.EnsureScene());
        EXPECT_TRUE(g3DRenderFailed);
        EXPECT_TRUE(aRenderer.EnsureScene());
        EXPECT_FALSE(g3DRenderFailed);
        if (failsLast)
        {
            aRenderer.FinishScene();
            DDrawHost::FailCall("SetRenderTarget", DDERR_SURFACELOST);
            EXPECT_FALSE(aRenderer.EnsureScene());
        }
        testing::internal::CaptureStderr();
        mApp.reset();
        std::string aBoxes = testing::internal::GetCapturedStderr();
        EXPECT_EQ(aBoxes.find("Hardware Acceleration may not have been working") != std::string::npos, failsLast)
            << aBoxes;
        g3DRenderFailed = false;
        mApp = std::make_unique<D3DTest::App>();
        mApp->mRegistryKey = "Kelvex\\D3DTest\\";
    }
}

TEST_F(Renderer, FailedStepIsStoredOncePerDistinctText)
{
    D3DInterface& aRenderer = Open3D();
    DDrawHost::FailCall("DrawPrimitive", DDERR_GENERIC);
    aRenderer.FillRectangle(Rect(0, 0, 4, 4), Color(1, 2, 3), DRAW_MODE_NORMAL);
    std::string aText = "DrawPrimitive (Rect): " + DirectXErrorText(DDERR_GENERIC);
    EXPECT_EQ(gD3DErrorText, aText);
    EXPECT_EQ(ReadSetting("RuntimeError"), aText);

    // the same failure again leaves the setting alone
    mApp->SettingWriteText("Test3D\\RuntimeError", "marker");
    DDrawHost::FailCall("DrawPrimitive", DDERR_GENERIC);
    aRenderer.FillRectangle(Rect(0, 0, 4, 4), Color(1, 2, 3), DRAW_MODE_NORMAL);
    EXPECT_EQ(ReadSetting("RuntimeError"), "marker");

    DDrawHost::FailCall("DrawPrimitive", DDERR_SURFACELOST);
    aRenderer.DrawLine(Color(1, 2, 3), DRAW_MODE_NORMAL, 0, 0, 5, 5);
    EXPECT_EQ(ReadSetting("RuntimeError"), "DrawPrimitive (Line): " + DirectXErrorText(DDERR_SURFACELOST));

    // the display sees the failed frame, and finishing the scene clears it
    EXPECT_FALSE(aRenderer.mErrorText.empty());
    aRenderer.FinishScene();
    EXPECT_TRUE(gD3DErrorText.empty());
}
}
