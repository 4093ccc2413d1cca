// The Direct3D drawing operations: pictures as quads of their texture
// pieces (plain or through a matrix, cut at the clip rectangle when a piece
// leaves it), lines, rectangles, polygons and textured triangles.
#include <algorithm>
#include <cmath>

#include "framework/display/D3DInterface.h"
#include "framework/display/D3DVertexList.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"
#include "framework/raster/TriVertex.h"
#include "framework/services/FloatMatrix3.h"

namespace Vesk
{
namespace
{
DWORD ArgbOf(const Color& theColor)
{
    // unsigned: an opaque colour does not fit a signed int
    DWORD aAlpha = static_cast<DWORD>(theColor.mAlpha), aRed = static_cast<DWORD>(theColor.mRed);
    DWORD aGreen = static_cast<DWORD>(theColor.mGreen), aBlue = static_cast<DWORD>(theColor.mBlue);
    return ((aAlpha * 256 + aRed) * 256 + aGreen) * 256 + aBlue;
}

D3DVertex MakeVertex(float theX, float theY, DWORD theColor, float theU = 0, float theV = 0)
{
    return {theX, theY, 0.0f, 1.0f, theColor, 0, theU, theV};
}

HRESULT Draw(IDirect3DDevice7* theDevice, D3DPRIMITIVETYPE theType, D3DVertex* theVertices, size_t theCount)
{
    return theDevice->DrawPrimitive(theType, D3DFVF_TLVERTEX, theVertices, static_cast<DWORD>(theCount), D3DDP_WAIT);
}

void DrawClippedPolygon(const Rect& theClip, D3DVertexList& theList, IDirect3DDevice7* theDevice)
{
    D3DVertexList aTemp;
    ClipPolygonMin(theList, 0, static_cast<float>(theClip.mX), aTemp);
    ClipPolygonMin(aTemp, 1, static_cast<float>(theClip.mY), theList);
    ClipPolygonMax(theList, 0, static_cast<float>(theClip.mX + theClip.mWidth), aTemp);
    ClipPolygonMax(aTemp, 1, static_cast<float>(theClip.mY + theClip.mHeight), theList);
    if (theList.Size() >= 3)
        ReportD3DError("DrawPrimitive (Tri) 2", Draw(theDevice, D3DPT_TRIANGLEFAN, theList.Data(), theList.Size()));
}

// The source rectangle cut to the picture, so a bad rectangle cannot walk
// off the piece grid.
Rect SourceInside(const MemoryImage* theImage, const Rect& theSrcRect)
{
    return theSrcRect.Intersection(Rect(0, 0, theImage->mWidth, theImage->mHeight));
}

bool Outside(const D3DVertex& theVertex, const Rect& theClip)
{
    return theVertex.x < theClip.mX || theVertex.x >= theClip.mX + theClip.mWidth || theVertex.y < theClip.mY ||
           theVertex.y >= theClip.mY + theClip.mHeight;
}
}

void D3DInterface::DrawImage(MemoryImage* theImage, float theX, float theY, const Rect& theSrcRect,
                             const Color& theColor, int theDrawMode, bool linearFilter)
{
    if (!EnsureScene() || !PrepareTexture(theImage))
        return;
    SetDrawMode(theDrawMode);
    SetTextureFilter(mDevice, linearFilter);
    DWORD aColor = ArgbOf(theColor);
    Rect aSrc = SourceInside(theImage, theSrcRect);
    TextureData* aData = theImage->mTextureData;
    float aDy = theY;
    for (int py = aSrc.mY; py < aSrc.mY + aSrc.mHeight;)
    {
        int aRowHeight = 0;
        float aDx = theX;
        for (int px = aSrc.mX; px < aSrc.mX + aSrc.mWidth;)
        {
            int w = aSrc.mX + aSrc.mWidth - px;
            int h = aSrc.mY + aSrc.mHeight - py;
            float l, t, r, b;
            IDirectDrawSurface7* aTexture = aData->FindPiece(px, py, w, h, l, t, r, b);
            D3DVertex aQuad[4] = {MakeVertex(aDx - 0.5f, aDy - 0.5f, aColor, l, t),
                                  MakeVertex(aDx - 0.5f, aDy + h - 0.5f, aColor, l, b),
                                  MakeVertex(aDx + w - 0.5f, aDy - 0.5f, aColor, r, t),
                                  MakeVertex(aDx + w - 0.5f, aDy + h - 0.5f, aColor, r, b)};
            ReportD3DError("SetTexture gTexture", mDevice->SetTexture(0, aTexture));
            ReportD3DError("DrawPrimitive (Tri) 1", Draw(mDevice, D3DPT_TRIANGLESTRIP, aQuad, 4));
            px += w;
            aDx += w;
            aRowHeight = h;
        }
        py += aRowHeight;
        aDy += aRowHeight;
    }
}

void D3DInterface::DrawImageTransformed(MemoryImage* theImage, const Rect* theClip, const Color& theColor,
                                        int theDrawMode, const Rect& theSrcRect, const FloatMatrix3& theMatrix,
                                        bool linearFilter, float theX, float theY, bool centered)
{
    if (!EnsureScene() || !PrepareTexture(theImage))
        return;
    SetDrawMode(theDrawMode);
    SetTextureFilter(mDevice, linearFilter);
    DWORD aColor = ArgbOf(theColor);
    Rect aSrc = SourceInside(theImage, theSrcRect);
    TextureData* aData = theImage->mTextureData;
    float aOriginX = centered ? -theSrcRect.mWidth * 0.5f : 0.0f;
    float aOriginY = centered ? -theSrcRect.mHeight * 0.5f : 0.0f;
    float aOffset = centered ? 0.0f : 0.5f;
    auto Corner = [&](float theLocalX, float theLocalY, float theU, float theV) {
        FloatPoint2 aPoint = TransformPoint2(theMatrix, {theLocalX, theLocalY});
        return MakeVertex(aPoint.mX + theX - aOffset, aPoint.mY + theY - aOffset, aColor, theU, theV);
    };
    for (int py = aSrc.mY; py < aSrc.mY + aSrc.mHeight;)
    {
        int aRowHeight = 0;
        for (int px = aSrc.mX; px < aSrc.mX + aSrc.mWidth;)
        {
            int w = aSrc.mX + aSrc.mWidth - px;
            int h = aSrc.mY + aSrc.mHeight - py;
            float l, t, r, b;
            IDirectDrawSurface7* aTexture = aData->FindPiece(px, py, w, h, l, t, r, b);
            float aLeft = aOriginX + (px - theSrcRect.mX);
            float aTop = aOriginY + (py - theSrcRect.mY);
            D3DVertex aTL = Corner(aLeft, aTop, l, t);
            D3DVertex aBL = Corner(aLeft, aTop + h, l, b);
            D3DVertex aTR = Corner(aLeft + w, aTop, r, t);
            D3DVertex aBR = Corner(aLeft + w, aTop + h, r, b);
            ReportD3DError("SetTexture gTexture", mDevice->SetTexture(0, aTexture));
            if (theClip != nullptr && (Outside(aTL, *theClip) || Outside(aBL, *theClip) || Outside(aTR, *theClip) ||
                                       Outside(aBR, *theClip)))
            {
                D3DVertexList aList;
                aList.Add(aTL);
                aList.Add(aBL);
                aList.Add(aBR);
                aList.Add(aTR);
                DrawClippedPolygon(*theClip, aList, mDevice);
            }
            else
            {
                D3DVertex aQuad[4] = {aTL, aBL, aTR, aBR};
                ReportD3DError("DrawPrimitive (Tri) 3", Draw(mDevice, D3DPT_TRIANGLESTRIP, aQuad, 4));
            }
            px += w;
            aRowHeight = h;
        }
        py += aRowHeight;
    }
}

void D3DInterface::DrawImageMirrored(MemoryImage* theImage, float theX, float theY, const Rect& theSrcRect,
                                     const Color& theColor, int theDrawMode)
{
    PlaneTransform aMatrix;
    aMatrix.MoveBy(static_cast<float>(-theSrcRect.mWidth), 0);
    aMatrix.ScaleBy(-1, 1);
    aMatrix.MoveBy(theX, theY);
    DrawImageTransformed(theImage, nullptr, theColor, theDrawMode, theSrcRect, aMatrix, false, 0, 0, false);
}

void D3DInterface::DrawImageClipped(MemoryImage* theImage, float theX, float theY, const Rect& theSrcRect,
                                    const Rect& theClip, const Color& theColor, int theDrawMode)
{
    PlaneTransform aMatrix;
    aMatrix.MoveBy(theX, theY);
    DrawImageTransformed(theImage, &theClip, theColor, theDrawMode, theSrcRect, aMatrix, true, 0, 0, false);
}

void D3DInterface::DrawImageStretched(const Rect& theDestRect, const Rect& theSrcRect, MemoryImage* theImage,
                                      const Rect& theClip, const Color& theColor, int theDrawMode, bool quick,
                                      bool mirrored)
{
    if (theSrcRect.mWidth <= 0 || theSrcRect.mHeight <= 0)
        return;
    float sx = static_cast<float>(theDestRect.mWidth) / theSrcRect.mWidth;
    float sy = static_cast<float>(theDestRect.mHeight) / theSrcRect.mHeight;
    PlaneTransform aMatrix;
    if (mirrored)
    {
        aMatrix.MoveBy(static_cast<float>(-theSrcRect.mWidth), 0);
        aMatrix.ScaleBy(-sx, sy);
    }
    else
        aMatrix.ScaleBy(sx, sy);
    aMatrix.MoveBy(static_cast<float>(theDestRect.mX), static_cast<float>(theDestRect.mY));
    DrawImageTransformed(theImage, &theClip, theColor, theDrawMode, theSrcRect, aMatrix, !quick, 0, 0, false);
}

void D3DInterface::DrawImageRotated(MemoryImage* theImage, float theX, float theY, const Rect& theClip,
                                    const Color& theColor, int theDrawMode, float theCenterX, float theCenterY,
                                    const Rect& theSrcRect, double theAngle)
{
    PlaneTransform aMatrix;
    aMatrix.MoveBy(-theCenterX, -theCenterY);
    aMatrix.RotateBy(static_cast<float>(theAngle));
    aMatrix.MoveBy(theCenterX + theX, theCenterY + theY);
    DrawImageTransformed(theImage, &theClip, theColor, theDrawMode, theSrcRect, aMatrix, true, 0, 0, false);
}

void D3DInterface::DrawLine(const Color& theColor, int theDrawMode, double theStartX, double theStartY,
                            double theEndX, double theEndY)
{
    if (!EnsureScene())
        return;
    SetDrawMode(theDrawMode);
    ReportD3DError("SetTexture NULL", mDevice->SetTexture(0, nullptr));
    DWORD aColor = ArgbOf(theColor);
    D3DVertex aLine[3] = {
        MakeVertex(static_cast<float>(theStartX), static_cast<float>(theStartY), aColor),
        MakeVertex(static_cast<float>(theEndX), static_cast<float>(theEndY), aColor),
        MakeVertex(static_cast<float>(theEndX + 0.5), static_cast<float>(theEndY + 0.5), aColor)};
    ReportD3DError("DrawPrimitive (Line)", Draw(mDevice, D3DPT_LINESTRIP, aLine, 3));
}

void D3DInterface::FillRectangle(const Rect& theRect, const Color& theColor, int theDrawMode)
{
    if (!EnsureScene())
        return;
    SetDrawMode(theDrawMode);
    ReportD3DError("SetTexture NULL", mDevice->SetTexture(0, nullptr));
    DWORD aColor = ArgbOf(theColor);
    float aLeft = theRect.mX - 0.5f, aTop = theRect.mY - 0.5f;
    float aRight = aLeft + theRect.mWidth, aBottom = aTop + theRect.mHeight;
    D3DVertex aQuad[4] = {MakeVertex(aLeft, aTop, aColor), MakeVertex(aLeft, aBottom, aColor),
                          MakeVertex(aRight, aTop, aColor), MakeVertex(aRight, aBottom, aColor)};
    ReportD3DError("DrawPrimitive (Rect)", Draw(mDevice, D3DPT_TRIANGLESTRIP, aQuad, 4));
}

void D3DInterface::FillPolygon(const int* thePoints, int theCount, const Rect* theClip, const Color& theColor,
                               int theDrawMode, int theOffsetX, int theOffsetY)
{
    if (theCount < 3 || thePoints == nullptr)
        return;
    if (!EnsureScene())
        return;
    SetDrawMode(theDrawMode);
    ReportD3DError("SetTexture NULL", mDevice->SetTexture(0, nullptr));
    DWORD aColor = ArgbOf(theColor);
    D3DVertexList aList;
    for (int i = 0; i < theCount; ++i)
        aList.Add(MakeVertex(static_cast<float>(thePoints[2 * i] + theOffsetX),
                             static_cast<float>(thePoints[2 * i + 1] + theOffsetY), aColor));
    if (theClip != nullptr)
        DrawClippedPolygon(*theClip, aList, mDevice);
    else
        ReportD3DError("DrawPrimitive (FillPoly)", Draw(mDevice, D3DPT_TRIANGLEFAN, aList.Data(), aList.Size()));
}

void D3DInterface::DrawTexturedTriangles(const TriVertex* theVertices, int theTriangleCount, const Color& theColor,
                                         int theDrawMode, MemoryImage* theImage, float theOffsetX, float theOffsetY,
                                         bool linearFilter)
{
    if (!EnsureScene() || !PrepareTexture(theImage))
        return;
    SetDrawMode(theDrawMode);
    SetTextureFilter(mDevice, linearFilter);
    DWORD aColor = ArgbOf(theColor);
    TextureData* aData = theImage->mTextureData;
    auto Convert = [&](const TriVertex& theVertex) {
        return MakeVertex(theVertex.x + theOffsetX, theVertex.y + theOffsetY,
                          theVertex.color != 0 ? theVertex.color : aColor, theVertex.u * aData->mMaxU,
                          theVertex.v * aData->mMaxV);
    };

    if (aData->mMaxU <= 1 && aData->mMaxV <= 1)
    {
        ReportD3DError("SetTexture gTexture", mDevice->SetTexture(0, aData->mPieces[0].mTexture));
        D3DVertexList aBatch;
        for (int i = 0; i < theTriangleCount; ++i)
        {
            for (int k = 0; k < 3; ++k)
                aBatch.Add(Convert(theVertices[3 * i + k]));
            if (aBatch.Size() == 300 || i == theTriangleCount - 1)
            {
                ReportD3DError("DrawPrimitive (TriList)", Draw(mDevice, D3DPT_TRIANGLELIST, aBatch.Data(), aBatch.Size()));
                aBatch.Clear();
            }
        }
        return;
    }

    const TexturePiece& aFirst = aData->mPieces[0];
    for (int i = 0; i < theTriangleCount; ++i)
    {
        D3DVertex aTriangle[3];
        for (int k = 0; k < 3; ++k)
            aTriangle[k] = Convert(theVertices[3 * i + k]);
        float aMinU = std::min(std::min({aTriangle[0].u, aTriangle[1].u, aTriangle[2].u}), aData->mMaxU);
        float aMinV = std::min(std::min({aTriangle[0].v, aTriangle[1].v, aTriangle[2].v}), aData->mMaxV);
        float aMaxU = std::max(std::max({aTriangle[0].u, aTriangle[1].u, aTriangle[2].u}), 0.0f);
        float aMaxV = std::max(std::max({aTriangle[0].v, aTriangle[1].v, aTriangle[2].v}), 0.0f);
        if (!std::isfinite(aMinU + aMinV + aMaxU + aMaxV))
            continue;
        int aCol0 = std::max(static_cast<int>(std::floor(aMinU)), 0);
        int aCol1 = std::min(static_cast<int>(std::ceil(aMaxU)), aData->mColumns);
        int aRow0 = std::max(static_cast<int>(std::floor(aMinV)), 0);
        int aRow1 = std::min(static_cast<int>(std::ceil(aMaxV)), aData->mRows);
        for (int r = aRow0; r < aRow1; ++r)
            for (int c = aCol0; c < aCol1; ++c)
            {
                const TexturePiece& aPiece = aData->Piece(r, c);
                D3DVertexList aList;
                for (const D3DVertex& aCorner : aTriangle)
                {
                    D3DVertex aVertex = aCorner;
                    aVertex.u -= static_cast<float>(c);
                    aVertex.v -= static_cast<float>(r);
                    if (r == aData->mRows - 1)
                        aVertex.v *= static_cast<float>(aFirst.mHeight) / aPiece.mHeight;
                    if (c == aData->mColumns - 1)
                        aVertex.u *= static_cast<float>(aFirst.mWidth) / aPiece.mWidth;
                    aList.Add(aVertex);
                }
                ClipToTextureSpace(aList);
                if (aList.Size() < 3)
                    continue;
                ReportD3DError("SetTexture gTexture", mDevice->SetTexture(0, aPiece.mTexture));
                ReportD3DError("DrawPrimitive (Tri) 4", Draw(mDevice, D3DPT_TRIANGLEFAN, aList.Data(), aList.Size()));
            }
    }
}
}
