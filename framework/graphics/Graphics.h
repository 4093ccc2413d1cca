// The drawing context everything draws through: turns requests into
// destination coordinates, clips them, picks the colour and calls the
// destination picture's operations. Also lays out tagged and wrapped text.
#pragma once

#include <string>
#include <vector>

#include "framework/graphics/GraphicsState.h"

namespace Vesk
{

class FloatMatrix3;

enum Justification
{
    JUSTIFY_LEFT = -1,
    JUSTIFY_CENTER = 0,
    JUSTIFY_RIGHT = 1
};

class Graphics : public GraphicsState
{
public:
    std::vector<GraphicsState> mSavedStates;

public:
    explicit Graphics(Image* theDestImage = nullptr);
    Graphics(const Graphics& theOther);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    Graphics* NewCopy() const;
    void SaveState();
    void RestoreState();

    void SetFont(Font* theFont) { mCurrentFont = theFont; }
    Font* GetFont() const { return mCurrentFont; }
    void SetColor(const Color& theColor) { mCurrentColor = theColor; }
    const Color& GetColor() const { return mCurrentColor; }
    void SetDrawMode(int theDrawMode) { mCurrentDrawMode = theDrawMode; }
    int GetDrawMode() const { return mCurrentDrawMode; }
    void SetTintImages(bool tint) { mTintImages = tint; }
    bool GetTintImages() const { return mTintImages; }
    void SetQuickStretch(bool quick) { mQuickStretch = quick; }
    void SetSmoothSampling(bool smooth) { mSmoothSampling = smooth; }
    void Translate(int theX, int theY);
    void IntersectClip(int theX, int theY, int theWidth, int theHeight);

    void FillRectangle(int theX, int theY, int theWidth, int theHeight);
    void OutlineRectangle(int theX, int theY, int theWidth, int theHeight);
    void DrawText(const std::string& theText, int theX, int theY);
    void DrawImageAt(Image* theImage, int theX, int theY);
    void DrawImagePart(Image* theImage, int theX, int theY, const Rect& theSrcRect);
    void DrawImageStretched(Image* theImage, const Rect& theDestRect, const Rect& theSrcRect);
    void DrawImageTransformed(Image* theImage, const FloatMatrix3& theMatrix,
                              const Rect& theSrcRect, float theX, float theY);
    void DrawNineSlice(Image* theImage, const Rect& theDestRect);
    void DrawNineSlicePart(Image* theImage, const Rect& theDestRect, const Rect& theSrcRect);

    // theRestoreColor -1 means the current colour; theLength < 0 the rest.
    int WriteTaggedText(const std::string& theText, int theX, int theY, int theWidth,
                        int theJustification, bool drawText, int theStart, int theLength,
                        int theRestoreColor);
    int WriteWrappedText(const Rect& theRect, const std::string& theText, int theLineSpacing,
                         int theJustification);
    static int MeasureWrappedHeight(const Graphics& theContext, const std::string& theText,
                                    int theWidth, int theLineSpacing);
    // The box { min x, max x, min y, max y } of the corners a transformed
    // draw at the image position (x, y) places; false when one is not finite.
    static bool TransformedCorners(const FloatMatrix3& theMatrix, const Rect& theSrcRect, float theX,
                                   float theY, float theBox[4]);

private:
    int ImageX(int theX) const;
    int ImageY(int theY) const;
    const Color& ImageColor() const;
    // True when a transformed draw at the image position (x, y) cannot
    // reach a pixel of the clip.
    bool TransformedMissesClip(const FloatMatrix3& theMatrix, const Rect& theSrcRect, float theX,
                               float theY) const;
};

} // namespace Vesk
