// The software device's fast paths (the row path for axis-aligned quads, the
// modulated-texture loop) against its general triangle walk: the same draws,
// with the fast paths on and off, must leave the same bytes in the draw
// surface (colour and alpha), over every texture format, tints and fades,
// both blends, fractional positions, point stretches whose texel steps fall
// on pixel centres, and bilinear, rotated and scaled draws.
#include "D3DFixture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "framework/display/D3DVertexList.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/services/FloatMatrix3.h"
#include "framework/graphics/Rect.h"

using namespace Vesk;

namespace
{
const int kWidth = 200;
const int kHeight = 150;

// theWidth x theHeight of varied colours; alpha 0, 255 and in between unless
// opaque.
std::unique_ptr<MemoryImage> Picture(VeskAppBase* theApp, int theWidth, int theHeight, bool opaque,
                                     int theFlags)
{
    auto aImage = std::make_unique<MemoryImage>(theApp);
    std::vector<uint32_t> aPixels(static_cast<size_t>(theWidth * theHeight));
    std::mt19937 aRandom(7);
    for (uint32_t& p : aPixels)
    {
        uint32_t aPick = static_cast<uint32_t>(aRandom() % 4);
        uint32_t aAlpha = opaque || aPick == 1 || aPick == 2 ? 0xFFu
                          : aPick == 0                       ? 0u
                                                             : static_cast<uint32_t>(aRandom() & 0xFF);
        p = aAlpha << 24 | (aRandom() & 0xFFFFFF);
    }
    aImage->SetPixels(aPixels.data(), theWidth, theHeight, true);
    aImage->mTextureFlags = theFlags;
    return aImage;
}

// Clear but for a soft disc and a band of varied colours and alphas, as the
// glows are, with single texels of alpha 1 left in the clear.
std::unique_ptr<MemoryImage> Glow(VeskAppBase* theApp, int theWidth, int theHeight, int theFlags)
{
    auto aImage = std::make_unique<MemoryImage>(theApp);
    std::vector<uint32_t> aPixels(static_cast<size_t>(theWidth * theHeight));
    std::mt19937 aRandom(11);
    for (int y = 0; y < theHeight; ++y)
        for (int x = 0; x < theWidth; ++x)
        {
            float dx = (x - theWidth * 0.3f) / (theWidth * 0.2f), dy = (y - theHeight * 0.6f) / (theHeight * 0.25f);
            float aNear = 1.0f - (dx * dx + dy * dy);
            bool aBand = std::abs(x - y * theWidth / theHeight - theWidth / 5) < theWidth / 40 + 1;
            uint32_t aAlpha = aNear > 0 ? static_cast<uint32_t>(aNear * 255) : aBand ? 200u : 0u;
            if (aAlpha == 0 && aRandom() % 997 == 0)
                aAlpha = 1;
            aPixels[static_cast<size_t>(y * theWidth + x)] = aAlpha << 24 | (aRandom() & 0xFFFFFF);
        }
    aImage->SetPixels(aPixels.data(), theWidth, theHeight, true);
    aImage->mTextureFlags = theFlags;
    return aImage;
}

// A picture of a test: its size, whether it is opaque, its texture flags,
// whether it is a glow.
struct PictureCase
{
    const char* mName;
    int mWidth, mHeight;
    bool mOpaque;
    int mFlags;
    bool mGlow = false;
};

class FastPaths : public D3DTest::D3DFixture
{
protected:
    // The draw surface's bytes after theDraws, with the fast paths on or off,
    // the modulated loop eight pixels or one at a time.
    std::vector<unsigned char> Draw(bool theRows, int theDepth,
                                    const std::function<void(D3DInterface&)>& theDraws, bool wide = true)
    {
        D3DHost::Settings aSettings = D3DHost::CurrentSettings();
        aSettings.mFastPaths = theRows;
        aSettings.mWideLanes = wide;
        D3DHost::Configure(aSettings);
        D3DInterface& aRenderer = Open3D(kWidth, kHeight, theDepth);
        theDraws(aRenderer);
        aRenderer.FinishScene();
        std::vector<unsigned char> aBytes;
        DDSURFACEDESC aDesc = {};
        aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
        if (mDisplay->mDrawSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr) != DD_OK)
            return aBytes;
        EXPECT_EQ(aDesc.ddpfPixelFormat.dwRGBBitCount, static_cast<DWORD>(theDepth));
        for (int y = 0; y < kHeight; ++y)
        {
            const unsigned char* aRow = static_cast<const unsigned char*>(aDesc.lpSurface) + y * aDesc.lPitch;
            aBytes.insert(aBytes.end(), aRow, aRow + kWidth * theDepth / 8);
        }
        mDisplay->mDrawSurface->Unlock(nullptr);
        return aBytes;
    }

    // In a 32-bit window and on a 16-bit screen.
    void ExpectSame(const char* theName, const std::function<void(D3DInterface&)>& theDraws)
    {
        for (int aDepth : {32, 16})
        {
            std::vector<unsigned char> aGeneral = Draw(false, aDepth, theDraws);
            for (bool aWide : {true, false})
            {
                std::vector<unsigned char> aFast = Draw(true, aDepth, theDraws, aWide);
                ASSERT_EQ(aFast.size(), aGeneral.size()) << theName;
                ASSERT_EQ(aFast.size(), static_cast<size_t>(kWidth * kHeight * aDepth / 8)) << theName;
                size_t aDiffer = 0, aFirst = 0;
                for (size_t i = 0; i < aFast.size(); ++i)
                    if (aFast[i] != aGeneral[i] && aDiffer++ == 0)
                        aFirst = i;
                size_t aPixel = aFirst / (aDepth / 8);
                EXPECT_EQ(aDiffer, 0u) << theName << ", " << aDepth << " bits" << (aWide ? "" : ", one pixel at a time")
                                       << ": first at pixel " << aPixel % kWidth << "," << aPixel / kWidth;
            }
        }
    }
};

TEST_F(FastPaths, SameBytesAsTheGeneralWalk)
{
    const PictureCase aCases[] = {
        {"A8R8G8B8", 48, 40, false, 0},
        {"R5G6B5", 48, 40, true, 0},
        {"A4R4G4B4", 48, 40, false, TEXTURE_A4R4G4B4},
        {"pieces of 256 and 64", 300, 90, false, 0},
    };
    const Color aTints[] = {Color(255, 255, 255), Color(200, 120, 40), Color(255, 255, 255, 100),
                            Color(90, 200, 255, 37)};
    for (const PictureCase& c : aCases)
    {
        auto aPicture = Picture(mApp.get(), c.mWidth, c.mHeight, c.mOpaque, c.mFlags);
        Rect aAll(0, 0, c.mWidth, c.mHeight);
        Rect aClip(0, 0, kWidth, kHeight);
        ExpectSame(c.mName,
                   [&](D3DInterface& r)
                   {
                       r.FillRectangle(Rect(0, 0, kWidth, kHeight), Color(30, 60, 90), DRAW_MODE_NORMAL);
                       r.FillRectangle(Rect(10, 10, 120, 80), Color(250, 10, 10, 128), DRAW_MODE_NORMAL);
                       r.FillRectangle(Rect(60, 40, 120, 80), Color(10, 250, 10, 77), DRAW_MODE_ADDITIVE);
                       int i = 0;
                       for (const Color& aTint : aTints)
                           for (int aMode : {DRAW_MODE_NORMAL, DRAW_MODE_ADDITIVE})
                           {
                               float x = static_cast<float>(3 + 21 * i % 150) + (i % 3) * 0.25f;
                               float y = static_cast<float>(5 + 13 * i % 100) + (i % 2) * 0.5f;
                               r.DrawImage(aPicture.get(), x, y, aAll, aTint, aMode, false);
                               // point stretches: up, down and by a third
                               r.DrawImageStretched(Rect(i * 11, 20 + i * 7, c.mWidth * 2, c.mHeight * 3 / 2),
                                                    aAll, aPicture.get(), aClip, aTint, aMode, true, false);
                               r.DrawImageStretched(Rect(150 - i * 9, 90, c.mWidth / 3, c.mHeight * 2 / 7),
                                                    aAll, aPicture.get(), aClip, aTint, aMode, true,
                                                    i % 2 == 0);
                               ++i;
                           }
                   });
    }
}

TEST_F(FastPaths, BilinearOnWholePixelsGivesTheSameBytes)
{
    // Smooth draws placed 1:1 on whole pixels sample on texel centres, which
    // the row path reads as one texel; those placed off them, stretched or
    // turned keep the triangle walk.
    const PictureCase aCases[] = {
        {"A8R8G8B8", 37, 29, false, 0},
        {"opaque", 64, 16, true, 0},
        {"R5G6B5", 30, 22, true, 0},
        {"A4R4G4B4", 33, 20, false, TEXTURE_A4R4G4B4},
        {"pieces of 256 and 64", 300, 90, false, 0},
    };
    const Color aTints[] = {Color(255, 255, 255), Color(255, 255, 255, 128), Color(200, 120, 40, 201)};
    for (const PictureCase& c : aCases)
    {
        auto aPicture = Picture(mApp.get(), c.mWidth, c.mHeight, c.mOpaque, c.mFlags);
        Rect aAll(0, 0, c.mWidth, c.mHeight);
        Rect aPart(3, 2, c.mWidth - 7, c.mHeight - 5);
        ExpectSame(c.mName,
                   [&](D3DInterface& r)
                   {
                       r.FillRectangle(Rect(0, 0, kWidth, kHeight), Color(30, 60, 90), DRAW_MODE_NORMAL);
                       int i = 0;
                       for (const Color& aTint : aTints)
                           for (int aMode : {DRAW_MODE_NORMAL, DRAW_MODE_ADDITIVE})
                           {
                               float x = static_cast<float>(-9 + 31 * i % 170), y = static_cast<float>(-7 + 17 * i % 120);
                               r.DrawImage(aPicture.get(), x, y, aAll, aTint, aMode, true);
                               r.DrawImage(aPicture.get(), y, x * 0.5f, aPart, aTint, aMode, true);
                               // off the centres: a quarter pixel, and twice as large
                               r.DrawImage(aPicture.get(), x + 0.25f, y + 40, aAll, aTint, aMode, true);
                               r.DrawImageStretched(Rect(150 - i * 9, 90 - i * 5, c.mWidth * 2, c.mHeight * 2), aAll,
                                                    aPicture.get(), Rect(0, 0, kWidth, kHeight), aTint, aMode,
                                                    false, false);
                               // a whole-pixel move through a matrix
                               PlaneTransform aMatrix;
                               aMatrix.MoveBy(static_cast<float>(20 + i * 7), static_cast<float>(60 - i * 3));
                               r.DrawImageTransformed(aPicture.get(), nullptr, aTint, aMode, aAll, aMatrix, true, 0,
                                                      0, false);
                               ++i;
                           }
                   });
    }
}

TEST_F(FastPaths, UnturnedSmoothDrawsGiveTheSameBytes)
{
    // Unturned smooth and point draws whose eight pixels read one or two
    // texture rows within a few columns (magnified, 1:1 off the centres,
    // a little shrunk), reaching both edges of textures narrower than,
    // as wide as and wider than sixteen texels, in every texture format.
    const PictureCase aCases[] = {
        {"7 wide", 7, 5, false, 0},
        {"15 wide", 15, 12, false, 0},
        {"16 wide", 16, 12, false, 0},
        {"17 wide", 17, 40, false, 0},
        {"A4R4G4B4 16 wide", 16, 9, false, TEXTURE_A4R4G4B4},
        {"R5G6B5 19 wide", 19, 11, true, 0},
        {"A4R4G4B4 300 wide in pieces", 300, 20, false, TEXTURE_A4R4G4B4},
        {"glow 120 x 60", 120, 60, false, 0, true},
    };
    const float kScales[][2] = {{12.0f, 3.0f}, {6.0f, 1.0f},  {1.0f, 1.0f},
                                {0.9f, 1.1f},  {0.55f, 0.5f}, {0.47f, 0.7f}};
    for (const PictureCase& c : aCases)
    {
        auto aPicture = c.mGlow ? Glow(mApp.get(), c.mWidth, c.mHeight, c.mFlags)
                              : Picture(mApp.get(), c.mWidth, c.mHeight, c.mOpaque, c.mFlags);
        Rect aAll(0, 0, c.mWidth, c.mHeight);
        Rect aClip(4, 3, kWidth - 9, kHeight - 7);
        ExpectSame(c.mName,
                   [&](D3DInterface& r)
                   {
                       r.FillRectangle(Rect(0, 0, kWidth, kHeight), Color(30, 60, 90, 200), DRAW_MODE_NORMAL);
                       int i = 0;
                       for (const auto& aScale : kScales)
                           for (int aMode : {DRAW_MODE_NORMAL, DRAW_MODE_ADDITIVE})
                           {
                               PlaneTransform aMatrix;
                               aMatrix.SetIdentity();
                               aMatrix.ScaleBy(aScale[0], aScale[1]);
                               Color aTint(255, 200 - i * 9, 255, i % 3 == 0 ? 255 : 77 + i * 13);
                               // centred near the surface's middle and off its left and right
                               for (float x : {kWidth * 0.5f + i * 0.37f, 3.3f, kWidth - 2.6f})
                                   r.DrawImageTransformed(aPicture.get(), &aClip, aTint, aMode, aAll, aMatrix,
                                                          i % 4 != 3, x, 11.0f + i * 13.1f, true);
                               ++i;
                           }
                   });
    }
}

TEST_F(FastPaths, VertexColoursAndPositionsThatAreNotNumbers)
{
    // Quads of their own vertices over the state a picture's draw leaves
    // (its texture, smooth or point-sampled, both blends): one corner's
    // colour not grey and the others grey, each corner in turn, so every
    // vertex of both triangles once differs; then a texture coordinate of
    // infinity at a corner, leaving some pixels' positions infinite and
    // others not a number (a weight of 0 times infinity), which take the
    // diffuse colour alone, in groups of eight where others sample.
    struct QuadCase
    {
        int mOdd;      // the corner whose colour is not grey, -1 for none
        float mU, mV;  // the top right corner's u and the bottom right's v
    };
    const float kInfinite = std::numeric_limits<float>::infinity();
    const QuadCase aCases[] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {-1, 1, -kInfinite}, {0, kInfinite, 1}};
    auto aPicture = Picture(mApp.get(), 40, 30, false, 0);
    ExpectSame("vertex colours and infinite corners",
               [&](D3DInterface& r)
               {
                   r.FillRectangle(Rect(0, 0, kWidth, kHeight), Color(30, 60, 90, 200), DRAW_MODE_NORMAL);
                   int i = 0;
                   for (bool aSmooth : {true, false})
                       for (int aMode : {DRAW_MODE_NORMAL, DRAW_MODE_ADDITIVE})
                           for (const QuadCase& c : aCases)
                           {
                               // leaves the picture's texture and the draw's states set
                               PlaneTransform aMatrix;
                               aMatrix.SetIdentity();
                               r.DrawImageTransformed(aPicture.get(), nullptr, Color(200, 255, 120, 180), aMode,
                                                      Rect(0, 0, 40, 30), aMatrix, aSmooth, 2.0f, 2.0f, true);
                               DWORD aColours[4] = {0xC0C0C0C0, 0x80FFFFFF, 0xFF404040, 0x40FFFFFF};
                               if (c.mOdd >= 0)
                                   aColours[c.mOdd] = 0xD0FF8020 + static_cast<DWORD>(c.mOdd) * 0x001020;
                               float x = 3.0f + 8.0f * i, y = 5.0f + 4.0f * (i % 24);
                               D3DVertex aQuad[4] = {{x, y, 0, 1, aColours[0], 0, 0.0f, 0.0f},
                                                     {x, y + 43, 0, 1, aColours[1], 0, 0.0f, 1.0f},
                                                     {x + 37, y, 0, 1, aColours[2], 0, c.mU, 0.0f},
                                                     {x + 37, y + 43, 0, 1, aColours[3], 0, 1.0f, c.mV}};
                               r.mDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, aQuad, 4, D3DDP_WAIT);
                               ++i;
                           }
               });
}

TEST_F(FastPaths, RandomDrawsGiveTheSameBytes)
{
    auto aAlpha = Picture(mApp.get(), 37, 29, false, 0);
    auto aOpaque = Picture(mApp.get(), 64, 16, true, 0);
    ExpectSame(
        "random draws",
        [&](D3DInterface& r)
        {
            std::mt19937 aRandom(1234);
            auto Uniform = [&](float theLow, float theHigh)
            { return std::uniform_real_distribution<float>(theLow, theHigh)(aRandom); };
            auto Below = [&](int theLimit)
            { return static_cast<int>(aRandom() % static_cast<unsigned>(theLimit)); };
            const Rect aScreen(0, 0, kWidth, kHeight);
            const Rect aClip(10, 8, 170, 120);
            for (int i = 0; i < 600; ++i)
            {
                MemoryImage* aPicture = i % 2 ? aAlpha.get() : aOpaque.get();
                Color aTint(Below(256), Below(256), Below(256), Below(256));
                int aMode = Below(3) == 0 ? DRAW_MODE_ADDITIVE : DRAW_MODE_NORMAL;
                Rect aSource(0, 0, aPicture->mWidth, aPicture->mHeight);
                PlaneTransform aMatrix;
                aMatrix.SetIdentity();
                aMatrix.ScaleBy(Uniform(0.3f, 2.5f), Uniform(0.3f, 2.5f));
                if (Below(2))
                    aMatrix.RotateBy(Uniform(-3.2f, 3.2f));
                switch (Below(6))
                {
                case 0:
                    r.DrawImage(aPicture, Uniform(-20, 190), Uniform(-20, 140), aSource, aTint, aMode, false);
                    break;
                case 1:
                    r.DrawImageStretched(
                        Rect(Below(180) - 10, Below(130) - 10, 1 + Below(120), 1 + Below(90)), aSource,
                        aPicture, aScreen, aTint, aMode, true, Below(2) == 0);
                    break;
                case 2:
                    r.FillRectangle(Rect(Below(180), Below(130), Below(60), Below(60)), aTint, aMode);
                    break;
                case 3:
                    r.DrawImageRotated(aPicture, Uniform(-20, 190), Uniform(-20, 140), aClip, aTint, aMode,
                                       Uniform(0, 30), Uniform(0, 20), aSource, Uniform(-3.2f, 3.2f));
                    break;
                case 4:
                    r.DrawImageTransformed(aPicture, Below(2) ? nullptr : &aClip, aTint, aMode, aSource,
                                           aMatrix, Below(4) != 0, Uniform(0, 200), Uniform(0, 150),
                                           Below(2) == 0);
                    break;
                default:
                    r.DrawImage(aPicture, static_cast<float>(Below(200) - 20),
                                static_cast<float>(Below(150) - 20), aSource, aTint, aMode, true);
                }
            }
        });
}

TEST_F(FastPaths, LargeTurnedAndStretchedTexturesGiveTheSameBytes)
{
    // Textures up to the device's largest, drawn turned, stretched and
    // shrunk, smooth and point-sampled, with random tints and alphas: the
    // modulated loop (eight pixels at a time where the processor allows)
    // against the general walk, over rows of every length.
    const PictureCase aCases[] = {
        {"2048 wide", 2048, 24, false, 0},
        {"2048 tall", 20, 2048, false, 0},
        {"1000 x 300", 1000, 300, false, 0},
        {"opaque 513 x 257", 513, 257, true, 0},
        {"R5G6B5 700 x 90", 700, 90, true, 0},
        {"A4R4G4B4 600 x 130", 600, 130, false, TEXTURE_A4R4G4B4},
        // mostly clear, drawn again unchanged: the clear parts are left
        {"glow 1000 x 1000", 1000, 1000, false, 0, true},
        {"A4R4G4B4 glow 300 x 260", 300, 260, false, TEXTURE_A4R4G4B4, true},
        {"glow 37 x 2048", 37, 2048, false, 0, true},
    };
    for (const PictureCase& c : aCases)
    {
        auto aPicture = c.mGlow ? Glow(mApp.get(), c.mWidth, c.mHeight, c.mFlags)
                              : Picture(mApp.get(), c.mWidth, c.mHeight, c.mOpaque, c.mFlags);
        ExpectSame(c.mName,
                   [&](D3DInterface& r)
                   {
                       std::mt19937 aRandom(static_cast<unsigned>(c.mWidth * 7 + c.mHeight));
                       auto Uniform = [&](float theLow, float theHigh)
                       { return std::uniform_real_distribution<float>(theLow, theHigh)(aRandom); };
                       auto Below = [&](int theLimit)
                       { return static_cast<int>(aRandom() % static_cast<unsigned>(theLimit)); };
                       r.FillRectangle(Rect(0, 0, kWidth, kHeight), Color(30, 60, 90, 200), DRAW_MODE_NORMAL);
                       // shrunk to fit the surface, then up to eight times more
                       float aFit = 180.0f / static_cast<float>(std::max(c.mWidth, c.mHeight));
                       for (int i = 0; i < 40; ++i)
                       {
                           Color aTint(Below(256), Below(256), Below(256), Below(256));
                           int aMode = Below(3) == 0 ? DRAW_MODE_ADDITIVE : DRAW_MODE_NORMAL;
                           Rect aSource(Below(c.mWidth / 4), Below(c.mHeight / 4), c.mWidth * 3 / 4,
                                        c.mHeight * 3 / 4);
                           PlaneTransform aMatrix;
                           aMatrix.SetIdentity();
                           aMatrix.ScaleBy(aFit * Uniform(0.5f, 8.0f), aFit * Uniform(0.5f, 8.0f));
                           aMatrix.RotateBy(Uniform(-3.2f, 3.2f));
                           r.DrawImageTransformed(aPicture.get(), nullptr, aTint, aMode, aSource, aMatrix,
                                                  Below(4) != 0, Uniform(0, kWidth), Uniform(0, kHeight), true);
                       }
                   });
    }
}
} // namespace
