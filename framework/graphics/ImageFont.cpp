#include "framework/graphics/ImageFont.h"

#include <algorithm>
#include <cmath>

#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PictureHost.h"
#include "framework/services/Common.h"

namespace Vesk
{

CriticalLock gFontDrawLock;
FontDrawRecord gFontDrawRecords[kFontDrawRecordCount];
FontDrawRecord* gFontOrderHeads[kFontOrderBuckets];
FontDrawRecord* gFontOrderTails[kFontOrderBuckets];

namespace
{
// Truncation toward zero, held inside int so that the numbers of a hostile
// descriptor cannot overflow.
int TruncToInt(double theValue)
{
    if (!(theValue == theValue))
        return 0;
    if (theValue >= 2147483647.0)
        return 2147483647;
    if (theValue <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(theValue);
}

int ClampToInt(long long theValue)
{
    if (theValue > 2147483647LL)
        return 2147483647;
    if (theValue < -2147483648LL)
        return -2147483647 - 1;
    return static_cast<int>(theValue);
}

bool HasEntry(const std::vector<std::string>& theList, const std::string& theEntry)
{
    return std::find(theList.begin(), theList.end(), theEntry) != theList.end();
}
} // namespace

ImageFont::ImageFont()
    : mDescriptor(new FontData()),
      mCurrentPointSize(0),
      mUseEveryLayer(false),
      mLayersCurrent(false),
      mScaleFactor(1.0),
      mWhiteScaledGlyphs(false)
{
    mDescriptor->AddRef();
}

ImageFont::ImageFont(PictureHost* theApp, const std::string& theDescriptorPath) : ImageFont()
{
    mDescriptor->Load(theApp, theDescriptorPath);
    mCurrentPointSize = mDescriptor->mDescriptorPointSize;
    BuildActiveLayers();
    mLayersCurrent = true;
}

ImageFont::ImageFont(MemoryImage* thePicture, const std::string& theMetricsPath) : ImageFont()
{
    mDescriptor->LoadLegacyMetrics(thePicture, theMetricsPath);
    mCurrentPointSize = mDescriptor->mDescriptorPointSize;
    BuildActiveLayers();
    mLayersCurrent = true;
}

ImageFont::ImageFont(const ImageFont& theOther)
    : Font(theOther),
      mDescriptor(theOther.mDescriptor),
      mCurrentPointSize(theOther.mCurrentPointSize),
      mFontTags(theOther.mFontTags),
      mUseEveryLayer(theOther.mUseEveryLayer),
      mLayersCurrent(theOther.mLayersCurrent),
      mScaleFactor(theOther.mScaleFactor),
      mWhiteScaledGlyphs(theOther.mWhiteScaledGlyphs)
{
    mDescriptor->AddRef();
    if (mLayersCurrent)
    {
        for (const ActiveFontLayer& active : theOther.mLiveLayers)
            mLiveLayers.emplace_back(active);
    }
}

ImageFont::~ImageFont()
{
    mLiveLayers.clear();
    mDescriptor->Release();
}

Font* ImageFont::Clone()
{
    return new ImageFont(*this);
}

void ImageFont::SetPointSize(int theSize)
{
    mCurrentPointSize = theSize;
    mLayersCurrent = false;
}

int ImageFont::GetPointSize()
{
    return mCurrentPointSize;
}

void ImageFont::SetScale(double theFactor)
{
    mScaleFactor = theFactor;
    mLayersCurrent = false;
}

int ImageFont::GetDefaultPointSize()
{
    return mDescriptor->mDescriptorPointSize;
}

bool ImageFont::AddTag(const std::string& theTag)
{
    std::string tag = UppercaseOf(theTag);
    if (HasEntry(mFontTags, tag))
        return false;
    mFontTags.push_back(tag);
    mLayersCurrent = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& theTag)
{
    auto found = std::find(mFontTags.begin(), mFontTags.end(), UppercaseOf(theTag));
    if (found == mFontTags.end())
        return false;
    mFontTags.erase(found);
    mLayersCurrent = false;
    return true;
}

bool ImageFont::HasTag(const std::string& theTag)
{
    return HasEntry(mFontTags, theTag);
}

std::string ImageFont::GetDefine(const std::string& theName)
{
    DataElement* define = mDescriptor->LookupDefine(theName);
    return define ? mDescriptor->ElementToText(define) : std::string();
}

void ImageFont::EnsureActiveLayers()
{
    if (mLayersCurrent)
        return;
    BuildActiveLayers();
    mLayersCurrent = true;
}

void ImageFont::MakeScaledSheet(ActiveFontLayer& theActive, double theMultiplier, double theDivisor,
                                long long& thePixelsLeft)
{
    FontLayer& layer = *theActive.mSourceLayer;
    long long totalWidth = 0;
    int tallest = 0;
    for (int c = 0; c < 256; ++c)
    {
        const Rect& old = layer.mGlyphs[c].mSheetRect;
        int width = std::max(0, TruncToInt(old.mWidth * theMultiplier / theDivisor));
        int height = std::max(0, TruncToInt(old.mHeight * theMultiplier / theDivisor));
        theActive.mSheetRects[c] = Rect(ClampToInt(totalWidth), 0, width, height);
        totalWidth += width;
        tallest = std::max(tallest, height);
    }
    // Divided, not multiplied: a huge scale makes both factors near 2^31.
    if (totalWidth <= 0 || tallest <= 0 || totalWidth > thePixelsLeft / tallest)
        return;
    thePixelsLeft -= totalWidth * tallest;

    PictureHost* app = mDescriptor->mOwnerApp ? mDescriptor->mOwnerApp : gPictureHost;
    MemoryImage* sheet = new MemoryImage(app);
    sheet->CreateEmpty(static_cast<int>(totalWidth), tallest);
    theActive.mGlyphSheet = sheet;
    theActive.mOwnsSheet = true;

    if (MemoryImage* source = layer.mSheet.GetImage())
    {
        Graphics g(sheet);
        for (int c = 0; c < 256; ++c)
        {
            const Rect& to = theActive.mSheetRects[c];
            if (to.mWidth > 0 && to.mHeight > 0)
                g.DrawImageStretched(source, to, layer.mGlyphs[c].mSheetRect);
        }
    }
    if (mWhiteScaledGlyphs)
    {
        uint32_t* pixels = sheet->GetPixels();
        if (pixels)
        {
            for (long long i = 0, n = totalWidth * tallest; i < n; ++i)
                pixels[i] |= 0x00FFFFFF;
            sheet->MarkBitsChanged();
        }
    }
    sheet->Palletize();
}

void ImageFont::BuildActiveLayers()
{
    if (!mDescriptor->mReady)
        return;
    mLiveLayers.clear();
    mFontAscent = 0;
    mFontAscentPadding = 0;
    mFontHeight = 0;
    mFontLineSpacingOffset = 0;

    bool first = true;
    long long pixelsLeft = kMaxScaledSheetPixels;
    for (FontLayer& layer : mDescriptor->mLayers)
    {
        if (!(layer.mSizeFrom <= mCurrentPointSize && (mCurrentPointSize <= layer.mSizeTo || layer.mSizeTo == -1)))
            continue;
        if (!mUseEveryLayer)
        {
            bool agrees = true;
            for (const std::string& tag : layer.mNeedTags)
                agrees = agrees && HasEntry(mFontTags, tag);
            for (const std::string& tag : mFontTags)
                agrees = agrees && !HasEntry(layer.mRefuseTags, tag);
            if (!agrees)
                continue;
        }
        mLiveLayers.emplace_back(&layer);
        ActiveFontLayer& active = mLiveLayers.back();

        double multiplier = 1;
        double divisor = 1;
        if (mScaleFactor == 1.0 && (layer.mDesignSize == 0 || layer.mDesignSize == mCurrentPointSize))
        {
            active.mGlyphSheet = layer.mSheet.GetImage();
            for (int c = 0; c < 256; ++c)
                active.mSheetRects[c] = layer.mGlyphs[c].mSheetRect;
        }
        else
        {
            if (layer.mDesignSize != 0)
            {
                divisor = layer.mDesignSize;
                multiplier = mCurrentPointSize * mScaleFactor;
            }
            else
            {
                multiplier = mScaleFactor;
            }
            MakeScaledSheet(active, multiplier, divisor, pixelsLeft);
        }

        auto scaled = [&](int theValue) { return TruncToInt(theValue * multiplier / divisor); };
        int height = scaled(layer.mHeightValue != 0 ? layer.mHeightValue : layer.mMapHeight);
        mFontAscent = std::max(mFontAscent, scaled(layer.mAscentValue));
        mFontHeight = std::max(mFontHeight, height);
        int padding = scaled(layer.mAscentPaddingValue);
        int lineGap = scaled(layer.mLineGapValue);
        mFontAscentPadding = first ? padding : std::min(mFontAscentPadding, padding);
        mFontLineSpacingOffset = first ? lineGap : std::max(mFontLineSpacingOffset, lineGap);
        first = false;
    }
}

int ImageFont::CharWidthKerned(char theChar, char thePrevChar)
{
    EnsureActiveLayers();
    int c = mDescriptor->mCharRemap[static_cast<unsigned char>(theChar)];
    bool hasPrevious = thePrevChar != 0;
    int previous = hasPrevious ? mDescriptor->mCharRemap[static_cast<unsigned char>(thePrevChar)] : 0;
    double pointFactor = mCurrentPointSize * mScaleFactor;

    int widest = 0;
    for (ActiveFontLayer& active : mLiveLayers)
    {
        const FontLayer& layer = *active.mSourceLayer;
        long long kerning = hasPrevious ? static_cast<long long>(layer.mGlyphs[previous].mPairAdjust[c]) +
                                              layer.mExtraAdvance
                                        : 0;
        int value;
        if (layer.mDesignSize == 0)
        {
            value = TruncToInt(layer.mGlyphs[c].mAdvance * mScaleFactor);
            if (hasPrevious)
                value = ClampToInt(static_cast<long long>(value) + TruncToInt(kerning * mScaleFactor));
        }
        else
        {
            value = TruncToInt(layer.mGlyphs[c].mAdvance * pointFactor / layer.mDesignSize);
            if (hasPrevious)
                value = ClampToInt(static_cast<long long>(value) +
                                   TruncToInt(kerning * pointFactor / layer.mDesignSize));
        }
        widest = std::max(widest, value);
    }
    return widest;
}

int ImageFont::CharWidth(char theChar)
{
    return CharWidthKerned(theChar, 0);
}

int ImageFont::TextWidth(const std::string& theText)
{
    long long width = 0;
    for (size_t i = 0; i < theText.size(); ++i)
        width += CharWidthKerned(theText[i], i > 0 ? theText[i - 1] : 0);
    return ClampToInt(width);
}

void ImageFont::DrawText(Graphics* theGraphics, int theX, int theY, const std::string& theText, const Color& theColor,
                         const Rect& theClip)
{
    DrawTextCore(theGraphics, theX, theY, theText, theColor, theClip, nullptr, nullptr);
}

void ImageFont::DrawTextCore(Graphics* theGraphics, int theX, int theY, const std::string& theText,
                             const Color& theColor, const Rect&, std::list<Rect>* theRects, int* theWidth)
{
    CriticalLockGuard guard(gFontDrawLock);
    for (int i = 0; i < kFontOrderBuckets; ++i)
    {
        gFontOrderHeads[i] = nullptr;
        gFontOrderTails[i] = nullptr;
    }
    if (theRects)
        theRects->clear();
    int used = 0;

    if (!mDescriptor->mReady)
    {
        if (theWidth)
            *theWidth = 0;
        return;
    }
    EnsureActiveLayers();
    bool tinted = theGraphics->GetTintImages();
    theGraphics->SetTintImages(true);

    const unsigned char* remap = mDescriptor->mCharRemap;
    long long pen = theX;
    for (size_t i = 0; i < theText.size(); ++i)
    {
        int c = remap[static_cast<unsigned char>(theText[i])];
        int next = i + 1 < theText.size() ? remap[static_cast<unsigned char>(theText[i + 1])] : 0;
        long long farthest = pen;
        for (ActiveFontLayer& active : mLiveLayers)
        {
            const FontLayer& layer = *active.mSourceLayer;
            const GlyphInfo& glyph = layer.mGlyphs[c];
            double k = mScaleFactor;
            if (layer.mDesignSize != 0)
                k *= static_cast<double>(mCurrentPointSize) / layer.mDesignSize;
            long long pairTerm = next != 0 ? static_cast<long long>(glyph.mPairAdjust[next]) + layer.mExtraAdvance : 0;
            long long x, y, advance, kerning;
            if (k == 1.0)
            {
                x = pen + glyph.mGlyphShiftX + layer.mShiftX;
                y = static_cast<long long>(theY) - layer.mAscentValue + glyph.mGlyphShiftY + layer.mShiftY;
                advance = glyph.mAdvance;
                kerning = pairTerm;
            }
            else
            {
                x = pen + TruncToInt((static_cast<double>(glyph.mGlyphShiftX) + layer.mShiftX) * k);
                y = theY - static_cast<long long>(TruncToInt(
                               (static_cast<double>(layer.mAscentValue) - glyph.mGlyphShiftY - layer.mShiftY) * k));
                advance = TruncToInt(glyph.mAdvance * k);
                kerning = next != 0 ? TruncToInt(pairTerm * k) : 0;
            }

            Color color;
            const int text[4] = {theColor.mRed, theColor.mGreen, theColor.mBlue, theColor.mAlpha};
            const int mult[4] = {layer.mTintMultiply.mRed, layer.mTintMultiply.mGreen, layer.mTintMultiply.mBlue,
                                 layer.mTintMultiply.mAlpha};
            const int add[4] = {layer.mTintAdd.mRed, layer.mTintAdd.mGreen, layer.mTintAdd.mBlue,
                                layer.mTintAdd.mAlpha};
            int channel[4];
            for (int n = 0; n < 4; ++n)
                channel[n] = ClampToInt(std::min<long long>(
                    255, static_cast<long long>(mult[n]) * text[n] / 255 + add[n]));
            color = Color(channel[0], channel[1], channel[2], channel[3]);

            long long order = static_cast<long long>(glyph.mDrawOrder) + layer.mLayerOrder + 128;
            int bucket = static_cast<int>(std::min<long long>(255, std::max<long long>(0, order)));

            if (used >= kFontDrawRecordCount)
                break;
            FontDrawRecord& record = gFontDrawRecords[used++];
            record.mGlyphSheet = active.mGlyphSheet;
            record.mX = ClampToInt(x);
            record.mY = ClampToInt(y);
            record.mSourceRect = active.mSheetRects[c];
            record.mDrawMode = layer.mBlendMode;
            record.mColor = color;
            record.mNext = nullptr;
            if (gFontOrderTails[bucket])
                gFontOrderTails[bucket]->mNext = &record;
            else
                gFontOrderHeads[bucket] = &record;
            gFontOrderTails[bucket] = &record;
            if (theRects)
                theRects->push_back(
                    Rect(record.mX, record.mY, record.mSourceRect.mWidth, record.mSourceRect.mHeight));

            farthest = std::max(farthest, pen + advance + kerning);
        }
        pen = std::max(pen, farthest);
    }
    if (theWidth)
        *theWidth = ClampToInt(pen - theX);

    Color savedColor = theGraphics->GetColor();
    for (int bucket = 0; bucket < kFontOrderBuckets; ++bucket)
    {
        for (FontDrawRecord* record = gFontOrderHeads[bucket]; record; record = record->mNext)
        {
            int savedMode = theGraphics->GetDrawMode();
            if (record->mDrawMode != -1)
                theGraphics->SetDrawMode(record->mDrawMode);
            theGraphics->SetColor(record->mColor);
            if (record->mGlyphSheet)
                theGraphics->DrawImagePart(record->mGlyphSheet, record->mX, record->mY, record->mSourceRect);
            theGraphics->SetDrawMode(savedMode);
        }
    }
    theGraphics->SetColor(savedColor);
    theGraphics->SetTintImages(tinted);
}

} // namespace Vesk
