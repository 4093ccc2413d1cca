#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/PictureHost.h"

namespace Vesk
{

namespace
{
std::atomic<uint64_t> gPixelsSerial{0};

uint64_t NextPixelsSerial()
{
    return ++gPixelsSerial;
}
} // namespace

uint64_t MemoryImage::LastPixelsSerial()
{
    return gPixelsSerial;
}

namespace
{

size_t PixelCount(int theWidth, int theHeight)
{
    if (theWidth <= 0 || theHeight <= 0)
        return 0;
    return static_cast<size_t>(theWidth) * static_cast<size_t>(theHeight);
}

template <typename T> void FreeArray(T*& thePointer)
{
    delete[] thePointer;
    thePointer = nullptr;
}

template <typename T> T* CopyArray(const T* theSource, size_t theCount)
{
    if (theSource == nullptr)
        return nullptr;
    T* aCopy = new T[theCount];
    std::memcpy(aCopy, theSource, theCount * sizeof(T));
    return aCopy;
}

// The channel layout a native-alpha buffer is packed in.
struct PixelLayout
{
    uint32_t mMask[3]; // red, green, blue
    int mWidth[3];
    int mShift[3];
};

// Used when a picture belongs to no application (or one without a display):
// the same 8-8-8 layout both ways, so a purge followed by a read keeps the
// picture.
const PixelLayout DEFAULT_LAYOUT = {{0xFF0000, 0xFF00, 0xFF}, {8, 8, 8}, {16, 8, 0}};

PixelLayout LayoutOf(const NativeDisplay* theDisplay)
{
    if (theDisplay != nullptr)
        return {{static_cast<uint32_t>(theDisplay->mRedMask),
                 static_cast<uint32_t>(theDisplay->mGreenMask),
                 static_cast<uint32_t>(theDisplay->mBlueMask)},
                {theDisplay->mRedWidth, theDisplay->mGreenWidth, theDisplay->mBlueWidth},
                {theDisplay->mRedShift, theDisplay->mGreenShift, theDisplay->mBlueShift}};
    return DEFAULT_LAYOUT;
}

uint32_t ShiftRight(uint32_t theValue, int theCount)
{
    return theValue >> (static_cast<unsigned>(theCount) & 31);
}

uint32_t ShiftLeft(uint32_t theValue, int theCount)
{
    return theValue << (static_cast<unsigned>(theCount) & 31);
}

uint32_t ToNative(uint32_t theColor, const PixelLayout& theLayout)
{
    static const uint32_t CHANNEL_MASK[3] = {0xFF0000, 0xFF00, 0xFF};
    static const int CHANNEL_TOP[3] = {24, 16, 8};
    uint32_t anAlpha1 = (theColor >> 24) + 1;
    uint32_t aResult = theColor & 0xFF000000;
    for (int c = 0; c < 3; c++)
        aResult |= theLayout.mMask[c] &
                   ShiftLeft(ShiftRight(((theColor & CHANNEL_MASK[c]) * anAlpha1) >> 8,
                                        CHANNEL_TOP[c] - theLayout.mWidth[c]),
                             theLayout.mShift[c]);
    return aResult;
}

uint32_t FromNative(uint32_t theEntry, const PixelLayout& theLayout)
{
    uint32_t anAlpha1 = (theEntry >> 24) + 1;
    uint32_t aResult = theEntry & 0xFF000000;
    for (int c = 0; c < 3; c++)
    {
        uint32_t aMask = theLayout.mMask[c];
        uint32_t aValue = (aMask & (((theEntry & aMask) << 8) / anAlpha1)) << 8;
        aResult |= (ShiftRight(aValue, theLayout.mShift[c] + theLayout.mWidth[c]) & 0xFF)
                   << (16 - 8 * c);
    }
    return aResult;
}

// Writes, per row, the distance from each pixel to the end of its run of
// equal class, capped at 255.
template <typename ClassOf>
void BuildRunLengths(unsigned char* theOut, int theWidth, int theHeight, ClassOf theClassOf)
{
    if (theWidth <= 0 || theHeight <= 0)
        return;
    for (int y = 0; y < theHeight; y++)
    {
        size_t aRow = static_cast<size_t>(y) * theWidth;
        int aRunStart = 0;
        int aRunClass = theClassOf(aRow);
        for (int x = 1; x <= theWidth; x++)
        {
            int aClass = x < theWidth ? theClassOf(aRow + x) : -1;
            if (aClass == aRunClass)
                continue;
            int aLength = x - aRunStart;
            for (int i = 0; i < aLength; i++)
                theOut[aRow + aRunStart + i] =
                    static_cast<unsigned char>(std::min(aLength - i, 255));
            aRunStart = x;
            aRunClass = aClass;
        }
    }
}

int AlphaClass(uint32_t theColor)
{
    uint32_t anAlpha = theColor >> 24;
    return anAlpha == 0 ? 0 : (anAlpha == 255 ? 1 : 2);
}

} // namespace

bool (*gTextureReadBack)(MemoryImage* theImage) = nullptr;

MemoryImage::MemoryImage()
{
    InitMembers(gPictureHost);
}

MemoryImage::MemoryImage(PictureHost* theApp)
{
    InitMembers(theApp);
}

void MemoryImage::InitMembers(PictureHost* theApp)
{
    mBits = nullptr;
    mChangeCount = 0;
    mPixelsSerial = NextPixelsSerial();
    mTextureData = nullptr;
    mTextureFlags = 0;
    mPaletteColors = nullptr;
    mPaletteIndices = nullptr;
    mForcedMode = false;
    mHasTrans = false;
    mHasAlpha = false;
    mIsVolatile = false;
    mPurgeWanted = false;
    mPalettizeWanted = false;
    mNativeAlphaData = nullptr;
    mRLAlphaData = nullptr;
    mRLAdditiveData = nullptr;
    mDrawnColumns = nullptr;
    mNeedsCommit = false;
    mApp = theApp;
    if (mApp != nullptr)
        mApp->RegisterImage(this);
}

MemoryImage::MemoryImage(const MemoryImage& theOther) : Image(theOther)
{
    mBits = nullptr;
    mChangeCount = theOther.mChangeCount;
    mPixelsSerial = NextPixelsSerial();
    mTextureData = nullptr;
    mTextureFlags = theOther.mTextureFlags;
    mForcedMode = theOther.mForcedMode;
    mHasTrans = theOther.mHasTrans;
    mHasAlpha = theOther.mHasAlpha;
    mIsVolatile = theOther.mIsVolatile;
    mPurgeWanted = theOther.mPurgeWanted;
    mPalettizeWanted = theOther.mPalettizeWanted;
    mNeedsCommit = theOther.mNeedsCommit;
    mApp = theOther.mApp;

    size_t aCount = PixelCount(mWidth, mHeight);
    MemoryImage& aSource = const_cast<MemoryImage&>(theOther);
    bool rebuilt = false;
    if (aSource.mBits == nullptr && aSource.mPaletteIndices == nullptr)
    {
        aSource.GetPixels();
        rebuilt = true;
    }
    mBits = CopyArray(aSource.mBits, aCount + 1);
    if (rebuilt)
        FreeArray(aSource.mBits);
    if (aSource.mPaletteIndices != nullptr && aSource.mPaletteColors != nullptr)
    {
        mPaletteColors = CopyArray(aSource.mPaletteColors, 256);
        mPaletteIndices = CopyArray(aSource.mPaletteIndices, aCount);
    }
    else
    {
        mPaletteColors = nullptr;
        mPaletteIndices = nullptr;
    }
    mNativeAlphaData =
        CopyArray(aSource.mNativeAlphaData, mPaletteIndices != nullptr ? 256 : aCount);
    mRLAlphaData = CopyArray(aSource.mRLAlphaData, aCount);
    mRLAdditiveData = CopyArray(aSource.mRLAdditiveData, aCount);
    mDrawnColumns = nullptr;

    if (mApp != nullptr)
        mApp->RegisterImage(this);
}

MemoryImage::~MemoryImage()
{
    if (mApp != nullptr)
        mApp->UnregisterImage(this);
    FreeArray(mBits);
    FreeArray(mNativeAlphaData);
    FreeArray(mRLAlphaData);
    FreeArray(mRLAdditiveData);
    FreeArray(mDrawnColumns);
    FreeArray(mPaletteIndices);
    FreeArray(mPaletteColors);
}

uint32_t* MemoryImage::GetPixels()
{
    if (mBits != nullptr)
        return mBits;

    size_t aCount = PixelCount(mWidth, mHeight);
    uint32_t* aBits = new uint32_t[aCount + 1];
    aBits[aCount] = BITS_GUARD_VALUE;
    mBits = aBits;

    if (mPaletteIndices != nullptr && mPaletteColors != nullptr)
    {
        for (size_t i = 0; i < aCount; i++)
            aBits[i] = mPaletteColors[mPaletteIndices[i]];
        FreeArray(mPaletteIndices);
        FreeArray(mPaletteColors);
        FreeArray(mNativeAlphaData);
    }
    else if (mNativeAlphaData != nullptr)
    {
        PixelLayout aLayout = LayoutOf(AppDisplay());
        for (size_t i = 0; i < aCount; i++)
            aBits[i] = FromNative(mNativeAlphaData[i], aLayout);
    }
    else if (mTextureData != nullptr && gTextureReadBack != nullptr && gTextureReadBack(this))
    {
        // The display layer filled mBits from the texture.
    }
    else
    {
        std::memset(aBits, 0, aCount * sizeof(uint32_t));
    }
    return mBits;
}

void MemoryImage::SetPixels(const uint32_t* thePixels, int theWidth, int theHeight,
                            bool commitBits)
{
    if (thePixels == mBits && mBits != nullptr)
        return;
    FreeArray(mPaletteIndices);
    FreeArray(mPaletteColors);
    theWidth = std::max(theWidth, 0);
    theHeight = std::max(theHeight, 0);
    size_t aCount = PixelCount(theWidth, theHeight);
    if (mBits == nullptr || theWidth != mWidth || theHeight != mHeight)
    {
        FreeArray(mBits);
        mBits = new uint32_t[aCount + 1];
        mWidth = theWidth;
        mHeight = theHeight;
    }
    if (aCount > 0 && thePixels != nullptr)
        std::memcpy(mBits, thePixels, aCount * sizeof(uint32_t));
    else if (aCount > 0)
        std::memset(mBits, 0, aCount * sizeof(uint32_t));
    mBits[aCount] = BITS_GUARD_VALUE;
    MarkBitsChanged();
    if (commitBits)
        CommitBits();
}

void MemoryImage::CreateEmpty(int theWidth, int theHeight)
{
    FreeArray(mBits);
    // The old palette form no longer matches the new size.
    FreeArray(mPaletteIndices);
    FreeArray(mPaletteColors);
    mHasTrans = true;
    mHasAlpha = true;
    mWidth = std::max(theWidth, 0);
    mHeight = std::max(theHeight, 0);
    MarkBitsChanged();
}

void MemoryImage::ClearAll()
{
    uint32_t* aBits = GetPixels();
    std::memset(aBits, 0, PixelCount(mWidth, mHeight) * sizeof(uint32_t));
    MarkBitsChanged();
}

void MemoryImage::MarkBitsChanged()
{
    mChangeCount++;
    mPixelsSerial = NextPixelsSerial();
    mNeedsCommit = true;
    FreeArray(mNativeAlphaData);
    FreeArray(mRLAlphaData);
    FreeArray(mRLAdditiveData);
    FreeArray(mDrawnColumns);
}

void MemoryImage::CommitBits()
{
    if (!mNeedsCommit || mForcedMode)
        return;
    mHasAlpha = false;
    if (mBits != nullptr)
    {
        mHasTrans = false;
        size_t aCount = PixelCount(mWidth, mHeight);
        for (size_t i = 0; i < aCount; i++)
        {
            uint32_t anAlpha = mBits[i] >> 24;
            if (anAlpha == 0)
                mHasTrans = true;
            else if (anAlpha != 255)
                mHasAlpha = true;
        }
    }
    else if (mPaletteColors != nullptr && mPaletteIndices != nullptr)
    {
        mHasTrans = false;
        for (int i = 0; i < 256; i++)
        {
            uint32_t anAlpha = mPaletteColors[i] >> 24;
            if (anAlpha == 0)
                mHasTrans = true;
            else if (anAlpha != 255)
                mHasAlpha = true;
        }
    }
    else
    {
        mHasTrans = true;
    }
    mNeedsCommit = false;
}

void MemoryImage::ForceAlphaFlags(bool hasTrans, bool hasAlpha)
{
    mForcedMode = true;
    mHasTrans = hasTrans;
    mHasAlpha = hasAlpha;
}

void MemoryImage::SetVolatile(bool isVolatile)
{
    mIsVolatile = isVolatile;
}

uint32_t* MemoryImage::GetNativeAlphaData(NativeDisplay* theDisplay)
{
    if (mNativeAlphaData != nullptr)
        return mNativeAlphaData;
    CommitBits();
    PixelLayout aLayout = LayoutOf(theDisplay);
    if (mPaletteIndices != nullptr && mPaletteColors != nullptr)
    {
        mNativeAlphaData = new uint32_t[256];
        for (int i = 0; i < 256; i++)
            mNativeAlphaData[i] = ToNative(mPaletteColors[i], aLayout);
    }
    else
    {
        const uint32_t* aBits = GetPixels();
        size_t aCount = PixelCount(mWidth, mHeight);
        uint32_t* aData = new uint32_t[std::max<size_t>(aCount, 1)];
        for (size_t i = 0; i < aCount; i++)
            aData[i] = ToNative(aBits[i], aLayout);
        mNativeAlphaData = aData;
    }
    return mNativeAlphaData;
}

const int32_t* MemoryImage::GetDrawnColumns(const uint32_t* thePixels)
{
    if (mDrawnColumns != nullptr || thePixels == nullptr || mWidth <= 0 || mHeight <= 0)
        return mDrawnColumns;
    int32_t* aColumns = new int32_t[2 * (size_t)mHeight];
    for (int y = 0; y < mHeight; ++y)
    {
        const uint32_t* aRow = thePixels + (size_t)y * (size_t)mWidth;
        int aFirst = 0, aLast = mWidth - 1;
        while (aFirst < mWidth && (aRow[aFirst] >> 24) <= 8)
            ++aFirst;
        while (aLast >= aFirst && (aRow[aLast] >> 24) <= 8)
            --aLast;
        aColumns[2 * y] = aFirst;
        aColumns[2 * y + 1] = aLast;
    }
    mDrawnColumns = aColumns;
    return mDrawnColumns;
}

unsigned char* MemoryImage::GetRLAlphaData()
{
    CommitBits();
    if (mRLAlphaData != nullptr)
        return mRLAlphaData;
    size_t aCount = PixelCount(mWidth, mHeight);
    unsigned char* aData = new unsigned char[std::max<size_t>(aCount, 1)];
    if (mPaletteIndices != nullptr && mPaletteColors != nullptr)
    {
        const unsigned char* anIndices = mPaletteIndices;
        const uint32_t* aPalette = mPaletteColors;
        BuildRunLengths(aData, mWidth, mHeight,
                        [&](size_t i) { return AlphaClass(aPalette[anIndices[i]]); });
    }
    else
    {
        const uint32_t* aSource = mNativeAlphaData != nullptr ? mNativeAlphaData : GetPixels();
        BuildRunLengths(aData, mWidth, mHeight, [&](size_t i) { return AlphaClass(aSource[i]); });
    }
    mRLAlphaData = aData;
    return mRLAlphaData;
}

unsigned char* MemoryImage::GetRLAdditiveData(NativeDisplay* theDisplay)
{
    if (mRLAdditiveData != nullptr)
        return mRLAdditiveData;
    const uint32_t* aNative = GetNativeAlphaData(theDisplay);
    size_t aCount = PixelCount(mWidth, mHeight);
    unsigned char* aData = new unsigned char[std::max<size_t>(aCount, 1)];
    if (mPaletteIndices != nullptr && mPaletteColors != nullptr)
    {
        const unsigned char* anIndices = mPaletteIndices;
        BuildRunLengths(aData, mWidth, mHeight,
                        [&](size_t i) { return (aNative[anIndices[i]] & 0xFFFFFF) != 0 ? 1 : 0; });
    }
    else
    {
        BuildRunLengths(aData, mWidth, mHeight,
                        [&](size_t i) { return (aNative[i] & 0xFFFFFF) != 0 ? 1 : 0; });
    }
    mRLAdditiveData = aData;
    return mRLAdditiveData;
}

void MemoryImage::PurgeBits()
{
    mPurgeWanted = true;
    if (mApp != nullptr && mApp->Is3DOn())
    {
        if (mTextureData != nullptr)
        {
            FreeArray(mBits);
            FreeArray(mPaletteIndices);
            FreeArray(mPaletteColors);
        }
        return;
    }
    if (mBits == nullptr && mPaletteIndices == nullptr)
        return;
    GetNativeAlphaData(AppDisplay());
    FreeArray(mBits);
    if (mTextureData != nullptr)
    {
        FreeArray(mPaletteIndices);
        FreeArray(mPaletteColors);
    }
}

void MemoryImage::DeleteSoftwareBuffers()
{
    if (mBits == nullptr && mPaletteIndices == nullptr)
        GetPixels();
    FreeArray(mNativeAlphaData);
    FreeArray(mRLAlphaData);
    FreeArray(mRLAdditiveData);
    FreeArray(mDrawnColumns);
}

void MemoryImage::DeleteNativeData()
{
    if (mBits == nullptr && mPaletteIndices == nullptr)
        GetPixels();
    FreeArray(mNativeAlphaData);
    FreeArray(mRLAdditiveData);
}

void MemoryImage::DeleteTextureData()
{
    if (mApp != nullptr)
        mApp->Drop3DData(this);
}

void MemoryImage::DeleteDerivedData()
{
    DeleteSoftwareBuffers();
    DeleteTextureData();
}

bool MemoryImage::Palletize()
{
    CommitBits();
    if (mPaletteIndices != nullptr && mPaletteColors != nullptr)
        return true;
    const uint32_t* aBits = GetPixels();
    if (aBits == nullptr)
        return false;
    size_t aCount = PixelCount(mWidth, mHeight);
    mPaletteIndices = new unsigned char[std::max<size_t>(aCount, 1)];
    mPaletteColors = new uint32_t[256]();
    if (QuantizeToPalette(aBits, mPaletteIndices, mWidth, mHeight, mPaletteColors))
    {
        FreeArray(mBits);
        FreeArray(mNativeAlphaData);
        FreeArray(mDrawnColumns); // the palette may round the pixels
        mPalettizeWanted = true;
        return true;
    }
    FreeArray(mPaletteIndices);
    FreeArray(mPaletteColors);
    mPalettizeWanted = false;
    return false;
}

void MemoryImage::Reinitialise()
{
    if (mPalettizeWanted)
        Palletize();
    if (mPurgeWanted)
        PurgeBits();
}

NativeDisplay* MemoryImage::AppDisplay() const
{
    return mApp != nullptr ? mApp->ScreenLayout() : nullptr;
}

const unsigned char* MemoryImage::SaturationTable() const
{
    if (mApp != nullptr)
        return mApp->SaturationTable();
    static unsigned char aTable[512];
    static bool filled = [] {
        for (int i = 0; i < 512; i++)
            aTable[i] = static_cast<unsigned char>(std::min(i, 255));
        return true;
    }();
    (void)filled;
    return aTable;
}

bool QuantizeToPalette(const uint32_t* thePixels, unsigned char* theIndices, int theWidth,
                       int theHeight, uint32_t* thePalette)
{
    size_t aCount = PixelCount(theWidth, theHeight);
    if (aCount == 0)
        return true;

    struct Entry
    {
        uint32_t mColor;
        unsigned char mIndex;
    };
    Entry aSorted[256];
    int aUsed = 1;
    aSorted[0] = {thePixels[0], 0};
    thePalette[0] = thePixels[0];
    theIndices[0] = 0;

    for (size_t i = 1; i < aCount; i++)
    {
        uint32_t aColor = thePixels[i];
        int aLow = 0;
        int aHigh = aUsed;
        while (aLow < aHigh)
        {
            int aMid = (aLow + aHigh) / 2;
            if (aSorted[aMid].mColor < aColor)
                aLow = aMid + 1;
            else
                aHigh = aMid;
        }
        if (aLow < aUsed && aSorted[aLow].mColor == aColor)
        {
            theIndices[i] = aSorted[aLow].mIndex;
            continue;
        }
        if (aUsed == 256)
            return false;
        std::memmove(&aSorted[aLow + 1], &aSorted[aLow], (aUsed - aLow) * sizeof(Entry));
        aSorted[aLow] = {aColor, static_cast<unsigned char>(aUsed)};
        thePalette[aUsed] = aColor;
        theIndices[i] = static_cast<unsigned char>(aUsed);
        aUsed++;
    }
    return true;
}

} // namespace Vesk
