#include "tools/contentgen/ContactSheet.h"

#include "tools/contentgen/Canvas.h"
#include "tools/contentgen/FileWriter.h"
#include "tools/contentgen/DataPictures.h"
#include "tools/contentgen/FontSheet.h"
#include "tools/contentgen/PictureCatalog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
struct Tile
{
    std::string mName;
    std::unique_ptr<Canvas> mPicture;
    int mColumns, mRows, mFrames;
};

std::unique_ptr<Canvas> FromPixels(int w, int h, const std::vector<uint32_t>& pixels)
{
    auto canvas = std::make_unique<Canvas>(w, h);
    cairo_surface_t* surface = cairo_get_target(canvas->Cr());
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint32_t p = pixels[static_cast<size_t>(y) * w + x], a = p >> 24;
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride)[x] =
                (a << 24) | (pre((p >> 16) & 255) << 16) | (pre((p >> 8) & 255) << 8) | pre(p & 255);
        }
    cairo_surface_mark_dirty(surface);
    return canvas;
}
} // namespace

bool ContactSheet::Write(const std::string& thePath, const std::string& thePrefix, std::string& theError)
{
    std::vector<Tile> tiles;
    auto wanted = [&thePrefix](const std::string& name) { return name.compare(0, thePrefix.size(), thePrefix) == 0; };
    for (const PictureSpec& spec : PictureCatalog::All())
        if (wanted(spec.mName))
        {
            int columns, rows;
            PictureCatalog::Grid(spec, columns, rows);
            tiles.push_back({spec.mName, PictureCatalog::Draw(spec), columns, rows, spec.mFrames});
        }
    for (const DataPicture& picture : DataPictures::All())
        if (wanted(picture.mName))
            tiles.push_back({picture.mName, FromPixels(picture.mWidth, picture.mHeight, picture.mPixels), 1, 1, 1});
    for (const FontSpec& font : FontSheetMaker::Fonts())
    {
        std::string name = std::string("fonts/") + font.mStem;
        if (!wanted(name))
            continue;
        FontSheet sheet = FontSheetMaker::Make(font);
        tiles.push_back({name, FromPixels(sheet.mWidth, sheet.mHeight, sheet.mPixels), 1, 1, 1});
    }
    if (tiles.empty())
    {
        theError = "no picture matches " + thePrefix;
        return false;
    }

    const int tileW = 240, tileH = 220, thumbW = 224, thumbH = 170;
    int columns = std::min<int>(12, static_cast<int>(tiles.size()));
    int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    Canvas sheet(columns * tileW, rows * tileH);
    cairo_t* cr = sheet.Cr();
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.18);
    cairo_paint(cr);
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const Tile& tile = tiles[i];
        double x0 = (i % columns) * tileW + (tileW - thumbW) / 2.0, y0 = (i / columns) * tileH + 8;
        double w = tile.mPicture->Width(), h = tile.mPicture->Height();
        double scale = std::min(thumbW / w, thumbH / h);
        if (scale > 4)
            scale = std::floor(scale);
        double dx = x0 + (thumbW - w * scale) / 2, dy = y0 + (thumbH - h * scale) / 2;
        // A checkerboard shows what is transparent.
        cairo_save(cr);
        cairo_rectangle(cr, dx, dy, w * scale, h * scale);
        cairo_clip(cr);
        for (int cy = 0; cy * 8 < h * scale; ++cy)
            for (int cx = 0; cx * 8 < w * scale; ++cx)
            {
                cairo_rectangle(cr, dx + cx * 8, dy + cy * 8, 8, 8);
                double v = (cx + cy) % 2 ? 0.55 : 0.45;
                cairo_set_source_rgb(cr, v, v, v);
                cairo_fill(cr);
            }
        cairo_translate(cr, dx, dy);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, cairo_get_target(tile.mPicture->Cr()), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), scale >= 2 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        // The frame grid in red.
        if (tile.mFrames > 1)
        {
            double cw = w * scale / tile.mColumns, ch = h * scale / tile.mRows;
            for (int c = 0; c <= tile.mColumns; ++c)
            {
                cairo_move_to(cr, dx + c * cw, dy);
                cairo_line_to(cr, dx + c * cw, dy + h * scale);
            }
            for (int r = 0; r <= tile.mRows; ++r)
            {
                cairo_move_to(cr, dx, dy + r * ch);
                cairo_line_to(cr, dx + w * scale, dy + r * ch);
            }
            cairo_set_line_width(cr, 1);
            cairo_set_source_rgba(cr, 1, 0.2, 0.2, 0.8);
            cairo_stroke(cr);
        }
        char size[96];
        std::snprintf(size, sizeof(size), "%dx%d, %d frame%s", static_cast<int>(w), static_cast<int>(h), tile.mFrames,
                      tile.mFrames == 1 ? "" : "s");
        std::string name = tile.mName.compare(0, 7, "images/") == 0 ? tile.mName.substr(7) : tile.mName;
        Paint::TextFit(cr, name, x0 + thumbW / 2.0, y0 + thumbH + 14, 14, thumbW, {1, 1, 1});
        Paint::TextFit(cr, size, x0 + thumbW / 2.0, y0 + thumbH + 32, 12, thumbW, {0.75, 0.8, 0.9});
    }
    return WriteFileAtomically(thePath, sheet.Png(), theError);
}
