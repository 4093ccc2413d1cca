// A MemoryImage whose picture can also live in a DirectDraw surface in the
// display's pixel layout. The surface and the software copies are kept
// consistent: a surface is built from the pixels (transparency carried by a
// source colour key) and read back when the pixels are needed again.
#pragma once

#include <ddraw.h>

#include <string>

#include "framework/graphics/MemoryImage.h"

namespace Vesk
{
class DDInterface;

class DDImage : public MemoryImage
{
public:
    DDInterface* mDisplay;
    IDirectDrawSurface* mSurface;
    bool mSurfaceAdopted;
    bool mNoLock;
    bool mWantVideoMemory;
    bool mKeyFromTopLeft;
    bool mSurfaceBuilt;
    int mLockCount;
    DDSURFACEDESC mSurfaceDesc;
    // mChangeCount when the 32-bit pixels last matched the surface
    int mBitsSyncCount;
    // Set by a surface routine that wrote into the surface (or blitted into
    // it): only then are the memory copies stale.
    bool mSurfaceWritten = false;

public:
    explicit DDImage(DDInterface* theDisplay);
    DDImage();
    DDImage(const DDImage&) = delete;
    DDImage& operator=(const DDImage&) = delete;
    ~DDImage() override;

    // The drawing operations, routed to Direct3D, a DirectDraw blit, the
    // surface routines or the MemoryImage software path.
    bool FillPolygon(const int* thePoints, int thePointCount, const Rect& theClip, const Color& theColor,
                     int theDrawMode, int theOffsetX, int theOffsetY, bool theUnused) override;
    void FillRectangle(const Rect& theRect, const Color& theColor, int theDrawMode) override;
    // Nothing is cleared when the pixels cannot be read (the 3D screen).
    void ClearRectangle(const Rect& theRect) override;
    void DrawLine(double theStartX, double theStartY, double theEndX, double theEndY, const Color& theColor,
                  int theDrawMode) override;
    void DrawSmoothLine(double theStartX, double theStartY, double theEndX, double theEndY, const Color& theColor,
                        int theDrawMode) override;
    void FillSpansWithCoverage(const Span* theSpans, int theCount, const Color& theColor, int theDrawMode,
                               const unsigned char* theCoverage, int theCoverX, int theCoverY, int theCoverPitch,
                               int theUnused) override;
    void DrawImageAt(Image* theImage, int theX, int theY, const Rect& theSrcRect, const Color& theColor,
                     int theDrawMode) override;
    void DrawImageAtSubpixel(Image* theImage, float theX, float theY, const Rect& theSrcRect, const Rect& theClip,
                             const Color& theColor, int theDrawMode) override;
    void DrawImageRotated(Image* theImage, float theX, float theY, const Rect& theSrcRect, const Rect& theClip,
                          const Color& theColor, int theDrawMode, double theAngle, float theCenterX,
                          float theCenterY) override;
    void DrawImageStretched(Image* theImage, const Rect& theDestRect, const Rect& theSrcRect, const Rect& theClip,
                            const Color& theColor, int theDrawMode, bool quickStretch) override;
    void DrawImageTransformed(Image* theImage, float theX, float theY, const FloatMatrix3& theMatrix,
                              const Rect& theClip, const Color& theColor, int theDrawMode, const Rect& theSrcRect,
                              bool smoothSampling, const Rect* theScissor = nullptr) override;
    void DrawTexturedTriangles(Image* theImage, const TriVertex* theVertices, int theTriangleCount,
                               const Rect& theClip, const Color& theColor, int theDrawMode, float theOffsetX,
                               float theOffsetY, bool smoothSampling) override;
    void DrawImageMirrored(Image* theImage, int theX, int theY, const Rect& theSrcRect, const Color& theColor,
                           int theDrawMode) override;
    void DrawImageStretchedMirrored(Image* theImage, const Rect& theDestRect, const Rect& theSrcRect,
                                    const Rect& theClip, const Color& theColor, int theDrawMode,
                                    bool quickStretch) override;

    // Overrides of the MemoryImage operations.
    void PurgeBits() override;
    void DeleteDerivedData() override;
    void Reinitialise() override;
    void MarkBitsChanged() override;
    void CommitBits() override;
    void DeleteNativeData() override;
    void CreateEmpty(int theWidth, int theHeight) override;
    uint32_t* GetPixels() override;
    bool Palletize() override;

    // Operations added by DDImage.
    virtual void PreferVideoMemory(bool wanted);
    virtual bool BuildKeyedSurface();
    // The surface routines: they write the locked surface directly and do
    // no clipping beyond keeping every write inside both pictures.
    virtual void SurfaceFillRectangle(const Rect& theRect, const Color& theColor);
    virtual void SurfaceFillRectangleAdditive(const Rect& theRect, const Color& theColor);
    virtual void SurfaceDrawImage(Image* theImage, int theX, int theY, const Rect& theSrcRect, const Color& theColor);
    virtual void SurfaceDrawImageAdditive(Image* theImage, int theX, int theY, const Rect& theSrcRect,
                                          const Color& theColor);
    virtual void SurfaceDrawLine(double theStartX, double theStartY, double theEndX, double theEndY,
                                 const Color& theColor);
    virtual void SurfaceDrawLineAdditive(double theStartX, double theStartY, double theEndX, double theEndY,
                                         const Color& theColor);
    virtual void SurfaceDrawSmoothLine(double theStartX, double theStartY, double theEndX, double theEndY,
                                       const Color& theColor);
    // Draws nothing: there is no additive anti-aliased line on a surface.
    virtual void SurfaceDrawSmoothLineAdditive(double theStartX, double theStartY, double theEndX, double theEndY,
                                               const Color& theColor);
    virtual void SurfaceDrawImageMirrored(Image* theImage, int theX, int theY, const Rect& theSrcRect,
                                          const Color& theColor);
    virtual void SurfaceDrawImageMirroredAdditive(Image* theImage, int theX, int theY, const Rect& theSrcRect,
                                                  const Color& theColor);
    virtual bool AcquireSurfaceLock();
    virtual bool ReleaseSurfaceLock();
    virtual HRESULT AttachSurface(IDirectDrawSurface* theSurface);
    virtual void StoreInCache(const std::string& thePath, const std::string& theName);

    static DDImage* LoadFromCache(const std::string& thePath, const std::string& theName);
    // The file patterns a picture read from thePath depends on.
    static std::string CachePatterns(const std::string& thePath);

    bool IsOn3DScreen() const;
    static bool IsImageOn3DScreen(Image* theImage);
    bool BuildSurface();
    IDirectDrawSurface* EnsureSurface();
    void ReleaseSurface();
    void DiscardPixelCopies();
    // Writes the 32-bit pixels into the surface when software drawing
    // changed them since they last matched it (the display calls it before
    // it shows a picture it drew in software).
    void CommitBitsToSurface();
    // Changes whenever the surface may have been written through this image
    // (a lock, a blit into it, a surface taken or let go): equal stamps mean
    // the pixels are as they were. Stamps are unique over all images.
    uint64_t WriteStamp() const { return mWriteStamp; }
    // Puts back the stamp of a picture that a caller restored whole.
    void RestoreWriteStamp(uint64_t theStamp) { mWriteStamp = theStamp; }

private:
    void MarkSurfaceWrite();
    // A surface routine wrote into the surface: the memory copies are stale.
    void NoteSurfaceWritten();
    uint64_t mWriteStamp = 0;

    // The surface paths of the transformed draws (DDImageTransformed.cpp).
    void SurfaceDrawRotated(Image* theImage, float theX, float theY, const Rect& theSrcRect, const Rect& theClip,
                            const Color& theColor, int theDrawMode, double theAngle, float theCenterX,
                            float theCenterY);
    void SurfaceDrawStretched(Image* theImage, const Rect& theDestRect, const RectD& theSrcRect,
                              const Color& theColor, int theDrawMode, bool mirrored);
    void SurfaceDrawTransformed(Image* theImage, float theX, float theY, const FloatMatrix3& theMatrix,
                                const Rect& theClip, const Color& theColor, const Rect& theSrcRect,
                                bool smoothSampling, const Rect* theScissor);
    void SurfaceDrawTriangles(Image* theImage, const TriVertex* theVertices, int theTriangleCount,
                              const Rect& theClip, const Color& theColor, float theOffsetX, float theOffsetY,
                              bool smoothSampling);
    void SurfaceFillCoverage(const Span* theSpans, int theCount, const Color& theColor,
                             const unsigned char* theCoverage, int theCoverX, int theCoverY, int theCoverPitch);

    // Routing helpers (DDImageRouting.cpp).
    bool KeyedSurfaceCondition() const;
    bool OpaqueSurfaceCondition() const;
    bool IsCursorArea() const;
    // The surface the surface paths draw into, made current first; null
    // when none can be made, and the software path is then taken.
    IDirectDrawSurface* SurfaceForDrawing();
    // Starts a surface routine's record of whether it wrote.
    void BeginSurfaceDraw() { mSurfaceWritten = false; }
    // Drops the memory copies once a surface routine has written.
    void EndSurfaceDraw();
    // A DirectDraw copy from theSource's surface; a held lock is given up
    // for it and taken again. False when the lock cannot be taken again.
    bool BlitFrom(DDImage* theSource, const RECT& theDest, const RECT& theSrc);
    // The 32-bit pixels the software path works on, or null when they cannot
    // be read (the software path then draws nothing).
    bool SoftwarePixelsReady();
    bool FillAxisLine(double theStartX, double theStartY, double theEndX, double theEndY, const Color& theColor,
                      int theDrawMode);

    void InitSurfaceMembers();
    uint32_t ConvertToSurface(uint32_t thePixel) const;
};
}
