// A Cairo picture to draw content into, with the shapes the pictures share
// and the picture's PNG bytes. Text is drawn with one FreeType face so that
// the same build gives the same pixels.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgb
{
    double r, g, b;
};

class Canvas
{
public:
    Canvas(int theWidth, int theHeight);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Cr() const { return mCr; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Straight (not premultiplied) 0xAARRGGBB pixels, top row first; fully
    // transparent pixels are exactly 0.
    std::vector<uint32_t> Pixels() const;
    std::string Png() const;
    // A glow drawn in light on black becomes light on nothing: each pixel's
    // alpha becomes its brightest channel.
    void BrightnessToAlpha();
    static std::string EncodePng(int theWidth, int theHeight, const std::vector<uint32_t>& thePixels);

    // Calls theCell once per frame with the origin moved to the frame's cell
    // and drawing clipped to it; frames run row-major over the columns.
    void ForEachCell(int theCellW, int theCellH, int theFrames,
                     const std::function<void(cairo_t*, int theFrame)>& theCell);

    // The shared FreeType face (bold sans) as a Cairo font face.
    static cairo_font_face_t* Face();

private:
    int mWidth;
    int mHeight;
    cairo_surface_t* mSurface;
    cairo_t* mCr;
};

// Drawing helpers over a Cairo context.
namespace Paint
{
void SetColor(cairo_t* cr, const Rgb& theColor, double theAlpha = 1.0);
Rgb Mix(const Rgb& a, const Rgb& b, double t);
Rgb Shade(const Rgb& theColor, double theFactor);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
// Fill the current path, keeping it: a vertical gradient between y0 and y1,
// or a radial one lit from the upper left.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom, double theAlpha = 1.0);
void FillRadial(cairo_t* cr, double cx, double cy, double radius, const Rgb& inner, const Rgb& outer,
                double theAlpha = 1.0);
// Strokes the current path (none when theWidth is 0) and clears it.
void Outline(cairo_t* cr, double theWidth, const Rgb& theColor = {0.1, 0.07, 0.04}, double theAlpha = 1.0);
// A soft round glow for additive pictures: bright centre fading to nothing.
void Glow(cairo_t* cr, double cx, double cy, double radius, const Rgb& theColor, double theAlpha = 1.0);
// Text centred on (cx, cy) at the given pixel size, with a dark outline when
// theOutline is above 0.
void Text(cairo_t* cr, const std::string& theText, double cx, double cy, double theSize, const Rgb& theColor,
          double theOutline = 0);
// Text shrunk to fit theMaxWidth.
void TextFit(cairo_t* cr, const std::string& theText, double cx, double cy, double theSize, double theMaxWidth,
             const Rgb& theColor, double theOutline = 0);
// A leaf shape pointing along theAngle.
void Leaf(cairo_t* cr, double x, double y, double theLength, double theAngle, const Rgb& theColor);
// A small deterministic random number in [0, 1) from a seed.
double Hash(uint32_t theSeed);
} // namespace Paint
