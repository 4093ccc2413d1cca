// The "DDImage:" record of the shared-memory asset cache: a picture's size,
// flags, pixels or palette form, frame grid and mode flags, little-endian
// and unpadded, and the file patterns stored beside it.
#include "framework/display/DDImage.h"

#include <cstring>
#include <new>

#include "framework/display/ImageCacheAccess.h"

namespace Vesk
{
ImageCacheAccess* gImageCacheAccess = nullptr;

namespace
{
const uint32_t kPaletteForm = 1u;
const uint32_t kHasAnimation = 2u;
// bits 2..15 are never written
const uint32_t kUnusedFlagBits = 0x0000FFFCu;
const size_t kHeaderSize = 12;
const size_t kTrailerSize = 15;
const size_t kPaletteBytes = 1024;

void PutU32(unsigned char*& theCursor, uint32_t theValue)
{
    for (int i = 0; i < 4; ++i)
        *theCursor++ = static_cast<unsigned char>(theValue >> (8 * i));
}

uint32_t GetU32(const unsigned char*& theCursor)
{
    uint32_t aValue = 0;
    for (int i = 0; i < 4; ++i)
        aValue |= static_cast<uint32_t>(*theCursor++) << (8 * i);
    return aValue;
}

// The record size for the picture, 0 when the size does not fit.
uint64_t RecordSize(int64_t theWidth, int64_t theHeight, bool paletteForm)
{
    uint64_t aPixels = static_cast<uint64_t>(theWidth) * static_cast<uint64_t>(theHeight);
    return kHeaderSize + (paletteForm ? kPaletteBytes + aPixels : aPixels * 4) + kTrailerSize;
}

std::string Tag(const std::string& theName)
{
    return "DDImage:" + theName;
}
}

std::string DDImage::CachePatterns(const std::string& thePath)
{
    if (thePath.find('.') != std::string::npos)
        return thePath;
    size_t aCut = thePath.find_last_of("\\/");
    std::string aFolder = aCut == std::string::npos ? std::string() : thePath.substr(0, aCut + 1);
    std::string aName = aCut == std::string::npos ? thePath : thePath.substr(aCut + 1);
    return thePath + ".*\n" + thePath + "_.*\n" + aFolder + "_" + aName + ".*";
}

void DDImage::StoreInCache(const std::string& thePath, const std::string& theName)
{
    if (gImageCacheAccess == nullptr || !gImageCacheAccess->IsConnected() || mWidth <= 0 || mHeight <= 0)
        return;
    bool aPaletteForm = mPaletteColors != nullptr && mPaletteIndices != nullptr;
    const uint32_t* aPixels = nullptr;
    if (!aPaletteForm)
    {
        aPixels = GetPixels();
        if (aPixels == nullptr)
            return;
    }
    uint64_t aSize = RecordSize(mWidth, mHeight, aPaletteForm);
    std::string aTag = Tag(theName);
    unsigned char* anArea = gImageCacheAccess->Prepare(thePath, aTag, static_cast<size_t>(aSize));
    if (anArea == nullptr)
        return;
    unsigned char* aCursor = anArea;
    PutU32(aCursor, static_cast<uint32_t>(mWidth));
    PutU32(aCursor, static_cast<uint32_t>(mHeight));
    unsigned char* aFlagsPlace = aCursor;
    uint32_t aFlags = (static_cast<uint32_t>(mTextureFlags) << 16) | (aPaletteForm ? kPaletteForm : 0);
    PutU32(aCursor, aFlags);
    size_t aCount = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
    if (aPaletteForm)
    {
        for (int i = 0; i < 256; ++i)
            PutU32(aCursor, mPaletteColors[i]);
        std::memcpy(aCursor, mPaletteIndices, aCount);
        aCursor += aCount;
    }
    else
    {
        for (size_t i = 0; i < aCount; ++i)
            PutU32(aCursor, aPixels[i]);
    }
    PutU32(aCursor, static_cast<uint32_t>(mNumCols));
    PutU32(aCursor, static_cast<uint32_t>(mNumRows));
    if (mAnimation != nullptr)
    {
        aFlags |= kHasAnimation;
        PutU32(aFlagsPlace, aFlags);
    }
    *aCursor++ = mForcedMode;
    *aCursor++ = mHasTrans;
    *aCursor++ = mHasAlpha;
    *aCursor++ = mIsVolatile;
    *aCursor++ = mPurgeWanted;
    *aCursor++ = mPalettizeWanted;
    *aCursor++ = mNeedsCommit;
    gImageCacheAccess->Commit(anArea);
    gImageCacheAccess->ReleasePrepared(anArea);
    gImageCacheAccess->StoreText(CachePatterns(thePath), thePath, aTag);
}

DDImage* DDImage::LoadFromCache(const std::string& thePath, const std::string& theName)
{
    if (gImageCacheAccess == nullptr)
        return nullptr;
    const unsigned char* aView = nullptr;
    size_t aSize = 0;
    if (!gImageCacheAccess->Get(thePath, Tag(theName), aView, aSize))
        return nullptr;
    // Another process wrote the record: every size is checked against what
    // it holds before anything is allocated, and a bad record is no picture.
    const unsigned char* aCursor = aView;
    bool aGood = aView != nullptr && aSize >= kHeaderSize + kTrailerSize;
    int32_t aWidth = 0;
    int32_t aHeight = 0;
    uint32_t aFlags = 0;
    if (aGood)
    {
        aWidth = static_cast<int32_t>(GetU32(aCursor));
        aHeight = static_cast<int32_t>(GetU32(aCursor));
        aFlags = GetU32(aCursor);
        aGood = aWidth > 0 && aHeight > 0 && (aFlags & kUnusedFlagBits) == 0 &&
                RecordSize(aWidth, aHeight, (aFlags & kPaletteForm) != 0) == aSize;
    }
    size_t aCount = aGood ? static_cast<size_t>(aWidth) * static_cast<size_t>(aHeight) : 0;
    int32_t aColumns = 0;
    int32_t aRows = 0;
    if (aGood)
    {
        const unsigned char* aGrid = aView + aSize - kTrailerSize;
        aColumns = static_cast<int32_t>(GetU32(aGrid));
        aRows = static_cast<int32_t>(GetU32(aGrid));
        aGood = aColumns > 0 && aRows > 0;
    }
    DDImage* anImage = nullptr;
    if (aGood)
    {
        anImage = new DDImage();
        anImage->mWidth = aWidth;
        anImage->mHeight = aHeight;
        anImage->mTextureFlags = static_cast<int>(aFlags >> 16);
        if (aFlags & kPaletteForm)
        {
            anImage->mPaletteColors = new (std::nothrow) uint32_t[256];
            anImage->mPaletteIndices = new (std::nothrow) unsigned char[aCount];
            if (anImage->mPaletteColors != nullptr && anImage->mPaletteIndices != nullptr)
            {
                for (int i = 0; i < 256; ++i)
                    anImage->mPaletteColors[i] = GetU32(aCursor);
                std::memcpy(anImage->mPaletteIndices, aCursor, aCount);
                aCursor += aCount;
            }
            else
                aGood = false;
        }
        else
        {
            anImage->mBits = new (std::nothrow) uint32_t[aCount + 1];
            if (anImage->mBits != nullptr)
            {
                for (size_t i = 0; i < aCount; ++i)
                    anImage->mBits[i] = GetU32(aCursor);
                anImage->mBits[aCount] = BITS_GUARD_VALUE;
            }
            else
                aGood = false;
        }
    }
    if (aGood)
    {
        anImage->mNumCols = static_cast<int>(GetU32(aCursor));
        anImage->mNumRows = static_cast<int>(GetU32(aCursor));
        anImage->mForcedMode = *aCursor++ != 0;
        anImage->mHasTrans = *aCursor++ != 0;
        anImage->mHasAlpha = *aCursor++ != 0;
        anImage->mIsVolatile = *aCursor++ != 0;
        anImage->mPurgeWanted = *aCursor++ != 0;
        anImage->mPalettizeWanted = *aCursor++ != 0;
        anImage->mNeedsCommit = *aCursor++ != 0;
    }
    gImageCacheAccess->Release(aView);
    if (!aGood)
    {
        delete anImage;
        return nullptr;
    }
    return anImage;
}
}
