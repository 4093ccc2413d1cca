// A picture kept from the 3D screen: composed whole it holds the screen's
// bytes, and a part drawn again with the device cut to it leaves, inside
// that part, the very bytes an uncut draw leaves, in the screen and in the
// picture, for smooth, rotated, stretched, blended and clipped draws, lines
// and polygons, in a 32-bit window and on a 16-bit screen. A screen drawn
// tile by tile, the device cut to each tile in turn, holds the bytes of the
// uncut draw, through every walk the device has and tiles of many sizes.
#include "D3DFixture.h"

#include <functional>
#include <memory>
#include <random>

#include "framework/display/D3DScreenLayer.h"
#include "framework/display/DDImage.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"
#include "framework/services/FloatMatrix3.h"

using namespace Vesk;

namespace
{
const int kWidth = 180;
const int kHeight = 130;

std::unique_ptr<MemoryImage> Picture(VeskAppBase* theApp, int theWidth, int theHeight)
{
    auto aImage = std::make_unique<MemoryImage>(theApp);
    std::vector<uint32_t> aPixels(static_cast<size_t>(theWidth * theHeight));
    std::mt19937 aRandom(5);
    for (uint32_t& p : aPixels)
        p = (aRandom() % 3 == 0 ? static_cast<uint32_t>(aRandom() & 0xFF) : 0xFFu) << 24 | (aRandom() & 0xFFFFFF);
    aImage->SetPixels(aPixels.data(), theWidth, theHeight, true);
    return aImage;
}

// The rows of theArea of a surface, as bytes.
std::vector<unsigned char> Bytes(IDirectDrawSurface* theSurface, const Rect& theArea, int theDepth)
{
    std::vector<unsigned char> aBytes;
    DDSURFACEDESC aDesc = {};
    aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
    if (theSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr) != DD_OK)
        return aBytes;
    int aPixel = theDepth / 8;
    for (int y = theArea.mY; y < theArea.mY + theArea.mHeight; ++y)
    {
        const unsigned char* aRow = static_cast<const unsigned char*>(aDesc.lpSurface) + y * aDesc.lPitch;
        aBytes.insert(aBytes.end(), aRow + theArea.mX * aPixel, aRow + (theArea.mX + theArea.mWidth) * aPixel);
    }
    theSurface->Unlock(nullptr);
    return aBytes;
}

class ScreenLayer : public D3DTest::D3DFixture
{
protected:
    void Scene(D3DInterface& r)
    {
        std::mt19937 aRandom(99);
        auto Uniform = [&](float theLow, float theHigh)
        { return std::uniform_real_distribution<float>(theLow, theHigh)(aRandom); };
        const Rect aClip(6, 4, 160, 118);
        Rect aSource(0, 0, mPicture->mWidth, mPicture->mHeight);
        r.FillRectangle(Rect(0, 0, kWidth, kHeight), Color(0, 0, 0), DRAW_MODE_NORMAL);
        for (int i = 0; i < 60; ++i)
        {
            Color aTint(255, 255 - i * 3, 200, i % 4 == 0 ? 120 : 255);
            int aMode = i % 5 == 0 ? DRAW_MODE_ADDITIVE : DRAW_MODE_NORMAL;
            PlaneTransform aMatrix;
            aMatrix.ScaleBy(Uniform(0.5f, 2.0f), Uniform(0.5f, 2.0f));
            aMatrix.RotateBy(Uniform(-3, 3));
            switch (i % 6)
            {
            case 0:
                r.DrawImage(mPicture.get(), Uniform(-20, 170), Uniform(-20, 120), aSource, aTint, aMode, true);
                break;
            case 1:
                r.DrawImageRotated(mPicture.get(), Uniform(-20, 170), Uniform(-20, 120), aClip, aTint, aMode, 12,
                                   9, aSource, Uniform(-3, 3));
                break;
            case 2:
                r.DrawImageTransformed(mPicture.get(), &aClip, aTint, aMode, aSource, aMatrix, true,
                                       Uniform(0, 180), Uniform(0, 130), true);
                break;
            case 3:
                r.DrawImageStretched(Rect(i * 3 - 20, i * 2 - 10, 70, 45), aSource, mPicture.get(), aClip, aTint,
                                     aMode, i % 4 == 1, false);
                break;
            case 4:
                r.DrawLine(aTint, aMode, Uniform(0, 180), Uniform(0, 130), Uniform(0, 180), Uniform(0, 130));
                break;
            default:
            {
                int aPoints[] = {i * 2, 10, i * 2 + 50, 30 + i, i, 100};
                r.FillPolygon(aPoints, 3, &aClip, aTint, aMode, 0, 0);
            }
            }
        }
    }

    std::unique_ptr<MemoryImage> mPicture;
};

TEST_F(ScreenLayer, ACutPartHoldsTheBytesOfTheUncutDraw)
{
    const Rect aParts[] = {Rect(0, 0, kWidth, kHeight), Rect(37, 21, 50, 33), Rect(0, 100, 9, 30),
                           Rect(170, 0, 40, 200)};
    for (int aDepth : {32, 16})
    {
        SCOPED_TRACE(testing::Message() << aDepth << " bits");
        D3DInterface& r = Open3D(kWidth, kHeight, aDepth);
        mPicture = Picture(mApp.get(), 41, 27);
        const Rect aScreen(0, 0, kWidth, kHeight);
        Scene(r);
        std::vector<unsigned char> aUncut = Bytes(mDisplay->mDrawSurface, aScreen, aDepth);
        std::unique_ptr<DDImage> aLayer(mDisplay->CreateFrameLayer());
        ASSERT_NE(aLayer, nullptr);
        ASSERT_TRUE(D3DScreenLayer::OnDevice(mDisplay));
        for (const Rect& aPart : aParts)
        {
            SCOPED_TRACE(testing::Message() << "part " << aPart.mX << "," << aPart.mY);
            // what the screen showed before must not leak into the part
            r.FillRectangle(aScreen, Color(200, 30, 90), DRAW_MODE_NORMAL);
            ASSERT_TRUE(D3DScreenLayer::Compose(mDisplay, aLayer.get(), aPart, [&]() { Scene(r); }));
            Rect aInside = aPart.Intersection(aScreen);
            std::vector<unsigned char> aExpected;
            size_t aRow = static_cast<size_t>(kWidth * aDepth / 8), aPixel = static_cast<size_t>(aDepth / 8);
            for (int y = aInside.mY; y < aInside.mY + aInside.mHeight; ++y)
                aExpected.insert(aExpected.end(), aUncut.begin() + y * aRow + aInside.mX * aPixel,
                                 aUncut.begin() + y * aRow + (aInside.mX + aInside.mWidth) * aPixel);
            EXPECT_EQ(Bytes(mDisplay->mDrawSurface, aInside, aDepth), aExpected) << "the screen";
            EXPECT_EQ(Bytes(aLayer->mSurface, aInside, aDepth), aExpected) << "the kept picture";
        }
        // the device draws uncut again afterwards
        Scene(r);
        EXPECT_EQ(Bytes(mDisplay->mDrawSurface, aScreen, aDepth), aUncut);
        mPicture.reset();
    }
}

// One kind of picture draw of the tile table, given the renderer, the
// picture, the draw mode and a tint.
struct TileCase
{
    const char* mName;
    std::function<void(D3DInterface&, MemoryImage*, int, const Color&)> mDraw;
};

TEST_F(ScreenLayer, TilesHoldTheBytesOfTheUncutDraw)
{
    const Rect aScreen(0, 0, kWidth, kHeight);
    const Rect aClip(3, 2, 170, 124);
    auto Turned = [](float theAngle, float theScaleX, float theScaleY)
    {
        PlaneTransform aMatrix;
        aMatrix.ScaleBy(theScaleX, theScaleY);
        aMatrix.RotateBy(theAngle);
        return aMatrix;
    };
    const TileCase aCases[] = {
        {"turned smooth", [&](D3DInterface& r, MemoryImage* p, int m, const Color& c)
         { r.DrawImageRotated(p, 40.3f, 27.6f, aClip, c, m, 20, 13, Rect(0, 0, p->mWidth, p->mHeight), 0.61); }},
        {"turned and shrunk, point", [&](D3DInterface& r, MemoryImage* p, int m, const Color& c)
         {
             r.DrawImageTransformed(p, &aClip, c, m, Rect(0, 0, p->mWidth, p->mHeight), Turned(-2.2f, 0.7f, 0.8f),
                                    false, 91.5f, 60.25f, true);
         }},
        {"turned and enlarged, smooth", [&](D3DInterface& r, MemoryImage* p, int m, const Color& c)
         {
             r.DrawImageTransformed(p, &aClip, c, m, Rect(0, 0, p->mWidth, p->mHeight), Turned(1.1f, 2.3f, 1.7f),
                                    true, 88.0f, 66.0f, true);
         }},
        {"stretched smooth", [&](D3DInterface& r, MemoryImage* p, int m, const Color& c)
         { r.DrawImageStretched(Rect(-9, 11, 150, 97), Rect(2, 1, p->mWidth - 3, p->mHeight - 2), p, aClip, c, m, false, false); }},
        {"stretched point, mirrored", [&](D3DInterface& r, MemoryImage* p, int m, const Color& c)
         { r.DrawImageStretched(Rect(20, -5, 131, 140), Rect(0, 0, p->mWidth, p->mHeight), p, aClip, c, m, true, true); }},
        {"mirrored", [&](D3DInterface& r, MemoryImage* p, int m, const Color& c)
         { r.DrawImageMirrored(p, 33, 19, Rect(0, 0, p->mWidth, p->mHeight), c, m); }},
        {"fractional smooth", [&](D3DInterface& r, MemoryImage* p, int m, const Color& c)
         { r.DrawImage(p, 17.25f, 9.5f, Rect(0, 0, p->mWidth, p->mHeight), c, m, true); }},
        {"whole pixels smooth and point", [&](D3DInterface& r, MemoryImage* p, int m, const Color& c)
         {
             r.DrawImage(p, 12, 8, Rect(0, 0, p->mWidth, p->mHeight), c, m, true);
             r.DrawImage(p, 70, 50, Rect(0, 0, p->mWidth, p->mHeight), c, m, false);
         }},
        {"clipped at the clip's edges", [&](D3DInterface& r, MemoryImage* p, int m, const Color& c)
         {
             r.DrawImageClipped(p, -7.5f, 100.25f, Rect(0, 0, p->mWidth, p->mHeight), aClip, c, m);
             r.DrawImageTransformed(p, &aClip, c, m, Rect(0, 0, p->mWidth, p->mHeight), Turned(0.3f, 1.0f, 1.0f),
                                    true, 170.0f, 5.0f, true);
         }},
    };
    struct Picture
    {
        const char* mName;
        int mWidth, mHeight;
    };
    // the wide picture is held in several texture pieces
    const Picture aPictures[] = {{"small", 41, 27}, {"in pieces", 300, 90}};
    const Color aTints[] = {Color(255, 255, 255), Color(200, 120, 40, 150)};
    // tiles of one pixel row and column, small and uneven, and large
    const int aTiles[][2] = {{kWidth, 1}, {1, kHeight}, {7, 5}, {16, 16}, {33, 20}, {64, 64}};
    struct Walks
    {
        const char* mName;
        bool mFastPaths, mWideLanes;
    };
    const Walks aWalks[] = {{"eight-pixel walk", true, true}, {"one-pixel walk", true, false}, {"general walk", false, false}};
    for (const Walks& w : aWalks)
    {
        D3DHost::Settings aSettings = D3DHost::CurrentSettings();
        aSettings.mFastPaths = w.mFastPaths;
        aSettings.mWideLanes = w.mWideLanes;
        D3DHost::Configure(aSettings);
        for (int aDepth : {32, 16})
        {
            D3DInterface& r = Open3D(kWidth, kHeight, aDepth);
            for (const Picture& aKind : aPictures)
            {
                mPicture = ::Picture(mApp.get(), aKind.mWidth, aKind.mHeight);
                for (const TileCase& c : aCases)
                {
                    SCOPED_TRACE(testing::Message() << w.mName << ", " << aDepth << " bits, " << aKind.mName
                                                    << " picture, " << c.mName);
                    auto Draw = [&]()
                    {
                        r.FillRectangle(aScreen, Color(40, 90, 140), DRAW_MODE_NORMAL);
                        for (const Color& aTint : aTints)
                            for (int aMode : {DRAW_MODE_NORMAL, DRAW_MODE_ADDITIVE})
                                c.mDraw(r, mPicture.get(), aMode, aTint);
                    };
                    ASSERT_TRUE(r.EnsureScene());
                    Draw();
                    std::vector<unsigned char> aUncut = Bytes(mDisplay->mDrawSurface, aScreen, aDepth);
                    for (const auto& aTile : aTiles)
                    {
                        SCOPED_TRACE(testing::Message() << "tiles of " << aTile[0] << " x " << aTile[1]);
                        r.FillRectangle(aScreen, Color(200, 30, 90), DRAW_MODE_NORMAL);
                        for (int y = 0; y < kHeight; y += aTile[1])
                            for (int x = 0; x < kWidth; x += aTile[0])
                            {
                                Rect aCut = Rect(x, y, aTile[0], aTile[1]).Intersection(aScreen);
                                D3DVIEWPORT7 aViewport = {static_cast<DWORD>(aCut.mX), static_cast<DWORD>(aCut.mY),
                                                          static_cast<DWORD>(aCut.mWidth),
                                                          static_cast<DWORD>(aCut.mHeight), 0.0f, 1.0f};
                                ASSERT_EQ(r.mDevice->SetViewport(&aViewport), D3D_OK);
                                Draw();
                            }
                        r.mDevice->SetViewport(&r.mViewport);
                        std::vector<unsigned char> aTiled = Bytes(mDisplay->mDrawSurface, aScreen, aDepth);
                        ASSERT_EQ(aTiled.size(), aUncut.size());
                        size_t aDiffer = 0, aFirst = 0;
                        for (size_t i = 0; i < aTiled.size(); ++i)
                            if (aTiled[i] != aUncut[i] && aDiffer++ == 0)
                                aFirst = i;
                        size_t aPixel = aFirst / static_cast<size_t>(aDepth / 8);
                        EXPECT_EQ(aDiffer, 0u) << "first at pixel " << aPixel % kWidth << "," << aPixel / kWidth;
                    }
                }
                mPicture.reset();
            }
        }
    }
}
} // namespace
