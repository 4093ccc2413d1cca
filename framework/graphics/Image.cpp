#include "framework/graphics/Image.h"

namespace Vesk
{

Image gNullImage;

Image::Image() : mWidth(0), mHeight(0), mNumRows(1), mNumCols(1), mAnimation(nullptr) {}

Image::Image(const Image& theOther)
    : mWidth(theOther.mWidth),
      mHeight(theOther.mHeight),
      mNumRows(theOther.mNumRows),
      mNumCols(theOther.mNumCols),
      mAnimation(theOther.mAnimation ? new ImageAnimation(*theOther.mAnimation) : nullptr)
{
}

Image::~Image()
{
    delete mAnimation;
}

bool Image::FillPolygon(const int*, int, const Rect&, const Color&, int, int, int, bool)
{
    return false;
}

void Image::FillRectangle(const Rect&, const Color&, int) {}

void Image::OutlineRectangle(const Rect& theRect, const Color& theColor, int theDrawMode)
{
    int x = theRect.mX, y = theRect.mY, w = theRect.mWidth, h = theRect.mHeight;
    FillRectangle(Rect(x, y, w + 1, 1), theColor, theDrawMode);
    FillRectangle(Rect(x, y + h, w + 1, 1), theColor, theDrawMode);
    FillRectangle(Rect(x, y + 1, 1, h - 1), theColor, theDrawMode);
    FillRectangle(Rect(x + w, y + 1, 1, h - 1), theColor, theDrawMode);
}

void Image::ClearRectangle(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, int) {}

void Image::DrawSmoothLine(double, double, double, double, const Color&, int) {}

void Image::FillSpans(const Span* theSpans, int theCount, const Color& theColor, int theDrawMode)
{
    for (int i = 0; i < theCount; i++)
        FillRectangle(Rect(theSpans[i].mX, theSpans[i].mY, theSpans[i].mWidth, 1), theColor,
                      theDrawMode);
}

void Image::FillSpansWithCoverage(const Span*, int, const Color&, int, const unsigned char*, int,
                                  int, int, int)
{
}

void Image::DrawImageAt(Image*, int, int, const Rect&, const Color&, int) {}

void Image::DrawImageAtSubpixel(Image*, float, float, const Rect&, const Rect&, const Color&, int)
{
}

void Image::DrawImageRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int,
                             double, float, float)
{
}

void Image::DrawImageStretched(Image*, const Rect&, const Rect&, const Rect&, const Color&, int,
                               bool)
{
}

void Image::DrawImageTransformed(Image*, float, float, const FloatMatrix3&, const Rect&,
                                 const Color&, int, const Rect&, bool, const Rect*)
{
}

void Image::DrawTexturedTriangles(Image*, const TriVertex*, int, const Rect&, const Color&, int,
                                  float, float, bool)
{
}

void Image::DrawImageMirrored(Image*, int, int, const Rect&, const Color&, int) {}

void Image::DrawImageStretchedMirrored(Image*, const Rect&, const Rect&, const Rect&,
                                       const Color&, int, bool)
{
}

void Image::CopyAnimationFrom(const Image& theSource)
{
    mNumCols = theSource.mNumCols;
    mNumRows = theSource.mNumRows;
    delete mAnimation;
    mAnimation = theSource.mAnimation ? new ImageAnimation(*theSource.mAnimation) : nullptr;
}

} // namespace Vesk
