// The Direct3D renderer the display owns. Until the accelerated path is
// built it sets up nothing: asking for 3D fails with a text, and there are
// no scenes or textures to finish or forget.
#pragma once

#include <ddraw.h>

#include <string>

namespace Vesk
{
class Color;
class FloatMatrix3;
class MemoryImage;
class Rect;
struct TriVertex;

class D3DInterface
{
public:
    D3DInterface();
    virtual ~D3DInterface();

    // Sets the renderer up on the draw surface; false with mErrorText set.
    bool Init(IDirectDrawSurface* theDrawSurface);
    // Releases the device and everything made on it.
    void Cleanup();
    // Ends the open scene, if any, and clears the last error text.
    void FinishScene();
    // Drops the picture's texture data.
    void ForgetTexture(MemoryImage* theImage);

    // The drawing operations pictures on the 3D screen hand their draws to.
    // Until the renderer is built they draw nothing.
    virtual void DrawImage(MemoryImage* theImage, float theX, float theY, const Rect& theSrcRect,
                           const Color& theColor, int theDrawMode, bool linearFilter);
    virtual void DrawImageMirrored(MemoryImage* theImage, float theX, float theY, const Rect& theSrcRect,
                                   const Color& theColor, int theDrawMode);
    virtual void DrawImageClipped(MemoryImage* theImage, float theX, float theY, const Rect& theSrcRect,
                                  const Rect& theClip, const Color& theColor, int theDrawMode);
    virtual void DrawImageStretched(const Rect& theDestRect, const Rect& theSrcRect, MemoryImage* theImage,
                                    const Rect& theClip, const Color& theColor, int theDrawMode, bool quick,
                                    bool mirrored);
    virtual void DrawImageRotated(MemoryImage* theImage, float theX, float theY, const Rect& theClip,
                                  const Color& theColor, int theDrawMode, float theCenterX, float theCenterY,
                                  const Rect& theSrcRect, double theAngle);
    // theClip may be null.
    virtual void DrawImageTransformed(MemoryImage* theImage, const Rect* theClip, const Color& theColor,
                                      int theDrawMode, const Rect& theSrcRect, const FloatMatrix3& theMatrix,
                                      bool linearFilter, float theX, float theY, bool centered);
    virtual void DrawLine(const Color& theColor, int theDrawMode, double theStartX, double theStartY,
                          double theEndX, double theEndY);
    virtual void FillRectangle(const Rect& theRect, const Color& theColor, int theDrawMode);
    // thePoints holds theCount (x, y) pairs; theClip may be null.
    virtual void FillPolygon(const int* thePoints, int theCount, const Rect* theClip, const Color& theColor,
                             int theDrawMode, int theOffsetX, int theOffsetY);
    virtual void DrawTexturedTriangles(const TriVertex* theVertices, int theTriangleCount, const Color& theColor,
                                       int theDrawMode, MemoryImage* theImage, float theOffsetX, float theOffsetY,
                                       bool linearFilter);

    std::string mErrorText; // the last failed 3D step, empty when none
};
}
