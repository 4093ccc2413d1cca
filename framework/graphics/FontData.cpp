#include "framework/graphics/FontData.h"

#include <cctype>
#include <cstdio>
#include <windows.h>

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PictureHost.h"
#include "framework/services/Common.h"

namespace Vesk
{

FontData::FontData() : mReady(false), mUseCount(0), mOwnerApp(nullptr), mDescriptorPointSize(0)
{
    for (int i = 0; i < 256; ++i)
        mCharRemap[i] = static_cast<unsigned char>(i);
}

FontData::~FontData()
{
    // The defines go with the parser's destructor, the layers (and their
    // picture uses) with the list.
}

bool FontData::ReportError(const std::string& theText)
{
    if (!mOwnerApp)
        return false;
    std::string message = mErrorHeading + theText;
    if (!mCommandText.empty())
        message += " on Line " + FormatText("%d:\r\n\r\n", mCommandStartLine) + mCommandText;
    mOwnerApp->ShowError(message);
    return false;
}

bool FontData::Load(PictureHost* theApp, const std::string& thePath)
{
    if (mReady)
        return false;
    mOwnerApp = theApp;
    mCommandText.clear();
    mErrorHeading = "Font Descriptor Error in " + thePath + "\r\n";
    mDescriptorPath = thePath;
    mReady = LoadFile(thePath);
    return true;
}

void FontData::AddRef()
{
    ++mUseCount;
}

void FontData::Release()
{
    if (--mUseCount == 0)
        delete this;
}

bool FontData::FindLayer(DataElement* theElement, FontLayer*& theLayer)
{
    theLayer = nullptr;
    if (!theElement || theElement->mListKind)
        return false;
    auto found = mLayersByName.find(UppercaseOf(static_cast<SingleDataElement*>(theElement)->mWordText));
    if (found == mLayersByName.end())
        return ReportError("Undefined Layer");
    theLayer = found->second;
    return true;
}

bool FontData::ParseColor(DataElement* theElement, Color& theColor)
{
    if (!theElement)
        return false;
    if (!theElement->mListKind)
    {
        int packed;
        if (!ParseInt(static_cast<SingleDataElement*>(theElement)->mWordText, packed))
            return false;
        theColor = Color(packed);
        return true;
    }
    std::vector<double> parts;
    if (!ElementToDoubles(theElement, parts) || parts.size() != 4)
        return false;
    int channels[4];
    for (int i = 0; i < 4; ++i)
    {
        double scaled = parts[i] * 255;
        // Out-of-range numbers are clamped rather than converted past int.
        if (scaled > 2147483647.0)
            scaled = 2147483647.0;
        if (scaled < -2147483648.0)
            scaled = -2147483648.0;
        channels[i] = static_cast<int>(scaled);
    }
    theColor = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

FontLayer* FontData::AddLayer(const std::string& theKey, const FontLayer* theSource)
{
    if (theSource)
        mLayers.emplace_back(*theSource);
    else
        mLayers.emplace_back(this);
    FontLayer* layer = &mLayers.back();
    layer->mNameKey = theKey;
    if (mLayersByName.find(theKey) == mLayersByName.end())
        mLayersByName[theKey] = layer;
    return layer;
}

namespace
{
// The older metrics file's tokens: integers and single non-blank characters
// separated by white space.
class MetricsReader
{
public:
    explicit MetricsReader(const std::string& theText) : mText(theText), mPos(0) {}

    bool ReadInt(int& theValue)
    {
        SkipBlanks();
        size_t start = mPos;
        if (mPos < mText.size() && (mText[mPos] == '-' || mText[mPos] == '+'))
            ++mPos;
        size_t digits = mPos;
        long long value = 0;
        while (mPos < mText.size() && std::isdigit(static_cast<unsigned char>(mText[mPos])))
        {
            if (value < 0x7FFFFFFF)
                value = value * 10 + (mText[mPos] - '0');
            ++mPos;
        }
        if (mPos == digits)
        {
            mPos = start;
            return false;
        }
        if (value > 0x7FFFFFFF)
            value = 0x7FFFFFFF;
        theValue = static_cast<int>(mText[start] == '-' ? -value : value);
        return true;
    }

    bool ReadChar(unsigned char& theChar)
    {
        SkipBlanks();
        if (mPos >= mText.size())
            return false;
        theChar = static_cast<unsigned char>(mText[mPos++]);
        return true;
    }

private:
    void SkipBlanks()
    {
        while (mPos < mText.size() && std::isspace(static_cast<unsigned char>(mText[mPos])))
            ++mPos;
    }

    const std::string& mText;
    size_t mPos;
};
} // namespace

bool FontData::GlyphRectFits(long long theX, long long theY, long long theWidth, long long theHeight,
                             const MemoryImage& thePicture)
{
    return theX >= 0 && theY >= 0 && theX + theWidth <= thePicture.mWidth && theY + theHeight <= thePicture.mHeight;
}

bool FontData::LoadLegacyMetrics(MemoryImage* thePicture, const std::string& thePath)
{
    if (mReady || !thePicture)
        return false;
    FontLayer* layer = AddLayer("", nullptr);
    layer->mSheet = thePicture;
    layer->mSheet.mOwnsUnshared = false; // the caller keeps the picture
    layer->mMapHeight = thePicture->mHeight;
    layer->mAscentValue = thePicture->mHeight;

    mDescriptorPath = thePath;
    FILE* file = win_fopen(thePath.c_str(), "rt");
    if (!file)
        return false;
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
        text.append(chunk, got);
    fclose(file);

    MetricsReader reader(text);
    int spaceAdvance;
    int ascent;
    if (!reader.ReadInt(spaceAdvance) || !reader.ReadInt(ascent))
        return false;
    layer->mGlyphs[static_cast<unsigned char>(' ')].mAdvance = spaceAdvance;
    layer->mAscentValue = ascent;

    long long x = 0;
    unsigned char c;
    int width;
    while (reader.ReadChar(c) && reader.ReadInt(width))
    {
        // A glyph that leaves the picture refuses the file, as a descriptor's
        // image map does: drawing and scaling trust the rectangles.
        if (!GlyphRectFits(x, 0, width, thePicture->mHeight, *thePicture))
            return false;
        GlyphInfo& glyph = layer->mGlyphs[c];
        glyph.mSheetRect = Rect(static_cast<int>(x), 0, width, thePicture->mHeight);
        glyph.mAdvance = width;
        x += width;
    }

    for (int upper = 'A'; upper <= 'Z'; ++upper)
    {
        int lower = upper - 'A' + 'a';
        if (layer->mGlyphs[upper].mAdvance == 0 && layer->mGlyphs[lower].mAdvance != 0)
            mCharRemap[upper] = static_cast<unsigned char>(lower);
        else if (layer->mGlyphs[lower].mAdvance == 0 && layer->mGlyphs[upper].mAdvance != 0)
            mCharRemap[lower] = static_cast<unsigned char>(upper);
    }
    mReady = true;
    return true;
}

} // namespace Vesk
