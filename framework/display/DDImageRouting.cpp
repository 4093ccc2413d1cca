// Where each drawing operation of a DDImage goes: to Direct3D on the 3D
// screen, to a DirectDraw blit, to the surface routines or to the
// MemoryImage software path, keeping one current copy of the picture: a
// surface draw drops the memory copies, a software draw drops the surface.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "framework/display/D3DInterface.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"

namespace Vesk
{
namespace
{
MemoryImage* AsMemoryImage(Image* theImage)
{
    return dynamic_cast<MemoryImage*>(theImage);
}

// Integer pixel of a line coordinate: truncation toward zero.
int PixelOf(double theValue)
{
    return static_cast<int>(theValue);
}

// True when a software draw may read theImage: a surface picture whose
// surface cannot be read yields no pixels.
bool SourceHasPixels(Image* theImage)
{
    DDImage* aSurfaceImage = dynamic_cast<DDImage*>(theImage);
    if (aSurfaceImage == nullptr || aSurfaceImage->mBits != nullptr || aSurfaceImage->mNativeAlphaData != nullptr ||
        (aSurfaceImage->mPaletteColors != nullptr && aSurfaceImage->mPaletteIndices != nullptr))
        return true;
    return aSurfaceImage->GetPixels() != nullptr;
}
}

bool DDImage::KeyedSurfaceCondition() const
{
    return !mHasAlpha && (!mHasTrans || mKeyFromTopLeft) && !(mDisplay != nullptr && mDisplay->mIs3D);
}

bool DDImage::OpaqueSurfaceCondition() const
{
    return !mHasAlpha && !mHasTrans && !(mDisplay != nullptr && mDisplay->mIs3D);
}

bool DDImage::IsCursorArea() const
{
    return mDisplay != nullptr && (this == mDisplay->mOldCursorAreaImage || this == mDisplay->mNewCursorAreaImage);
}

IDirectDrawSurface* DDImage::SurfaceForDrawing()
{
    if (EnsureSurface() == nullptr)
        return nullptr;
    // a surface lent by the display keeps it through software draws, so the
    // pixels drawn there may be newer than the surface
    CommitBitsToSurface();
    return mSurface;
}

void DDImage::EndSurfaceDraw()
{
    if (mSurfaceWritten && mSurface != nullptr)
        DiscardPixelCopies();
    mSurfaceWritten = false;
}

bool DDImage::SoftwarePixelsReady()
{
    return GetPixels() != nullptr;
}

bool DDImage::BlitFrom(DDImage* theSource, const RECT& theDest, const RECT& theSrc)
{
    IDirectDrawSurface* aSourceSurface = theSource->EnsureSurface();
    if (aSourceSurface == nullptr || SurfaceForDrawing() == nullptr)
        return true;
    theSource->CommitBitsToSurface();
    if (mLockCount > 0)
        mSurface->Unlock(nullptr);
    DDBLTFX anEffects;
    std::memset(&anEffects, 0, sizeof anEffects);
    anEffects.dwSize = sizeof anEffects;
    DWORD aFlags = DDBLT_WAIT | (theSource->mHasTrans ? DDBLT_KEYSRC : 0);
    RECT aDest = theDest;
    RECT aSrc = theSrc;
    // a refused blit leaves the destination as it was
    mSurface->Blt(&aDest, aSourceSurface, &aSrc, aFlags, &anEffects);
    NoteSurfaceWritten();
    if (mLockCount > 0 && FAILED(mSurface->Lock(nullptr, &mSurfaceDesc, DDLOCK_WAIT, nullptr)))
    {
        mSurfaceWritten = false;
        return false;
    }
    return true;
}

bool DDImage::FillPolygon(const int* thePoints, int thePointCount, const Rect& theClip, const Color& theColor,
                          int theDrawMode, int theOffsetX, int theOffsetY, bool)
{
    if (!IsOn3DScreen())
        return false;
    mDisplay->mD3DInterface->FillPolygon(thePoints, thePointCount, &theClip, theColor, theDrawMode, theOffsetX,
                                         theOffsetY);
    return true;
}

void DDImage::FillRectangle(const Rect& theRect, const Color& theColor, int theDrawMode)
{
    CommitBits();
    if (IsOn3DScreen())
    {
        mDisplay->mD3DInterface->FillRectangle(theRect, theColor, theDrawMode);
        return;
    }
    if (KeyedSurfaceCondition() && SurfaceForDrawing() != nullptr)
    {
        BeginSurfaceDraw();
        if (theDrawMode == DRAW_MODE_ADDITIVE)
            SurfaceFillRectangleAdditive(theRect, theColor);
        else
            SurfaceFillRectangle(theRect, theColor);
        EndSurfaceDraw();
        return;
    }
    if (SoftwarePixelsReady())
        MemoryImage::FillRectangle(theRect, theColor, theDrawMode);
}

void DDImage::ClearRectangle(const Rect& theRect)
{
    if (SoftwarePixelsReady())
        MemoryImage::ClearRectangle(theRect);
}

// A horizontal or vertical line on an opaque surface is a one-pixel fill.
bool DDImage::FillAxisLine(double theStartX, double theStartY, double theEndX, double theEndY,
                           const Color& theColor, int theDrawMode)
{
    if (theStartY == theEndY)
    {
        int aLeft = PixelOf(std::min(theStartX, theEndX));
        FillRectangle(Rect(aLeft, PixelOf(theStartY), PixelOf(std::max(theStartX, theEndX)) - aLeft + 1, 1),
                      theColor, theDrawMode);
        return true;
    }
    if (theStartX == theEndX)
    {
        int aTop = PixelOf(std::min(theStartY, theEndY));
        FillRectangle(Rect(PixelOf(theStartX), aTop, 1, PixelOf(std::max(theStartY, theEndY)) - aTop + 1),
                      theColor, theDrawMode);
        return true;
    }
    return false;
}

void DDImage::DrawLine(double theStartX, double theStartY, double theEndX, double theEndY, const Color& theColor,
                       int theDrawMode)
{
    if (IsOn3DScreen())
    {
        mDisplay->mD3DInterface->DrawLine(theColor, theDrawMode, theStartX, theStartY, theEndX, theEndY);
        return;
    }
    if (!OpaqueSurfaceCondition())
    {
        if (SoftwarePixelsReady())
            MemoryImage::DrawLine(theStartX, theStartY, theEndX, theEndY, theColor, theDrawMode);
        return;
    }
    if (FillAxisLine(theStartX, theStartY, theEndX, theEndY, theColor, theDrawMode))
        return;
    CommitBits();
    if (SurfaceForDrawing() == nullptr)
    {
        if (SoftwarePixelsReady())
            MemoryImage::DrawLine(theStartX, theStartY, theEndX, theEndY, theColor, theDrawMode);
        return;
    }
    BeginSurfaceDraw();
    if (theDrawMode == DRAW_MODE_NORMAL)
        SurfaceDrawLine(theStartX, theStartY, theEndX, theEndY, theColor);
    else if (theDrawMode == DRAW_MODE_ADDITIVE)
        SurfaceDrawLineAdditive(theStartX, theStartY, theEndX, theEndY, theColor);
    EndSurfaceDraw();
}

void DDImage::DrawSmoothLine(double theStartX, double theStartY, double theEndX, double theEndY,
                             const Color& theColor, int theDrawMode)
{
    if (IsOn3DScreen())
    {
        mDisplay->mD3DInterface->DrawLine(theColor, theDrawMode, theStartX, theStartY, theEndX, theEndY);
        return;
    }
    if (!OpaqueSurfaceCondition())
    {
        if (SoftwarePixelsReady())
            MemoryImage::DrawSmoothLine(theStartX, theStartY, theEndX, theEndY, theColor, theDrawMode);
        return;
    }
    if (FillAxisLine(theStartX, theStartY, theEndX, theEndY, theColor, theDrawMode))
        return;
    CommitBits();
    if (SurfaceForDrawing() == nullptr)
    {
        if (SoftwarePixelsReady())
            MemoryImage::DrawSmoothLine(theStartX, theStartY, theEndX, theEndY, theColor, theDrawMode);
        return;
    }
    BeginSurfaceDraw();
    if (theDrawMode == DRAW_MODE_NORMAL)
        SurfaceDrawSmoothLine(theStartX, theStartY, theEndX, theEndY, theColor);
    else if (theDrawMode == DRAW_MODE_ADDITIVE)
        SurfaceDrawSmoothLineAdditive(theStartX, theStartY, theEndX, theEndY, theColor);
    EndSurfaceDraw();
}

void DDImage::FillSpansWithCoverage(const Span* theSpans, int theCount, const Color& theColor, int theDrawMode,
                                    const unsigned char* theCoverage, int theCoverX, int theCoverY,
                                    int theCoverPitch, int theUnused)
{
    if (theCount <= 0 || theSpans == nullptr)
        return;
    if (IsOn3DScreen())
    {
        int aMinX = theSpans[0].mX, aMinY = theSpans[0].mY;
        int aMaxX = theSpans[0].mX + theSpans[0].mWidth - 1, aMaxY = theSpans[0].mY;
        for (int i = 1; i < theCount; ++i)
        {
            aMinX = std::min(aMinX, theSpans[i].mX);
            aMinY = std::min(aMinY, theSpans[i].mY);
            aMaxY = std::max(aMaxY, theSpans[i].mY);
            aMaxX = std::max(aMaxX, theSpans[i].mX + theSpans[i].mWidth - 1);
        }
        int aWidth = aMaxX - aMinX + 1, aHeight = aMaxY - aMinY + 1;
        if (aWidth <= 0 || aHeight <= 0)
            return;
        // the caller's spans stay as they were
        std::vector<Span> aMoved(theSpans, theSpans + theCount);
        for (Span& aSpan : aMoved)
        {
            aSpan.mX -= aMinX;
            aSpan.mY -= aMinY;
        }
        MemoryImage aCoverage(mApp);
        aCoverage.CreateEmpty(aWidth, aHeight);
        aCoverage.FillSpansWithCoverage(aMoved.data(), theCount, theColor, theDrawMode, theCoverage,
                                        theCoverX - aMinX, theCoverY - aMinY, theCoverPitch, theUnused);
        DrawImageAt(&aCoverage, aMinX, aMinY, Rect(0, 0, aWidth, aHeight), gWhiteColor, theDrawMode);
        return;
    }
    if (SurfaceForDrawing() == nullptr)
    {
        if (SoftwarePixelsReady())
            MemoryImage::FillSpansWithCoverage(theSpans, theCount, theColor, theDrawMode, theCoverage, theCoverX,
                                               theCoverY, theCoverPitch, theUnused);
        return;
    }
    BeginSurfaceDraw();
    SurfaceFillCoverage(theSpans, theCount, theColor, theCoverage, theCoverX, theCoverY, theCoverPitch);
    EndSurfaceDraw();
}

void DDImage::DrawImageAt(Image* theImage, int theX, int theY, const Rect& theSrcRect, const Color& theColor,
                          int theDrawMode)
{
    CommitBits();
    if (IsOn3DScreen())
    {
        DDImage* aSurfaceSource = dynamic_cast<DDImage*>(theImage);
        if (aSurfaceSource != nullptr && aSurfaceSource->mSurface != nullptr && theDrawMode == DRAW_MODE_NORMAL &&
            theColor.IsWhite() && !aSurfaceSource->mHasAlpha)
        {
            RECT aDest = {theX, theY, theX + theSrcRect.mWidth, theY + theSrcRect.mHeight};
            RECT aSrc = {theSrcRect.mX, theSrcRect.mY, theSrcRect.mX + theSrcRect.mWidth,
                         theSrcRect.mY + theSrcRect.mHeight};
            // the 3D screen keeps no memory copies to drop
            BlitFrom(aSurfaceSource, aDest, aSrc);
            mSurfaceWritten = false;
            return;
        }
        if (MemoryImage* aSource = AsMemoryImage(theImage))
            mDisplay->mD3DInterface->DrawImage(aSource, static_cast<float>(theX), static_cast<float>(theY),
                                               theSrcRect, theColor, theDrawMode, false);
        return;
    }
    // the cursor's save areas are drawn in their surfaces even in 3D mode
    bool aKeyed = KeyedSurfaceCondition() ||
                  (IsCursorArea() && !mHasAlpha && (!mHasTrans || mKeyFromTopLeft));
    if (aKeyed && SurfaceForDrawing() != nullptr)
    {
        BeginSurfaceDraw();
        if (theDrawMode == DRAW_MODE_ADDITIVE)
            SurfaceDrawImageAdditive(theImage, theX, theY, theSrcRect, theColor);
        else
            SurfaceDrawImage(theImage, theX, theY, theSrcRect, theColor);
        EndSurfaceDraw();
        return;
    }
    if (SourceHasPixels(theImage) && SoftwarePixelsReady())
        MemoryImage::DrawImageAt(theImage, theX, theY, theSrcRect, theColor, theDrawMode);
}

void DDImage::DrawImageAtSubpixel(Image* theImage, float theX, float theY, const Rect& theSrcRect,
                                  const Rect& theClip, const Color& theColor, int theDrawMode)
{
    if (!IsOn3DScreen())
    {
        DrawImageRotated(theImage, theX, theY, theSrcRect, theClip, theColor, theDrawMode, 0.0, 0.0f, 0.0f);
        return;
    }
    MemoryImage* aSource = AsMemoryImage(theImage);
    if (aSource == nullptr)
        return;
    RectD aDrawn(theX, theY, theSrcRect.mWidth, theSrcRect.mHeight);
    RectD aVisible = aDrawn.Intersection(RectD(theClip.mX, theClip.mY, theClip.mWidth, theClip.mHeight));
    if (aVisible.mWidth == aDrawn.mWidth && aVisible.mHeight == aDrawn.mHeight)
        mDisplay->mD3DInterface->DrawImage(aSource, theX, theY, theSrcRect, theColor, theDrawMode, true);
    else if (aVisible.mWidth != 0 && aVisible.mHeight != 0)
        mDisplay->mD3DInterface->DrawImageClipped(aSource, theX, theY, theSrcRect, theClip, theColor, theDrawMode);
}

void DDImage::DrawImageRotated(Image* theImage, float theX, float theY, const Rect& theSrcRect, const Rect& theClip,
                               const Color& theColor, int theDrawMode, double theAngle, float theCenterX,
                               float theCenterY)
{
    if (mNoLock)
        return;
    CommitBits();
    if (IsOn3DScreen())
    {
        if (MemoryImage* aSource = AsMemoryImage(theImage))
            mDisplay->mD3DInterface->DrawImageRotated(aSource, theX, theY, theClip, theColor, theDrawMode,
                                                      theCenterX, theCenterY, theSrcRect, theAngle);
        return;
    }
    if (KeyedSurfaceCondition() && SurfaceForDrawing() != nullptr)
    {
        BeginSurfaceDraw();
        SurfaceDrawRotated(theImage, theX, theY, theSrcRect, theClip, theColor, theDrawMode, theAngle, theCenterX,
                           theCenterY);
        EndSurfaceDraw();
        return;
    }
    if (SourceHasPixels(theImage) && SoftwarePixelsReady())
        MemoryImage::DrawImageRotated(theImage, theX, theY, theSrcRect, theClip, theColor, theDrawMode, theAngle,
                                      theCenterX, theCenterY);
}

void DDImage::DrawImageStretched(Image* theImage, const Rect& theDestRect, const Rect& theSrcRect,
                                 const Rect& theClip, const Color& theColor, int theDrawMode, bool quickStretch)
{
    CommitBits();
    if (IsOn3DScreen())
    {
        if (MemoryImage* aSource = AsMemoryImage(theImage))
            mDisplay->mD3DInterface->DrawImageStretched(theDestRect, theSrcRect, aSource, theClip, theColor,
                                                        theDrawMode, quickStretch, false);
        return;
    }
    Rect aDest;
    RectD aSrc;
    Rect aClip = theClip.Intersection(Rect(0, 0, mWidth, mHeight));
    if (!ClipStretchedRects(theDestRect, aDest, theSrcRect, aClip, aSrc) || aDest.mWidth <= 0 ||
        aDest.mHeight <= 0)
        return;
    if (quickStretch)
    {
        if (SurfaceForDrawing() == nullptr)
        {
            if (SourceHasPixels(theImage) && SoftwarePixelsReady())
                MemoryImage::DrawImageStretched(theImage, theDestRect, theSrcRect, theClip, theColor, theDrawMode,
                                                quickStretch);
            return;
        }
        DDImage* aSurfaceSource = dynamic_cast<DDImage*>(theImage);
        BeginSurfaceDraw();
        if (aSurfaceSource != nullptr && theColor.IsWhite() && theDrawMode == DRAW_MODE_NORMAL &&
            !aSurfaceSource->mHasAlpha && aSurfaceSource->EnsureSurface() != nullptr)
        {
            RECT aBltDest = {aDest.mX, aDest.mY, aDest.mX + aDest.mWidth, aDest.mY + aDest.mHeight};
            RECT aBltSrc = {static_cast<LONG>(aSrc.mX), static_cast<LONG>(aSrc.mY),
                            static_cast<LONG>(aSrc.mX + aSrc.mWidth), static_cast<LONG>(aSrc.mY + aSrc.mHeight)};
            BlitFrom(aSurfaceSource, aBltDest, aBltSrc);
        }
        else
            SurfaceDrawStretched(theImage, aDest, aSrc, theColor, theDrawMode, false);
        EndSurfaceDraw();
        return;
    }
    if (!OpaqueSurfaceCondition())
    {
        if (SourceHasPixels(theImage) && SoftwarePixelsReady())
            MemoryImage::DrawImageStretched(theImage, theDestRect, theSrcRect, theClip, theColor, theDrawMode,
                                            false);
        return;
    }
    if (!SourceHasPixels(theImage))
        return;
    MemoryImage aStretched(mApp);
    aStretched.CreateEmpty(aDest.mWidth, aDest.mHeight);
    aStretched.DrawStretchedSmooth(theImage, Rect(0, 0, aDest.mWidth, aDest.mHeight), aSrc);
    DrawImageAt(&aStretched, aDest.mX, aDest.mY, Rect(0, 0, aDest.mWidth, aDest.mHeight), theColor, theDrawMode);
}

void DDImage::DrawImageTransformed(Image* theImage, float theX, float theY, const FloatMatrix3& theMatrix,
                                   const Rect& theClip, const Color& theColor, int theDrawMode,
                                   const Rect& theSrcRect, bool smoothSampling, const Rect* theScissor)
{
    if (IsOn3DScreen())
    {
        // The device cuts at its clip: the scissor is the cut.
        const Rect& aClip = theScissor != nullptr ? *theScissor : theClip;
        if (MemoryImage* aSource = AsMemoryImage(theImage))
            mDisplay->mD3DInterface->DrawImageTransformed(aSource, &aClip, theColor, theDrawMode, theSrcRect,
                                                          theMatrix, smoothSampling, theX, theY, true);
        return;
    }
    if (SurfaceForDrawing() == nullptr)
    {
        if (SourceHasPixels(theImage) && SoftwarePixelsReady())
            MemoryImage::DrawImageTransformed(theImage, theX, theY, theMatrix, theClip, theColor, theDrawMode,
                                              theSrcRect, smoothSampling, theScissor);
        return;
    }
    BeginSurfaceDraw();
    SurfaceDrawTransformed(theImage, theX, theY, theMatrix, theClip, theColor, theSrcRect, smoothSampling,
                           theScissor);
    EndSurfaceDraw();
}

void DDImage::DrawTexturedTriangles(Image* theImage, const TriVertex* theVertices, int theTriangleCount,
                                    const Rect& theClip, const Color& theColor, int theDrawMode, float theOffsetX,
                                    float theOffsetY, bool smoothSampling)
{
    if (IsOn3DScreen())
    {
        mDisplay->mD3DInterface->DrawTexturedTriangles(theVertices, theTriangleCount, theColor, theDrawMode,
                                                       AsMemoryImage(theImage), theOffsetX, theOffsetY,
                                                       smoothSampling);
        return;
    }
    if (SurfaceForDrawing() == nullptr)
    {
        if (SourceHasPixels(theImage) && SoftwarePixelsReady())
            MemoryImage::DrawTexturedTriangles(theImage, theVertices, theTriangleCount, theClip, theColor,
                                               theDrawMode, theOffsetX, theOffsetY, smoothSampling);
        return;
    }
    BeginSurfaceDraw();
    SurfaceDrawTriangles(theImage, theVertices, theTriangleCount, theClip, theColor, theOffsetX, theOffsetY,
                         smoothSampling);
    EndSurfaceDraw();
}

void DDImage::DrawImageMirrored(Image* theImage, int theX, int theY, const Rect& theSrcRect, const Color& theColor,
                                int theDrawMode)
{
    CommitBits();
    if (IsOn3DScreen())
    {
        if (MemoryImage* aSource = AsMemoryImage(theImage))
            mDisplay->mD3DInterface->DrawImageMirrored(aSource, static_cast<float>(theX), static_cast<float>(theY),
                                                       theSrcRect, theColor, theDrawMode);
        return;
    }
    if (SurfaceForDrawing() == nullptr)
        return;
    BeginSurfaceDraw();
    if (theDrawMode == DRAW_MODE_ADDITIVE)
        SurfaceDrawImageMirroredAdditive(theImage, theX, theY, theSrcRect, theColor);
    else
        SurfaceDrawImageMirrored(theImage, theX, theY, theSrcRect, theColor);
    EndSurfaceDraw();
}

void DDImage::DrawImageStretchedMirrored(Image* theImage, const Rect& theDestRect, const Rect& theSrcRect,
                                         const Rect& theClip, const Color& theColor, int theDrawMode,
                                         bool quickStretch)
{
    CommitBits();
    if (IsOn3DScreen())
    {
        if (MemoryImage* aSource = AsMemoryImage(theImage))
            mDisplay->mD3DInterface->DrawImageStretched(theDestRect, theSrcRect, aSource, theClip, theColor,
                                                        theDrawMode, quickStretch, true);
        return;
    }
    Rect aDest;
    RectD aSrc;
    Rect aClip = theClip.Intersection(Rect(0, 0, mWidth, mHeight));
    if (!ClipStretchedRectsMirrored(theDestRect, aDest, theSrcRect, aClip, aSrc) || aDest.mWidth <= 0 ||
        aDest.mHeight <= 0 || SurfaceForDrawing() == nullptr)
        return;
    BeginSurfaceDraw();
    SurfaceDrawStretched(theImage, aDest, aSrc, theColor, theDrawMode, true);
    EndSurfaceDraw();
}
}
