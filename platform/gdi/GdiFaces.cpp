// The faces behind GDI fonts: a Windows face name is matched to an installed
// Liberation or DejaVu face through fontconfig and loaded with FreeType at
// the font's cell height. ANSI characters are read as Windows-1252.
// Covers: face names, weight, italic; anti-aliased rendering, advances
// without kerning. Leaves out: character sets other than ANSI, widths,
// synthetic bold or italic for faces that have no such style.
#include "platform/gdi/GdiHost.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
struct FaceNameMapping
{
    const char* mWindowsName;
    const char* mInstalledFamily;
};

// Installed families that stand for the faces the framework asks for.
const FaceNameMapping kFaceNames[] = {
    {"Tahoma", "DejaVu Sans"},
    {"Arial", "Liberation Sans"},
    {"Arial Unicode MS", "DejaVu Sans"},
    {"Courier New", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
};

// Windows-1252 characters 0x80 to 0x9F; 0 where the code page has none.
const uint16_t kCodePage1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

uint32_t CodePointOf(unsigned char theChar)
{
    if (theChar >= 0x80 && theChar < 0xA0)
        return kCodePage1252[theChar - 0x80];
    return theChar;
}

FT_Library Library()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
            made = nullptr;
        return made;
    }();
    return library;
}

bool FindFaceFile(const LOGFONTA& theFont, std::string& thePath, int& theIndex)
{
    const char* family = theFont.lfFaceName[0] ? theFont.lfFaceName : "Tahoma";
    for (const FaceNameMapping& mapping : kFaceNames)
    {
        if (strcasecmp(family, mapping.mWindowsName) == 0)
        {
            family = mapping.mInstalledFamily;
            break;
        }
    }
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, theFont.lfWeight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, theFont.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* file = nullptr;
    int index = 0;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found)
    {
        thePath = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
        theIndex = index;
    }
    FcPatternDestroy(match);
    return found;
}

class FreeTypeFace : public GdiHost::FaceInstance
{
public:
    explicit FreeTypeFace(FT_Face theFace) : mFace(theFace)
    {
        for (int& advance : mAdvances)
            advance = -1;
    }
    ~FreeTypeFace() override { FT_Done_Face(mFace); }

    int Advance(unsigned char theChar) override
    {
        if (mAdvances[theChar] < 0)
        {
            mAdvances[theChar] = 0;
            if (Load(theChar, FT_LOAD_DEFAULT))
                mAdvances[theChar] = static_cast<int>((mFace->glyph->advance.x + 32) >> 6);
        }
        return mAdvances[theChar];
    }

    bool Render(unsigned char theChar, std::vector<unsigned char>& theCoverage, int& theWidth, int& theHeight,
                int& theLeft, int& theTop) override
    {
        if (!Load(theChar, FT_LOAD_DEFAULT | FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
            return false;
        const FT_Bitmap& bitmap = mFace->glyph->bitmap;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0)
            return false;
        theWidth = static_cast<int>(bitmap.width);
        theHeight = static_cast<int>(bitmap.rows);
        theLeft = mFace->glyph->bitmap_left;
        theTop = mFace->glyph->bitmap_top;
        theCoverage.resize(static_cast<size_t>(theWidth) * theHeight);
        for (int row = 0; row < theHeight; ++row)
        {
            const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(bitmap.pitch) * row;
            memcpy(&theCoverage[static_cast<size_t>(row) * theWidth], source, theWidth);
        }
        return true;
    }

    bool Load(unsigned char theChar, FT_Int32 theFlags)
    {
        uint32_t code = CodePointOf(theChar);
        if (code == 0)
            return false;
        FT_UInt glyph = FT_Get_Char_Index(mFace, code);
        return FT_Load_Glyph(mFace, glyph, theFlags) == 0;
    }

private:
    FT_Face mFace;
    int mAdvances[256];
};
} // namespace

namespace GdiHost
{
std::unique_ptr<FaceInstance> OpenFace(const LOGFONTA& theFont)
{
    static bool fontConfigReady = [] {
        if (FcInit() != FcTrue)
            return false;
        // Gives back what fontconfig keeps for the life of the process.
        atexit(FcFini);
        return true;
    }();
    FT_Library library = Library();
    if (!fontConfigReady || !library)
        return nullptr;
    std::string path;
    int index = 0;
    if (!FindFaceFile(theFont, path, index))
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), index, &face) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(face) || face->ascender - face->descender <= 0)
    {
        FT_Done_Face(face);
        return nullptr;
    }

    // The cell height (ascent plus descent) is the font's height in pixels,
    // whichever sign the request gave it; 0 asks for the default.
    long long cell = theFont.lfHeight < 0 ? -static_cast<long long>(theFont.lfHeight) : theFont.lfHeight;
    if (cell == 0)
        cell = 16;
    if (cell > 1000)
        cell = 1000;
    FT_Size_RequestRec request = {};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(cell * 64);
    if (FT_Request_Size(face, &request) != 0)
    {
        FT_Done_Face(face);
        return nullptr;
    }

    auto instance = std::make_unique<FreeTypeFace>(face);
    double unitsPerCell = static_cast<double>(face->ascender - face->descender);
    int ascent = static_cast<int>(std::lround(cell * face->ascender / unitsPerCell));
    instance->mAscent = ascent;
    instance->mDescent = static_cast<int>(cell) - ascent;
    double pixelsPerUnit = cell / unitsPerCell;
    instance->mInternalLeading =
        std::max(0, static_cast<int>(cell) - static_cast<int>(std::lround(face->units_per_EM * pixelsPerUnit)));
    instance->mMaxWidth = static_cast<int>(std::lround(face->max_advance_width * pixelsPerUnit));
    instance->mAverageWidth = instance->Advance('x');
    instance->mUnderlinePosition = std::max(1, static_cast<int>(std::lround(-face->underline_position * pixelsPerUnit)));
    instance->mUnderlineThickness =
        std::max(1, static_cast<int>(std::lround(face->underline_thickness * pixelsPerUnit)));
    return instance;
}
}
