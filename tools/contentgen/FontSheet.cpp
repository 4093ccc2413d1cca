#include "tools/contentgen/FontSheet.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
struct Glyph
{
    int mCode;
    int mWidth, mRows, mTop, mLeft;
    std::vector<uint8_t> mCoverage;
    std::vector<uint8_t> mFill; // the share of the coverage that is fill, not outline
};

struct Face
{
    FT_Library mLibrary = nullptr;
    FT_Face mFace = nullptr;
    Face()
    {
        if (FT_Init_FreeType(&mLibrary) != 0 || FT_New_Face(mLibrary, CONTENTGEN_FONT, 0, &mFace) != 0)
            throw std::runtime_error(std::string("cannot open the font ") + CONTENTGEN_FONT);
    }
    ~Face()
    {
        if (mFace)
            FT_Done_Face(mFace);
        if (mLibrary)
            FT_Done_FreeType(mLibrary);
    }

    Glyph Render(int theCode, int thePixelSize, double theSqueeze)
    {
        FT_Set_Pixel_Sizes(mFace, 0, thePixelSize);
        FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(theSqueeze * 65536)), 0, 0, 0x10000};
        FT_Set_Transform(mFace, &matrix, nullptr);
        if (FT_Load_Char(mFace, theCode, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
            throw std::runtime_error("glyph missing from the font");
        const FT_Bitmap& b = mFace->glyph->bitmap;
        Glyph g{theCode, static_cast<int>(b.width), static_cast<int>(b.rows), mFace->glyph->bitmap_top,
                mFace->glyph->bitmap_left, {}, {}};
        g.mCoverage.resize(static_cast<size_t>(g.mWidth) * g.mRows);
        for (int y = 0; y < g.mRows; ++y)
            for (int x = 0; x < g.mWidth; ++x)
                g.mCoverage[y * g.mWidth + x] = b.buffer[y * b.pitch + x];
        g.mFill.assign(g.mCoverage.size(), 255);
        return g;
    }
};

// The glyph with a ring of theRadius pixels around its ink: a tinted text
// keeps a dark edge that reads on light and dark grounds alike.
Glyph Outlined(const Glyph& theGlyph, int theRadius)
{
    if (theRadius <= 0)
        return theGlyph;
    const int r = theRadius;
    Glyph g{theGlyph.mCode, theGlyph.mWidth + 2 * r, theGlyph.mRows + 2 * r, theGlyph.mTop + r, theGlyph.mLeft - r, {}, {}};
    g.mCoverage.assign(static_cast<size_t>(g.mWidth) * g.mRows, 0);
    g.mFill.assign(g.mCoverage.size(), 0);
    auto core = [&](int x, int y) {
        return x < 0 || y < 0 || x >= theGlyph.mWidth || y >= theGlyph.mRows ? 0 : theGlyph.mCoverage[y * theGlyph.mWidth + x];
    };
    for (int y = 0; y < g.mRows; ++y)
        for (int x = 0; x < g.mWidth; ++x)
        {
            double ring = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                {
                    double weight = std::clamp(r + 0.5 - std::sqrt(double(dx * dx + dy * dy)), 0.0, 1.0);
                    ring = std::max(ring, weight * core(x - r + dx, y - r + dy) / 255.0);
                }
            double fill = core(x - r, y - r) / 255.0;
            double alpha = fill + ring * (1 - fill);
            g.mCoverage[y * g.mWidth + x] = static_cast<uint8_t>(std::lround(alpha * 255));
            g.mFill[y * g.mWidth + x] = alpha > 0 ? static_cast<uint8_t>(std::lround(fill / alpha * 255)) : 0;
        }
    return g;
}

void InkRange(const std::vector<Glyph>& theGlyphs, int& theTop, int& theBottom)
{
    theTop = -1000;
    theBottom = 1000;
    for (const Glyph& g : theGlyphs)
    {
        theTop = std::max(theTop, g.mTop);
        theBottom = std::min(theBottom, g.mTop - g.mRows);
    }
}

std::string Quoted(int theCode)
{
    if (theCode == '\'' || theCode == '\\')
        return std::string("'\\") + static_cast<char>(theCode) + "'";
    return std::string("'") + static_cast<char>(theCode) + "'";
}
} // namespace

const std::vector<FontSpec>& FontSheetMaker::Fonts()
{
    static const std::vector<FontSpec> fonts = {{"DerodOzoduRivizeviri52", 0xFFFFFF, true},
                                                {"DerodOzoduRivizeviri52_red", 0xE01810, false}};
    return fonts;
}

FontSheet FontSheetMaker::Make(const std::string& theSheetName, uint32_t theColor, bool theOutlined)
{
    Face face;
    // Size the face so that the ink of all glyphs together, outline
    // included, spans the target.
    const int radius = theOutlined ? kOutline : 0;
    const int target = kInkHeight - 2 * radius;
    std::vector<Glyph> glyphs;
    int size = 40;
    for (int pass = 0; pass < 3; ++pass)
    {
        glyphs.clear();
        for (int c = 33; c <= 126; ++c)
            glyphs.push_back(face.Render(c, size, 1.0));
        int top, bottom;
        InkRange(glyphs, top, bottom);
        if (top - bottom == target)
            break;
        size = static_cast<int>(std::lround(size * static_cast<double>(target) / (top - bottom)));
    }
    int top, bottom;
    InkRange(glyphs, top, bottom);
    int inkHeight = top - bottom + 2 * radius;
    // A faint run after each glyph's ink keeps the letters apart when a text
    // advances by the ink width alone; an outline parts them itself, so
    // outlined texts stay as wide as plain ones (the option labels end just
    // before their boxes).
    const int tail = radius > 0 ? 1 : std::max(2, inkHeight / 12);
    for (Glyph& g : glyphs)
    {
        if (g.mWidth + 2 * radius + tail > inkHeight)
            g = face.Render(g.mCode, size, static_cast<double>(inkHeight - 2 * radius - tail) / (g.mWidth + 1));
        g = Outlined(g, radius);
    }
    top += radius;

    const int margin = 2;
    int height = inkHeight + 2 * margin;
    int width = 1;
    for (const Glyph& g : glyphs)
        width += g.mWidth + tail + 2;
    width += 1;

    FontSheet sheet{"", width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0)};
    auto put = [&](int x, int y, int coverage, int fill = 255) {
        if (coverage <= 0)
            return;
        uint32_t colour = 0;
        for (int shift : {0, 8, 16})
        {
            int channel = static_cast<int>((theColor >> shift) & 255);
            int edge = static_cast<int>((kOutlineColor >> shift) & 255);
            colour |= static_cast<uint32_t>((channel * fill + edge * (255 - fill) + 127) / 255) << shift;
        }
        sheet.mPixels[static_cast<size_t>(y) * width + x] = (static_cast<uint32_t>(coverage) << 24) | colour;
    };
    std::string chars, rects, widths;
    int x = 1;
    int baseline = margin + top;
    for (const Glyph& g : glyphs)
    {
        int y0 = baseline - g.mTop;
        for (int y = 0; y < g.mRows; ++y)
            for (int i = 0; i < g.mWidth; ++i)
                put(x + i, y0 + y, g.mCoverage[y * g.mWidth + i], g.mFill[y * g.mWidth + i]);
        // Bridge blank columns inside the glyph (the two strokes of '"')
        // with a faint pixel, so the glyph advances over all of it.
        for (int i = 0; i < g.mWidth; ++i)
        {
            bool ink = false;
            for (int y = 0; y < g.mRows && !ink; ++y)
                ink = g.mCoverage[y * g.mWidth + i] != 0;
            if (!ink)
                put(x + i, y0 + g.mRows / 2, 8);
        }
        int w = g.mWidth + tail;
        for (int i = g.mWidth; i < w; ++i)
            put(x + i, std::min(baseline, height - 1), 8);
        if (!chars.empty())
        {
            chars += ' ';
            rects += ' ';
            widths += ' ';
        }
        chars += Quoted(g.mCode);
        rects += "(" + std::to_string(x) + " 0 " + std::to_string(w) + " " + std::to_string(height) + ")";
        widths += std::to_string(w + 2);
        x += w + 2;
    }

    sheet.mDescriptor = "# Bitmap font made by contentgen from " + std::string(CONTENTGEN_FONT) +
                        ".\n"
                        "SetDefaultPointSize " +
                        std::to_string(kInkHeight) +
                        ";\n"
                        "CreateLayer Main;\n"
                        "LayerSetImage Main '" +
                        theSheetName +
                        "';\n"
                        "LayerSetAscent Main " +
                        std::to_string(baseline) +
                        ";\n"
                        "LayerSetHeight Main " +
                        std::to_string(height) +
                        ";\n"
                        "LayerSetImageMap Main\n  (" +
                        chars + ")\n  (" + rects +
                        ");\n"
                        "LayerSetCharWidths Main\n  (' ' " +
                        chars + ")\n  (" + std::to_string(inkHeight / 3) + " " + widths + ");\n";
    return sheet;
}
