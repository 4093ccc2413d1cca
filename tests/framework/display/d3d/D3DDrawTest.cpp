// What the renderer submits for each drawing operation (through a
// recording device), the polygon clipper, and the pixels the software
// device makes of fills, lines and unscaled pictures.
#include "D3DFixture.h"
#include "SpyDevice.h"

#include <cmath>

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"
#include "framework/raster/TriVertex.h"

using namespace Vesk;

namespace
{
D3DVertex At(float theX, float theY, DWORD theColor = 0xFFFFFFFF, float theU = 0, float theV = 0)
{
    return {theX, theY, 0, 1, theColor, 0, theU, theV};
}

TEST(Clipper, EdgeColourIsInterpolatedPerChannel)
{
    D3DVertex aMid = InterpolateVertex(At(0, 0, 0xFF0000FF), At(10, 20, 0x00FF0000), 0.5f);
    EXPECT_EQ(aMid.diffuse, 0x7F7F007Fu);
    EXPECT_FLOAT_EQ(aMid.x, 5);
    EXPECT_FLOAT_EQ(aMid.y, 10);
    EXPECT_FLOAT_EQ(aMid.rhw, 1);
}

TEST(Clipper, PassesKeepTheirSide)
{
    struct Case
    {
        bool mMin;
        float mBound;
        std::vector<std::pair<float, float>> mWant;
    } aCases[] = {
        // triangle (0,0) (10,0) (0,10) cut at x = 5
        {true, 5, {{5, 0}, {10, 0}, {5, 5}}},
        {false, 5, {{0, 0}, {5, 0}, {5, 5}, {0, 10}}},
        {true, 20, {}},
        {false, 20, {{0, 0}, {10, 0}, {0, 10}}},
    };
    for (const Case& c : aCases)
    {
        D3DVertexList aIn, aOut;
        aIn.Add(At(0, 0));
        aIn.Add(At(10, 0));
        aIn.Add(At(0, 10));
        (c.mMin ? ClipPolygonMin : ClipPolygonMax)(aIn, 0, c.mBound, aOut);
        ASSERT_EQ(aOut.Size(), c.mWant.size()) << (c.mMin ? "min " : "max ") << c.mBound;
        for (size_t i = 0; i < c.mWant.size(); ++i)
        {
            EXPECT_FLOAT_EQ(aOut[i].x, c.mWant[i].first);
            EXPECT_FLOAT_EQ(aOut[i].y, c.mWant[i].second);
        }
    }
    D3DVertexList aOne, aOut;
    aOne.Add(At(1, 1));
    ClipPolygonMin(aOne, 0, 0, aOut);
    EXPECT_EQ(aOut.Size(), 0u);
}

TEST(Clipper, ListGrowsPastItsInlineRoom)
{
    D3DVertexList aList;
    for (int i = 0; i < 250; ++i)
        aList.Add(At(static_cast<float>(i), 0));
    EXPECT_TRUE(aList.OnHeap());
    ASSERT_EQ(aList.Size(), 250u);
    EXPECT_FLOAT_EQ(aList[249].x, 249);
    EXPECT_FLOAT_EQ(aList[0].x, 0);
}

class Submitted : public D3DTest::D3DFixture
{
protected:
    D3DInterface& Spy()
    {
        D3DInterface& aRenderer = Open3D(320, 240);
        aRenderer.mDevice->Release();
        aRenderer.mDevice = &mSpy;
        mSpy.AddRef();
        return aRenderer;
    }
    void TearDown() override
    {
        // the renderer must not release the stack device
        if (mDisplay != nullptr && mDisplay->mD3DInterface->mDevice == &mSpy)
        {
            mDisplay->mD3DInterface->FinishScene();
            mDisplay->mD3DInterface->mDevice = nullptr;
        }
        D3DFixture::TearDown();
    }
    std::unique_ptr<MemoryImage> Picture(int theWidth, int theHeight)
    {
        auto aImage = std::make_unique<MemoryImage>(mApp.get());
        std::vector<uint32_t> aPixels(static_cast<size_t>(theWidth) * theHeight, 0xFF808080);
        aImage->SetPixels(aPixels.data(), theWidth, theHeight, true);
        aImage->mTextureFlags = TEXTURE_A8R8G8B8;
        return aImage;
    }

    D3DTest::SpyDevice mSpy;
};

TEST_F(Submitted, UnscaledDrawIsOneQuadPerPieceShiftedByHalfAPixel)
{
    D3DInterface& aRenderer = Spy();
    auto aImage = Picture(300, 100);
    aRenderer.DrawImage(aImage.get(), 10, 20, Rect(0, 0, 300, 100), Color(255, 255, 255), DRAW_MODE_NORMAL, false);
    ASSERT_EQ(mSpy.mPrimitives.size(), 2u);
    const auto& aFirst = mSpy.mPrimitives[0];
    const auto& aSecond = mSpy.mPrimitives[1];
    EXPECT_EQ(aFirst.mType, D3DPT_TRIANGLESTRIP);
    ASSERT_EQ(aFirst.mVertices.size(), 4u);
    // top-left, bottom-left, top-right, bottom-right
    EXPECT_FLOAT_EQ(aFirst.mVertices[0].x, 9.5f);
    EXPECT_FLOAT_EQ(aFirst.mVertices[0].y, 19.5f);
    EXPECT_FLOAT_EQ(aFirst.mVertices[1].y, 119.5f);
    EXPECT_FLOAT_EQ(aFirst.mVertices[2].x, 265.5f);
    EXPECT_FLOAT_EQ(aFirst.mVertices[3].v, 100.0f / 128);
    EXPECT_FLOAT_EQ(aFirst.mVertices[3].u, 1.0f);
    EXPECT_FLOAT_EQ(aSecond.mVertices[0].x, 265.5f);
    EXPECT_FLOAT_EQ(aSecond.mVertices[3].x, 309.5f);
    EXPECT_FLOAT_EQ(aSecond.mVertices[3].u, 44.0f / 64);
    EXPECT_NE(aFirst.mTexture, aSecond.mTexture);
    EXPECT_EQ(aFirst.mVertices[0].diffuse, 0xFFFFFFFFu);
}

TEST_F(Submitted, RotatedPieceIsCutOnlyWhenItLeavesTheClip)
{
    D3DInterface& aRenderer = Spy();
    auto aImage = Picture(40, 40);
    aRenderer.DrawImageRotated(aImage.get(), 100, 100, Rect(0, 0, 320, 240), Color(255, 255, 255), DRAW_MODE_NORMAL,
                               20, 20, Rect(0, 0, 40, 40), 0.3);
    ASSERT_EQ(mSpy.mPrimitives.size(), 1u);
    EXPECT_EQ(mSpy.mPrimitives[0].mType, D3DPT_TRIANGLESTRIP);

    mSpy.mPrimitives.clear();
    aRenderer.DrawImageRotated(aImage.get(), 100, 100, Rect(0, 0, 120, 240), Color(255, 255, 255), DRAW_MODE_NORMAL,
                               20, 20, Rect(0, 0, 40, 40), 0.3);
    ASSERT_EQ(mSpy.mPrimitives.size(), 1u);
    EXPECT_EQ(mSpy.mPrimitives[0].mType, D3DPT_TRIANGLEFAN);
    for (const D3DVertex& aVertex : mSpy.mPrimitives[0].mVertices)
        EXPECT_LE(aVertex.x, 120.0f);
    EXPECT_EQ(mSpy.mMagFilter, static_cast<DWORD>(D3DTFG_LINEAR));
}

TEST_F(Submitted, TriangleAcrossTwoPiecesIsTwoFansMeetingAtTheBorder)
{
    D3DInterface& aRenderer = Spy();
    auto aImage = Picture(300, 100);
    TriVertex aTriangle[3] = {{0, 0, 0.5f, 0, 0}, {100, 0, 0.95f, 0, 0}, {0, 50, 0.5f, 0.5f, 0}};
    aRenderer.DrawTexturedTriangles(aTriangle, 1, Color(255, 255, 255), DRAW_MODE_ADDITIVE, aImage.get(), 0, 0, false);
    ASSERT_EQ(mSpy.mPrimitives.size(), 2u);
    EXPECT_EQ(mSpy.mDestBlend, static_cast<DWORD>(D3DBLEND_ONE));
    float aBorderLeft = -1, aBorderRight = -1;
    for (const auto& aFan : mSpy.mPrimitives)
    {
        EXPECT_EQ(aFan.mType, D3DPT_TRIANGLEFAN);
        for (const D3DVertex& aVertex : aFan.mVertices)
        {
            EXPECT_GE(aVertex.u, 0.0f);
            EXPECT_LE(aVertex.u, 1.0f);
            if (aFan.mTexture == mSpy.mPrimitives[0].mTexture && std::fabs(aVertex.u - 1.0f) < 1e-5f)
                aBorderLeft = std::max(aBorderLeft, aVertex.x);
            if (aFan.mTexture == mSpy.mPrimitives[1].mTexture && std::fabs(aVertex.u) < 1e-5f)
                aBorderRight = std::max(aBorderRight, aVertex.x);
        }
    }
    EXPECT_NE(mSpy.mPrimitives[0].mTexture, mSpy.mPrimitives[1].mTexture);
    // u = 256 / 300 of the picture lies at x = 100 x (256/300 - 0.5) / 0.45
    EXPECT_NEAR(aBorderLeft, 100 * (256.0f / 300 - 0.5f) / 0.45f, 1e-3);
    EXPECT_NEAR(aBorderRight, aBorderLeft, 1e-3);
    // the second piece is 64 texels wide for 44 of picture: u is scaled
    for (const D3DVertex& aVertex : mSpy.mPrimitives[1].mVertices)
        EXPECT_LE(aVertex.u, (0.95f * 300 - 256) / 64 + 1e-5f);
}

TEST_F(Submitted, SinglePieceTrianglesGoInBatchesOfAHundred)
{
    D3DInterface& aRenderer = Spy();
    auto aImage = Picture(40, 40);
    std::vector<TriVertex> aTriangles(3 * 250, TriVertex{1, 1, 0.5f, 0.5f, 0});
    aTriangles[1].color = 0xFF00FF00;
    aRenderer.DrawTexturedTriangles(aTriangles.data(), 250, Color(1, 2, 3, 4), DRAW_MODE_NORMAL, aImage.get(), 5, 0,
                                    true);
    ASSERT_EQ(mSpy.mPrimitives.size(), 3u);
    EXPECT_EQ(mSpy.mPrimitives[0].mVertices.size(), 300u);
    EXPECT_EQ(mSpy.mPrimitives[2].mVertices.size(), 150u);
    EXPECT_EQ(mSpy.mPrimitives[0].mType, D3DPT_TRIANGLELIST);
    EXPECT_EQ(mSpy.mPrimitives[0].mVertices[0].diffuse, 0x04010203u);
    EXPECT_EQ(mSpy.mPrimitives[0].mVertices[1].diffuse, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(mSpy.mPrimitives[0].mVertices[0].x, 6);
    EXPECT_FLOAT_EQ(mSpy.mPrimitives[0].mVertices[0].u, 0.5f * 40 / 64);
}

TEST_F(Submitted, LinesRectanglesAndPolygons)
{
    D3DInterface& aRenderer = Spy();
    aRenderer.DrawLine(Color(255, 0, 0), DRAW_MODE_NORMAL, 10, 10, 20, 10);
    ASSERT_EQ(mSpy.mPrimitives.size(), 1u);
    const auto& aLine = mSpy.mPrimitives[0];
    EXPECT_EQ(aLine.mType, D3DPT_LINESTRIP);
    ASSERT_EQ(aLine.mVertices.size(), 3u);
    EXPECT_FLOAT_EQ(aLine.mVertices[0].x, 10);
    EXPECT_FLOAT_EQ(aLine.mVertices[2].x, 20.5f);
    EXPECT_FLOAT_EQ(aLine.mVertices[2].y, 10.5f);
    EXPECT_EQ(aLine.mTexture, nullptr);

    aRenderer.FillRectangle(Rect(2, 3, 4, 5), Color(0, 0, 255, 128), DRAW_MODE_NORMAL);
    const auto& aRect = mSpy.mPrimitives[1];
    EXPECT_FLOAT_EQ(aRect.mVertices[0].x, 1.5f);
    EXPECT_FLOAT_EQ(aRect.mVertices[3].x, 5.5f);
    EXPECT_FLOAT_EQ(aRect.mVertices[3].y, 7.5f);
    EXPECT_EQ(aRect.mVertices[0].diffuse, 0x800000FFu);

    int aSquare[] = {0, 0, 50, 0, 50, 50, 0, 50};
    aRenderer.FillPolygon(aSquare, 4, nullptr, Color(1, 1, 1), DRAW_MODE_NORMAL, 10, 0);
    EXPECT_EQ(mSpy.mPrimitives[2].mType, D3DPT_TRIANGLEFAN);
    EXPECT_FLOAT_EQ(mSpy.mPrimitives[2].mVertices[1].x, 60);
    Rect aClip(0, 0, 30, 30);
    aRenderer.FillPolygon(aSquare, 4, &aClip, Color(1, 1, 1), DRAW_MODE_NORMAL, 0, 0);
    for (const D3DVertex& aVertex : mSpy.mPrimitives[3].mVertices)
    {
        EXPECT_LE(aVertex.x, 30.001f);
        EXPECT_LE(aVertex.y, 30.001f);
    }
}

TEST_F(Submitted, TwoPointPolygonOpensNoScene)
{
    D3DInterface& aRenderer = Spy();
    int aPoints[] = {0, 0, 10, 10};
    aRenderer.FillPolygon(aPoints, 2, nullptr, Color(1, 1, 1), DRAW_MODE_NORMAL, 0, 0);
    EXPECT_EQ(mSpy.mScenes, 0);
    EXPECT_FALSE(aRenderer.mSceneOpen);
    EXPECT_TRUE(mSpy.mPrimitives.empty());
}

class Pixels : public D3DTest::D3DFixture
{
};

TEST_F(Pixels, FillsAndLinesCoverExactlyTheirPixels)
{
    D3DInterface& aRenderer = Open3D(16, 8);
    aRenderer.FillRectangle(Rect(2, 1, 3, 2), Color(255, 0, 0), DRAW_MODE_NORMAL);
    aRenderer.DrawLine(Color(0, 255, 0), DRAW_MODE_NORMAL, 8, 5, 12, 5);
    aRenderer.FillRectangle(Rect(10, 0, 2, 2), Color(0, 0, 200), DRAW_MODE_NORMAL);
    aRenderer.FillRectangle(Rect(10, 0, 2, 2), Color(0, 0, 200), DRAW_MODE_ADDITIVE);
    aRenderer.FinishScene();
    int w = 0, h = 0;
    std::vector<uint32_t> aPixels = ReadDrawSurface(w, h);
    ASSERT_EQ(w, 16);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint32_t aWant = 0;
            if (x >= 2 && x < 5 && y >= 1 && y < 3)
                aWant = 0xFF0000;
            if (y == 5 && x >= 8 && x <= 12)
                aWant = 0x00FF00;
            if (x >= 10 && x < 12 && y < 2)
                aWant = 0x0000FF; // 200 + 200 saturates
            EXPECT_EQ(aPixels[y * w + x], aWant) << x << "," << y;
        }
}

TEST_F(Pixels, UnscaledPictureLandsTexelForPixel)
{
    D3DInterface& aRenderer = Open3D(16, 8);
    MemoryImage aImage(mApp.get());
    const uint32_t aSource[6] = {0xFF112233, 0xFF445566, 0xFF778899, 0x80FFFFFF, 0x00FFFFFF, 0xFFABCDEF};
    aImage.SetPixels(aSource, 3, 2, true);
    aRenderer.DrawImage(&aImage, 4, 3, Rect(0, 0, 3, 2), Color(255, 255, 255), DRAW_MODE_NORMAL, false);
    aRenderer.FinishScene();
    int w = 0, h = 0;
    std::vector<uint32_t> aPixels = ReadDrawSurface(w, h);
    EXPECT_EQ(aPixels[3 * w + 4], 0x112233u);
    EXPECT_EQ(aPixels[3 * w + 6], 0x778899u);
    EXPECT_NEAR(static_cast<int>(aPixels[4 * w + 4] & 0xFF), 128, 1); // half white over black
    EXPECT_EQ(aPixels[4 * w + 5], 0u);                                 // transparent
    EXPECT_EQ(aPixels[4 * w + 6], 0xABCDEFu);
    EXPECT_EQ(aPixels[3 * w + 7], 0u);
    EXPECT_EQ(aPixels[2 * w + 4], 0u);
}
}
