// The "ImageFont2:" record of the shared-memory asset cache: a font's
// metrics, descriptor state, layers and settings, little-endian, strings
// as a 32-bit length and their bytes.
#include <cstring>

#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PictureHost.h"
#include "framework/services/AssetCacheLink.h"

namespace Vesk
{

namespace
{
const char* kGroupPrefix = "ImageFont2:";

class RecordWriter
{
public:
    explicit RecordWriter(unsigned char* theData) : mCursor(theData) {}

    void Bytes(const void* theSource, size_t theCount)
    {
        memcpy(mCursor, theSource, theCount);
        mCursor += theCount;
    }
    void Int(int theValue)
    {
        uint32_t bits = static_cast<uint32_t>(theValue);
        unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                  static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
        Bytes(bytes, 4);
    }
    void Bool(bool theValue)
    {
        unsigned char byte = theValue ? 1 : 0;
        Bytes(&byte, 1);
    }
    void String(const std::string& theText)
    {
        Int(static_cast<int>(theText.size()));
        Bytes(theText.data(), theText.size());
    }
    void Strings(const std::vector<std::string>& theTexts)
    {
        Int(static_cast<int>(theTexts.size()));
        for (const std::string& text : theTexts)
            String(text);
    }
    void ColorValue(const Color& theColor)
    {
        Int(theColor.mRed);
        Int(theColor.mGreen);
        Int(theColor.mBlue);
        Int(theColor.mAlpha);
    }

private:
    unsigned char* mCursor;
};

// Reads a record that came from another process: every read is checked
// against the size of the entry, and a record that runs short is refused.
class RecordReader
{
public:
    RecordReader(const unsigned char* theData, size_t theSize) : mCursor(theData), mLeft(theSize), mOk(true) {}

    bool Ok() const { return mOk; }
    size_t Left() const { return mLeft; }

    void Bytes(void* theDest, size_t theCount)
    {
        if (!mOk || theCount > mLeft)
        {
            mOk = false;
            memset(theDest, 0, theCount);
            return;
        }
        memcpy(theDest, mCursor, theCount);
        mCursor += theCount;
        mLeft -= theCount;
    }
    int Int()
    {
        unsigned char bytes[4];
        Bytes(bytes, 4);
        return static_cast<int>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    }
    bool Bool()
    {
        unsigned char byte = 0;
        Bytes(&byte, 1);
        return byte != 0;
    }
    // A count of items each at least theItemSize bytes long.
    uint32_t Count(size_t theItemSize)
    {
        uint32_t count = static_cast<uint32_t>(Int());
        if (mOk && theItemSize > 0 && count > mLeft / theItemSize)
            mOk = false;
        return mOk ? count : 0;
    }
    std::string String()
    {
        uint32_t length = Count(1);
        std::string text;
        if (mOk)
        {
            text.assign(reinterpret_cast<const char*>(mCursor), length);
            mCursor += length;
            mLeft -= length;
        }
        return text;
    }
    void Strings(std::vector<std::string>& theTexts)
    {
        uint32_t count = Count(4);
        for (uint32_t i = 0; i < count && mOk; ++i)
            theTexts.push_back(String());
    }
    Color ColorValue()
    {
        int red = Int();
        int green = Int();
        int blue = Int();
        int alpha = Int();
        return Color(red, green, blue, alpha);
    }

private:
    const unsigned char* mCursor;
    size_t mLeft;
    bool mOk;
};

const size_t kLayerFixedSize = 73828;

// Scales past this come from no font the game makes; the record is read
// again from the descriptor instead.
const double kMaxCachedScale = 1000.0;

// As the descriptor reader checks an image map: every glyph with pixels lies
// inside its layer's sheet.
bool GlyphsFitSheet(const FontLayer& theLayer)
{
    MemoryImage* sheet = theLayer.mSheet.GetImage();
    for (const GlyphInfo& glyph : theLayer.mGlyphs)
    {
        const Rect& r = glyph.mSheetRect;
        if (r.mWidth == 0 && r.mHeight == 0)
            continue;
        if (!sheet || r.mX < 0 || r.mY < 0 || r.mWidth < 0 || r.mHeight < 0 ||
            static_cast<long long>(r.mX) + r.mWidth > sheet->mWidth ||
            static_cast<long long>(r.mY) + r.mHeight > sheet->mHeight)
            return false;
    }
    return true;
}

size_t TagBytes(const std::vector<std::string>& theTags)
{
    size_t size = 0;
    for (const std::string& tag : theTags)
        size += 4 + tag.size();
    return size;
}
} // namespace

void ImageFont::WriteToCache(const std::string& thePath, const std::string& theName)
{
    AssetCacheLink* link = AssetCacheLink::Current();
    if (!link->IsConnected())
        return;
    FontData& data = *mDescriptor;

    size_t size = 281;
    for (const FontLayer& layer : data.mLayers)
        size += kLayerFixedSize + layer.mNameKey.size() + layer.mSheetPath.size() + TagBytes(layer.mNeedTags) +
                TagBytes(layer.mRefuseTags);
    size += 16 + data.mDescriptorPath.size() + data.mErrorHeading.size() + TagBytes(mFontTags) + 10;
    if (size > 0xFFFFFFFFu)
        return;

    std::string group = kGroupPrefix + theName;
    unsigned char* area = static_cast<unsigned char*>(link->Prepare(group, thePath, static_cast<uint32_t>(size)));
    if (!area)
        return;

    RecordWriter out(area);
    out.Int(mFontAscent);
    out.Int(mFontAscentPadding);
    out.Int(mFontHeight);
    out.Int(mFontLineSpacingOffset);
    out.Bool(data.mReady);
    out.Int(data.mDescriptorPointSize);
    out.Bytes(data.mCharRemap, 256);
    out.Int(static_cast<int>(data.mLayers.size()));
    for (const FontLayer& layer : data.mLayers)
    {
        out.String(layer.mNameKey);
        out.Strings(layer.mNeedTags);
        out.Strings(layer.mRefuseTags);
        for (const GlyphInfo& glyph : layer.mGlyphs)
        {
            out.Int(glyph.mSheetRect.mX);
            out.Int(glyph.mSheetRect.mY);
            out.Int(glyph.mSheetRect.mWidth);
            out.Int(glyph.mSheetRect.mHeight);
            out.Int(glyph.mGlyphShiftX);
            out.Int(glyph.mGlyphShiftY);
            out.Bytes(glyph.mPairAdjust, 256);
            out.Int(glyph.mAdvance);
            out.Int(glyph.mDrawOrder);
        }
        out.ColorValue(layer.mTintMultiply);
        out.ColorValue(layer.mTintAdd);
        out.String(layer.mSheetPath);
        out.Int(layer.mBlendMode);
        out.Int(layer.mShiftX);
        out.Int(layer.mShiftY);
        for (int value : {layer.mExtraAdvance, layer.mSizeFrom, layer.mSizeTo, layer.mDesignSize, layer.mAscentValue,
                          layer.mAscentPaddingValue, layer.mHeightValue, layer.mMapHeight, layer.mLineGapValue,
                          layer.mLayerOrder})
            out.Int(value);
    }
    out.String(data.mDescriptorPath);
    out.String(data.mErrorHeading);
    out.Int(mCurrentPointSize);
    out.Strings(mFontTags);
    static_assert(sizeof(double) == 8, "the record holds an IEEE double");
    out.Bytes(&mScaleFactor, 8);
    out.Bool(mWhiteScaledGlyphs);
    out.Bool(mUseEveryLayer);

    link->Commit(area);
    link->ReleasePrepared(area);
    link->StoreText(thePath, thePath, group);
}

ImageFont* ImageFont::ReadFromCache(const std::string& thePath, const std::string& theName)
{
    AssetCacheLink* link = AssetCacheLink::Current();
    void* view = nullptr;
    uint32_t size = 0;
    if (!link->Get(kGroupPrefix + theName, thePath, view, size))
        return nullptr;

    ImageFont* font = new ImageFont();
    FontData& data = *font->mDescriptor;
    data.mOwnerApp = gPictureHost;
    RecordReader in(static_cast<const unsigned char*>(view), view ? size : 0);
    bool sane = true;

    font->mFontAscent = in.Int();
    font->mFontAscentPadding = in.Int();
    font->mFontHeight = in.Int();
    font->mFontLineSpacingOffset = in.Int();
    data.mReady = in.Bool();
    data.mDescriptorPointSize = in.Int();
    in.Bytes(data.mCharRemap, 256);
    uint32_t layerCount = in.Count(kLayerFixedSize);
    for (uint32_t n = 0; n < layerCount && in.Ok(); ++n)
    {
        data.mLayers.emplace_back(&data);
        FontLayer& layer = data.mLayers.back();
        layer.mNameKey = in.String();
        if (data.mLayersByName.find(layer.mNameKey) == data.mLayersByName.end())
            data.mLayersByName[layer.mNameKey] = &layer;
        in.Strings(layer.mNeedTags);
        in.Strings(layer.mRefuseTags);
        for (GlyphInfo& glyph : layer.mGlyphs)
        {
            int x = in.Int();
            int y = in.Int();
            int width = in.Int();
            int height = in.Int();
            glyph.mSheetRect = Rect(x, y, width, height);
            glyph.mGlyphShiftX = in.Int();
            glyph.mGlyphShiftY = in.Int();
            in.Bytes(glyph.mPairAdjust, 256);
            glyph.mAdvance = in.Int();
            glyph.mDrawOrder = in.Int();
        }
        layer.mTintMultiply = in.ColorValue();
        layer.mTintAdd = in.ColorValue();
        layer.mSheetPath = in.String();
        layer.mBlendMode = in.Int();
        layer.mShiftX = in.Int();
        layer.mShiftY = in.Int();
        for (int* field : {&layer.mExtraAdvance, &layer.mSizeFrom, &layer.mSizeTo, &layer.mDesignSize,
                           &layer.mAscentValue, &layer.mAscentPaddingValue, &layer.mHeightValue, &layer.mMapHeight,
                           &layer.mLineGapValue, &layer.mLayerOrder})
            *field = in.Int();
        if (in.Ok() && !layer.mSheetPath.empty() && gPictureHost)
            layer.mSheet = gPictureHost->FindSharedImage(layer.mSheetPath, "", nullptr);
        if (in.Ok() && !GlyphsFitSheet(layer))
            sane = false;
    }
    data.mDescriptorPath = in.String();
    data.mErrorHeading = in.String();
    font->mCurrentPointSize = in.Int();
    in.Strings(font->mFontTags);
    in.Bytes(&font->mScaleFactor, 8);
    font->mWhiteScaledGlyphs = in.Bool();
    font->mUseEveryLayer = in.Bool();
    font->mLayersCurrent = false;
    link->Release(view);
    // A scale the font could not have been given is a damaged record.
    double scale = font->mScaleFactor;
    if (!(scale > 0 && scale <= kMaxCachedScale))
        sane = false;

    if (!in.Ok() || !sane)
    {
        delete font;
        return nullptr;
    }
    return font;
}

} // namespace Vesk
