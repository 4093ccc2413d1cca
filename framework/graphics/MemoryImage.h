// A picture whose pixels live in memory: 32-bit 0xAARRGGBB pixels, or a
// palette of at most 256 colours with one index byte per pixel, plus the
// alpha flags and the derived blending buffers rebuilt after every change.
// Every instance is registered with its application's picture host for its life.
#pragma once

#include <cstdint>

#include "framework/graphics/Image.h"

namespace Vesk
{

class NativeDisplay;
class PictureHost;
struct TextureData;

// Stored in the slot after the last pixel of every 32-bit pixel array.
const uint32_t BITS_GUARD_VALUE = 0x4BEEFADE;

enum TextureFlags
{
    TEXTURE_MIN_SUBDIVIDE = 1,
    TEXTURE_64_PIECES = 2,
    TEXTURE_A4R4G4B4 = 4,
    TEXTURE_A8R8G8B8 = 8
};

class MemoryImage : public Image
{
public:
    uint32_t* mBits; // width x height pixels and the guard, or null
    int mChangeCount;
    // Unique among all pictures and all their changes in this process: a
    // picture showing the same serial shows the same pixels.
    uint64_t mPixelsSerial;
    // The serial last given out: while it stays, no picture was made or
    // changed.
    static uint64_t LastPixelsSerial();
    TextureData* mTextureData; // owned by the display layer
    int mTextureFlags;
    uint32_t* mPaletteColors;       // 256 entries, or null
    unsigned char* mPaletteIndices; // width x height, or null
    bool mForcedMode;
    bool mHasTrans; // some pixel has alpha 0
    bool mHasAlpha; // some pixel has alpha 1..254
    bool mIsVolatile;
    bool mPurgeWanted;
    bool mPalettizeWanted;
    uint32_t* mNativeAlphaData;      // premultiplied, in the display's layout
    unsigned char* mRLAlphaData;     // run lengths of alpha classes
    unsigned char* mRLAdditiveData;  // run lengths of black / non-black
    int32_t* mDrawnColumns;          // per row, first and last column of alpha above 8
    bool mNeedsCommit;
    PictureHost* mApp; // gPictureHost when made, or the given host; may be null

public:
    MemoryImage();
    explicit MemoryImage(PictureHost* theApp);
    MemoryImage(const MemoryImage& theOther);
    MemoryImage& operator=(const MemoryImage&) = delete;
    ~MemoryImage() override;

    // Overrides of the Image operations (software drawing).
    void FillRectangle(const Rect& theRect, const Color& theColor, int theDrawMode) override;
    void ClearRectangle(const Rect& theRect) override;
    void DrawLine(double theStartX, double theStartY, double theEndX, double theEndY,
                  const Color& theColor, int theDrawMode) override;
    void DrawSmoothLine(double theStartX, double theStartY, double theEndX, double theEndY,
                        const Color& theColor, int theDrawMode) override;
    void FillSpansWithCoverage(const Span* theSpans, int theCount, const Color& theColor,
                               int theDrawMode, const unsigned char* theCoverage, int theCoverX,
                               int theCoverY, int theCoverPitch, int theUnused) override;
    void DrawImageAt(Image* theImage, int theX, int theY, const Rect& theSrcRect,
                     const Color& theColor, int theDrawMode) override;
    // The transformed draws live in MemoryImageTransformed.cpp.
    void DrawImageAtSubpixel(Image* theImage, float theX, float theY, const Rect& theSrcRect,
                             const Rect& theClip, const Color& theColor,
                             int theDrawMode) override;
    void DrawImageRotated(Image* theImage, float theX, float theY, const Rect& theSrcRect,
                          const Rect& theClip, const Color& theColor, int theDrawMode,
                          double theAngle, float theCenterX, float theCenterY) override;
    void DrawImageStretched(Image* theImage, const Rect& theDestRect, const Rect& theSrcRect,
                            const Rect& theClip, const Color& theColor, int theDrawMode,
                            bool quickStretch) override;
    void DrawImageTransformed(Image* theImage, float theX, float theY,
                              const FloatMatrix3& theMatrix, const Rect& theClip,
                              const Color& theColor, int theDrawMode, const Rect& theSrcRect,
                              bool smoothSampling, const Rect* theScissor = nullptr) override;
    void DrawTexturedTriangles(Image* theImage, const TriVertex* theVertices,
                               int theTriangleCount, const Rect& theClip, const Color& theColor,
                               int theDrawMode, float theOffsetX, float theOffsetY,
                               bool smoothSampling) override;

    // Operations added by MemoryImage, in slot order.
    virtual uint32_t* GetNativeAlphaData(NativeDisplay* theDisplay);
    virtual unsigned char* GetRLAlphaData();
    virtual unsigned char* GetRLAdditiveData(NativeDisplay* theDisplay);
    // mDrawnColumns, made from thePixels (the picture's GetPixels) when missing.
    const int32_t* GetDrawnColumns(const uint32_t* thePixels);
    virtual void PurgeBits();
    virtual void DeleteSoftwareBuffers();
    virtual void DeleteTextureData();
    virtual void DeleteDerivedData();
    virtual void Reinitialise();
    virtual void MarkBitsChanged();
    virtual void CommitBits();
    virtual void DeleteNativeData();
    virtual void ClearAll();
    virtual void SetPixels(const uint32_t* thePixels, int theWidth, int theHeight,
                           bool commitBits);
    virtual void CreateEmpty(int theWidth, int theHeight);
    virtual uint32_t* GetPixels();
    virtual void ForceAlphaFlags(bool hasTrans, bool hasAlpha);
    virtual void SetVolatile(bool isVolatile);
    virtual bool Palletize();

    // The paths of DrawImageAt, the line walks and the stretches.
    void DrawImageNormal(MemoryImage* theImage, int theX, int theY, const Rect& theSrcRect,
                         const Color& theColor);
    void DrawImageAdditive(MemoryImage* theImage, int theX, int theY, const Rect& theSrcRect,
                           const Color& theColor);
    void DrawLineNormal(double theStartX, double theStartY, double theEndX, double theEndY,
                        const Color& theColor);
    void DrawLineAdditive(double theStartX, double theStartY, double theEndX, double theEndY,
                          const Color& theColor);
    void DrawSmoothLineNormal(double theStartX, double theStartY, double theEndX, double theEndY,
                              const Color& theColor);
    // Nearest-sample stretch of theSrcRect into the (clipped) theDestRect.
    void DrawStretchedFast(Image* theImage, const Rect& theDestRect, const RectD& theSrcRect,
                           const Color& theColor);
    // Area-averaging resample of theSrcRect into theDestRect; no tint, no mode.
    void DrawStretchedSmooth(Image* theImage, const Rect& theDestRect, const RectD& theSrcRect);

protected:
    // The layout of the application's display device (8-8-8 without one).
    NativeDisplay* AppDisplay() const;
    const unsigned char* SaturationTable() const;

private:
    void InitMembers(PictureHost* theApp);
};

// Set by the 3D renderer: copies a picture's texture back into its freshly
// made mBits; false when it cannot.
extern bool (*gTextureReadBack)(MemoryImage* theImage);

// Fills theIndices and thePalette (in order of first appearance); false at
// the 257th distinct colour.
bool QuantizeToPalette(const uint32_t* thePixels, unsigned char* theIndices, int theWidth,
                       int theHeight, uint32_t* thePalette);

// Helpers of the transformed draws, shared with the display layer.
bool ClipStretchedRects(const Rect& theDestRect, Rect& theClippedRect, const Rect& theSrcRect,
                        const Rect& theClip, RectD& theClippedSrc);
bool ClipStretchedRectsMirrored(const Rect& theDestRect, Rect& theClippedRect,
                                const Rect& theSrcRect, const Rect& theClip,
                                RectD& theClippedSrc);
bool ComputeRotatedClip(float theX, float theY, const Rect& theSrcRect, const Rect& theClip,
                        RectD& theResult, float theCenterX, float theCenterY, double theAngle);
// theFormat is a rasteriser PixelFormatCode (0x8888, 0x888, 0x565, 0x555).
void DrawTransformedToBits(const Rect& theSrcRect, Image* theImage, float theX, float theY,
                           const FloatMatrix3& theMatrix, const Rect& theClip,
                           const Color& theColor, void* theBits, int thePitch, int theFormat,
                           bool smoothSampling, const Rect* theScissor = nullptr);
void DrawTrianglesToBits(Image* theImage, int theTriangleCount, const TriVertex* theVertices,
                         const Rect& theClip, const Color& theColor, void* theBits, int thePitch,
                         int theFormat, float theOffsetX, float theOffsetY, bool smoothSampling);

} // namespace Vesk
