// The base of every picture: path, size, the animation cell grid and its
// optional animation record, and the virtual drawing operations through
// which anything is drawn into a picture. The defaults here draw nothing.
#pragma once

#include <string>

#include "framework/graphics/Color.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/ImageAnimation.h"
#include "framework/graphics/Rect.h"

namespace Vesk
{

class FloatMatrix3;
struct TriVertex;

// One horizontal run of pixels, as the span fills take them.
struct Span
{
    int mY;
    int mX;
    int mWidth;
};

class Image
{
public:
    std::string mFilePath;
    int mWidth;
    int mHeight;
    int mNumRows;
    int mNumCols;
    ImageAnimation* mAnimation; // owned

public:
    Image();
    // The copy keeps size, grid and animation, but not the file path.
    Image(const Image& theOther);
    Image& operator=(const Image&) = delete;

    // Slot order matters to the classes that override these.
    virtual ~Image();
    // thePoints holds thePointCount (x, y) pairs.
    virtual bool FillPolygon(const int* thePoints, int thePointCount, const Rect& theClip,
                             const Color& theColor, int theDrawMode, int theOffsetX,
                             int theOffsetY, bool theUnused);
    virtual void FillRectangle(const Rect& theRect, const Color& theColor, int theDrawMode);
    virtual void OutlineRectangle(const Rect& theRect, const Color& theColor, int theDrawMode);
    virtual void ClearRectangle(const Rect& theRect);
    virtual void DrawLine(double theStartX, double theStartY, double theEndX, double theEndY,
                          const Color& theColor, int theDrawMode);
    virtual void DrawSmoothLine(double theStartX, double theStartY, double theEndX,
                                double theEndY, const Color& theColor, int theDrawMode);
    virtual void FillSpans(const Span* theSpans, int theCount, const Color& theColor,
                           int theDrawMode);
    virtual void FillSpansWithCoverage(const Span* theSpans, int theCount, const Color& theColor,
                                       int theDrawMode, const unsigned char* theCoverage,
                                       int theCoverX, int theCoverY, int theCoverPitch,
                                       int theUnused);
    virtual void DrawImageAt(Image* theImage, int theX, int theY, const Rect& theSrcRect,
                             const Color& theColor, int theDrawMode);
    virtual void DrawImageAtSubpixel(Image* theImage, float theX, float theY,
                                     const Rect& theSrcRect, const Rect& theClip,
                                     const Color& theColor, int theDrawMode);
    virtual void DrawImageRotated(Image* theImage, float theX, float theY, const Rect& theSrcRect,
                                  const Rect& theClip, const Color& theColor, int theDrawMode,
                                  double theAngle, float theCenterX, float theCenterY);
    virtual void DrawImageStretched(Image* theImage, const Rect& theDestRect,
                                    const Rect& theSrcRect, const Rect& theClip,
                                    const Color& theColor, int theDrawMode, bool quickStretch);
    virtual void DrawImageTransformed(Image* theImage, float theX, float theY,
                                      const FloatMatrix3& theMatrix, const Rect& theClip,
                                      const Color& theColor, int theDrawMode,
                                      const Rect& theSrcRect, bool smoothSampling,
                                      const Rect* theScissor = nullptr);
    // theVertices holds theTriangleCount triples of vertices in a row.
    virtual void DrawTexturedTriangles(Image* theImage, const TriVertex* theVertices,
                                       int theTriangleCount, const Rect& theClip,
                                       const Color& theColor, int theDrawMode, float theOffsetX,
                                       float theOffsetY, bool smoothSampling);
    virtual void DrawImageMirrored(Image* theImage, int theX, int theY, const Rect& theSrcRect,
                                   const Color& theColor, int theDrawMode);
    virtual void DrawImageStretchedMirrored(Image* theImage, const Rect& theDestRect,
                                            const Rect& theSrcRect, const Rect& theClip,
                                            const Color& theColor, int theDrawMode,
                                            bool quickStretch);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

    void CopyAnimationFrom(const Image& theSource);
};

// The picture a Graphics without a destination draws into: it draws nothing.
extern Image gNullImage;

} // namespace Vesk
