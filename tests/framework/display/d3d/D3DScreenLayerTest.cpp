// A picture kept from the 3D screen: composed whole it holds the screen's
// bytes, and a part drawn again with the device cut to it leaves, inside
// that part, the very bytes an uncut draw leaves, in the screen and in the
// picture, for smooth, rotated, stretched, blended and clipped draws, lines
// and polygons, in a 32-bit window and on a 16-bit screen.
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
} // namespace
