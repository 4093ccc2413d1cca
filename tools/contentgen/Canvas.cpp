#include "tools/contentgen/Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <cmath>
#include <stdexcept>

Canvas::Canvas(int theWidth, int theHeight) : mWidth(theWidth), mHeight(theHeight)
{
    mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, theWidth, theHeight);
    mCr = cairo_create(mSurface);
    cairo_set_font_face(mCr, Face());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(mCr, options);
    cairo_font_options_destroy(options);
    cairo_set_line_join(mCr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(mCr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas()
{
    cairo_destroy(mCr);
    cairo_surface_destroy(mSurface);
}

std::vector<uint32_t> Canvas::Pixels() const
{
    cairo_surface_flush(mSurface);
    const unsigned char* data = cairo_image_surface_get_data(mSurface);
    int stride = cairo_image_surface_get_stride(mSurface);
    std::vector<uint32_t> pixels(static_cast<size_t>(mWidth) * mHeight);
    for (int y = 0; y < mHeight; ++y)
    {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < mWidth; ++x)
        {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint32_t out = 0;
            if (a == 255)
                out = p;
            else if (a > 0)
            {
                auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
                out = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
            }
            pixels[static_cast<size_t>(y) * mWidth + x] = out;
        }
    }
    return pixels;
}

void Canvas::BrightnessToAlpha()
{
    cairo_surface_flush(mSurface);
    unsigned char* data = cairo_image_surface_get_data(mSurface);
    int stride = cairo_image_surface_get_stride(mSurface);
    for (int y = 0; y < mHeight; ++y)
    {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < mWidth; ++x)
        {
            // Premultiplied: the colour channels stay, so the pixel adds the
            // same light drawn additively and covers by its brightness drawn
            // normally.
            uint32_t p = row[x];
            uint32_t a = std::max({(p >> 16) & 255, (p >> 8) & 255, p & 255});
            row[x] = (a << 24) | (p & 0xFFFFFF);
        }
    }
    cairo_surface_mark_dirty(mSurface);
}

std::string Canvas::Png() const
{
    return EncodePng(mWidth, mHeight, Pixels());
}

namespace
{
void AppendToString(png_structp thePng, png_bytep theData, png_size_t theLength)
{
    static_cast<std::string*>(png_get_io_ptr(thePng))->append(reinterpret_cast<const char*>(theData), theLength);
}
} // namespace

std::string Canvas::EncodePng(int theWidth, int theHeight, const std::vector<uint32_t>& thePixels)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("PNG encoding failed");
    }
    png_set_write_fn(png, &out, AppendToString, nullptr);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, theWidth, theHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(static_cast<size_t>(theWidth) * 4);
    for (int y = 0; y < theHeight; ++y)
    {
        for (int x = 0; x < theWidth; ++x)
        {
            uint32_t p = thePixels[static_cast<size_t>(y) * theWidth + x];
            row[x * 4 + 0] = (p >> 16) & 255;
            row[x * 4 + 1] = (p >> 8) & 255;
            row[x * 4 + 2] = p & 255;
            row[x * 4 + 3] = p >> 24;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void Canvas::ForEachCell(int theCellW, int theCellH, int theFrames,
                         const std::function<void(cairo_t*, int theFrame)>& theCell)
{
    int columns = mWidth / theCellW;
    for (int i = 0; i < theFrames; ++i)
    {
        cairo_save(mCr);
        cairo_translate(mCr, (i % columns) * theCellW, (i / columns) * theCellH);
        cairo_rectangle(mCr, 0, 0, theCellW, theCellH);
        cairo_clip(mCr);
        theCell(mCr, i);
        cairo_restore(mCr);
    }
}

cairo_font_face_t* Canvas::Face()
{
    // Made once and kept for the run, as Cairo keeps the FreeType face.
    static cairo_font_face_t* const face = [] {
        FT_Library library;
        FT_Face ftFace;
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, CONTENTGEN_FONT, 0, &ftFace) != 0)
            throw std::runtime_error(std::string("cannot open the font ") + CONTENTGEN_FONT);
        return cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    }();
    return face;
}

namespace Paint
{
void SetColor(cairo_t* cr, const Rgb& c, double a)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}

Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Shade(const Rgb& c, double f)
{
    auto clamp = [](double v) { return v < 0 ? 0 : v > 1 ? 1 : v; };
    if (f <= 1)
        return {c.r * f, c.g * f, c.b * f};
    double t = f - 1;
    return {clamp(c.r + (1 - c.r) * t), clamp(c.g + (1 - c.g) * t), clamp(c.b + (1 - c.b) * t)};
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    if (rx <= 0 || ry <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i)
    {
        double angle = turn - M_PI / 2 + i * M_PI / points;
        double radius = (i % 2) ? inner : outer;
        cairo_line_to(cr, cx + std::cos(angle) * radius, cy + std::sin(angle) * radius);
    }
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom, double a)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, a);
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pattern);
}

void FillRadial(cairo_t* cr, double cx, double cy, double radius, const Rgb& inner, const Rgb& outer, double a)
{
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx - radius * 0.3, cy - radius * 0.3, radius * 0.05, cx,
                                                           cy, radius);
    cairo_pattern_add_color_stop_rgba(pattern, 0, inner.r, inner.g, inner.b, a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, outer.r, outer.g, outer.b, a);
    cairo_set_source(cr, pattern);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pattern);
}

void Outline(cairo_t* cr, double w, const Rgb& c, double a)
{
    if (w > 0)
    {
        cairo_set_line_width(cr, w);
        SetColor(cr, c, a);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

void Glow(cairo_t* cr, double cx, double cy, double radius, const Rgb& c, double a)
{
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(pattern, 0, 1, 1, 1, a);
    cairo_pattern_add_color_stop_rgba(pattern, 0.25, c.r, c.g, c.b, a * 0.8);
    cairo_pattern_add_color_stop_rgba(pattern, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, pattern);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

void Text(cairo_t* cr, const std::string& s, double cx, double cy, double size, const Rgb& c, double outline)
{
    cairo_save(cr);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, s.c_str());
    if (outline > 0)
    {
        cairo_set_line_width(cr, outline);
        SetColor(cr, {0.12, 0.07, 0.02});
        cairo_stroke_preserve(cr);
    }
    SetColor(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

void TextFit(cairo_t* cr, const std::string& s, double cx, double cy, double size, double maxWidth, const Rgb& c,
             double outline)
{
    cairo_save(cr);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    cairo_restore(cr);
    if (ext.width > maxWidth && ext.width > 0)
        size *= maxWidth / ext.width;
    Text(cr, s, cx, cy, size, c, outline * std::min(1.0, size / 10));
}

void Leaf(cairo_t* cr, double x, double y, double len, double angle, const Rgb& c)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.7, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.7, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    SetColor(cr, c);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, std::max(1.0, len * 0.04));
    SetColor(cr, Shade(c, 0.6));
    cairo_stroke(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, len * 0.9, 0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

double Hash(uint32_t s)
{
    s ^= s >> 16;
    s *= 0x7feb352dU;
    s ^= s >> 15;
    s *= 0x846ca68bU;
    s ^= s >> 16;
    return (s & 0xFFFFFF) / double(0x1000000);
}
} // namespace Paint
