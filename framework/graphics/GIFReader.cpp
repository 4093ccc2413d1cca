// The first image of a GIF file, with its own LZW decoder.
#include <cstring>
#include <vector>

#include "framework/graphics/ImageFileReader.h"
#include "framework/graphics/ImageLib.h"

namespace ImageLib
{

namespace
{

const int LZW_TABLE_SIZE = 4096;
const int LZW_MAX_BITS = 12;
const unsigned GIF_MAX_SIDE = 32768;
// No LZW code yields more than a table's worth of pixels and every code
// takes at least two bits: a bound on what a file's remaining bytes can
// fill, so that a short file cannot claim a huge picture.
const long long GIF_MAX_PIXELS_PER_BYTE = 4 * LZW_TABLE_SIZE;

// The bits of the image data sub-blocks, least significant bit first.
class SubBlockBits
{
public:
    explicit SubBlockBits(ImageFileReader& theFile) : mFile(theFile) {}

    // -1 once the sub-blocks have run out.
    int ReadCode(int theWidth)
    {
        while (mBitCount < theWidth)
        {
            int aByte = NextByte();
            if (aByte < 0)
                return -1;
            mBits |= static_cast<uint32_t>(aByte) << mBitCount;
            mBitCount += 8;
        }
        int aCode = static_cast<int>(mBits & ((1u << theWidth) - 1));
        mBits >>= theWidth;
        mBitCount -= theWidth;
        return aCode;
    }

private:
    int NextByte()
    {
        if (mEnded)
            return -1;
        if (mLeft == 0)
        {
            int aCount = mFile.ReadByte();
            if (aCount <= 0)
            {
                mEnded = true;
                return -1;
            }
            mLeft = aCount;
        }
        int aByte = mFile.ReadByte();
        if (aByte < 0)
        {
            mEnded = true;
            return -1;
        }
        mLeft--;
        return aByte;
    }

    ImageFileReader& mFile;
    uint32_t mBits = 0;
    int mBitCount = 0;
    int mLeft = 0;
    bool mEnded = false;
};

bool ReadColorTable(ImageFileReader& theFile, unsigned theFlags, std::vector<uint32_t>& theTable)
{
    size_t anEntries = size_t(1) << ((theFlags & 7) + 1);
    theTable.resize(anEntries);
    for (size_t i = 0; i < anEntries; i++)
    {
        unsigned char anRGB[3];
        if (!theFile.Read(anRGB, 3))
            return false;
        theTable[i] = 0xFF000000u | (uint32_t(anRGB[0]) << 16) | (uint32_t(anRGB[1]) << 8) |
                      anRGB[2];
    }
    return true;
}

// Reads sub-blocks up to the empty one; the first block's data goes to
// theFirst (up to its size). False at the end of the file.
bool ReadSubBlocks(ImageFileReader& theFile, unsigned char* theFirst, size_t theFirstSize,
                   size_t& theFirstLength)
{
    theFirstLength = 0;
    bool isFirst = true;
    for (;;)
    {
        int aCount = theFile.ReadByte();
        if (aCount < 0)
            return false;
        if (aCount == 0)
            return true;
        unsigned char aBlock[255];
        if (!theFile.Read(aBlock, static_cast<size_t>(aCount)))
            return false;
        if (isFirst && theFirst != nullptr)
        {
            theFirstLength = std::min(theFirstSize, static_cast<size_t>(aCount));
            std::memcpy(theFirst, aBlock, theFirstLength);
        }
        isFirst = false;
    }
}

class LzwDecoder
{
public:
    LzwDecoder(SubBlockBits& theBits, int theMinCodeSize)
        : mBits(theBits), mMinCodeSize(theMinCodeSize), mClear(1 << theMinCodeSize)
    {
        std::memset(mPrefix, 0, sizeof(mPrefix));
        std::memset(mSuffix, 0, sizeof(mSuffix));
        for (int i = 0; i < mClear; i++)
            mSuffix[i] = static_cast<unsigned char>(i);
        Reset();
    }

    // The next pixel index, or -1 once decoding has ended.
    int Next()
    {
        while (mStackSize == 0)
            if (mEnded || !DecodeCode())
            {
                mEnded = true;
                return -1;
            }
        return mStack[--mStackSize];
    }

private:
    void Reset()
    {
        mCodeWidth = mMinCodeSize + 1;
        mNextCode = mClear + 2;
        mPrevCode = -1;
    }

    void Push(unsigned char theByte)
    {
        if (mStackSize < static_cast<int>(sizeof(mStack)))
            mStack[mStackSize++] = theByte;
    }

    bool DecodeCode()
    {
        int aCode = mBits.ReadCode(mCodeWidth);
        if (aCode < 0 || aCode > mNextCode || aCode == mClear + 1)
            return false;
        if (aCode == mClear)
        {
            Reset();
            return true;
        }
        if (mPrevCode < 0)
        {
            // After a reset only a literal can follow: a table code here
            // would not be defined yet (and could point at itself).
            if (aCode >= mClear)
                return false;
            Push(mSuffix[aCode]);
            mFirstByte = mSuffix[aCode];
            mPrevCode = aCode;
            return true;
        }
        int anInCode = aCode;
        if (aCode == mNextCode)
        {
            Push(mFirstByte);
            aCode = mPrevCode;
        }
        // Prefixes point to lower codes; the walk is bounded all the same,
        // so that a damaged stream can never loop.
        while (aCode >= mClear)
        {
            if (mStackSize >= LZW_TABLE_SIZE)
                return false;
            Push(mSuffix[aCode]);
            aCode = mPrefix[aCode];
        }
        mFirstByte = mSuffix[aCode];
        if (mNextCode >= LZW_TABLE_SIZE)
            return false;
        Push(mFirstByte);
        mPrefix[mNextCode] = static_cast<uint16_t>(mPrevCode);
        mSuffix[mNextCode] = mFirstByte;
        mNextCode++;
        if ((mNextCode & (mNextCode - 1)) == 0 && mNextCode < LZW_TABLE_SIZE &&
            mCodeWidth < LZW_MAX_BITS)
            mCodeWidth++;
        mPrevCode = anInCode;
        return true;
    }

    SubBlockBits& mBits;
    const int mMinCodeSize;
    const int mClear;
    int mCodeWidth = 0;
    int mNextCode = 0;
    int mPrevCode = -1;
    unsigned char mFirstByte = 0;
    bool mEnded = false;
    uint16_t mPrefix[LZW_TABLE_SIZE];
    unsigned char mSuffix[LZW_TABLE_SIZE];
    unsigned char mStack[LZW_TABLE_SIZE + 1];
    int mStackSize = 0;
};

} // namespace

Image* GetGIFImage(const std::string& theFileName)
{
    ImageFileReader aFile(theFileName);
    if (!aFile.IsOpen())
        return nullptr;
    char aSignature[6];
    if (!aFile.Read(aSignature, 6) ||
        (std::memcmp(aSignature, "GIF87", 5) != 0 && std::memcmp(aSignature, "GIF89", 5) != 0))
        return nullptr;
    aFile.ReadU16(); // screen width
    aFile.ReadU16(); // screen height
    unsigned aScreenFlags = aFile.ReadU8();
    aFile.ReadU8(); // background
    aFile.ReadU8(); // aspect
    if (aFile.mFailed)
        return nullptr;
    std::vector<uint32_t> aGlobalTable;
    if ((aScreenFlags & 0x80) != 0 && !ReadColorTable(aFile, aScreenFlags, aGlobalTable))
        return nullptr;

    int aTransparent = -1;
    for (;;)
    {
        int anIntroducer = aFile.ReadByte();
        if (anIntroducer < 0 || anIntroducer == 0x3B)
            return nullptr;
        if (anIntroducer == 0x2C)
            break;
        if (anIntroducer != 0x21)
            continue;
        int aLabel = aFile.ReadByte();
        if (aLabel < 0)
            return nullptr;
        unsigned char aData[4];
        size_t aLength = 0;
        if (!ReadSubBlocks(aFile, aData, sizeof(aData), aLength))
            return nullptr;
        if (aLabel == 0xF9 && aLength >= 4 && (aData[0] & 1) != 0)
            aTransparent = aData[3];
    }

    aFile.ReadU16(); // left
    aFile.ReadU16(); // top
    unsigned aWidth = aFile.ReadU16();
    unsigned aHeight = aFile.ReadU16();
    unsigned aFlags = aFile.ReadU8();
    if (aFile.mFailed || aWidth == 0 || aHeight == 0 || aWidth >= GIF_MAX_SIDE ||
        aHeight >= GIF_MAX_SIDE)
        return nullptr;
    std::vector<uint32_t> aLocalTable;
    if ((aFlags & 0x80) != 0 && !ReadColorTable(aFile, aFlags, aLocalTable))
        return nullptr;
    const std::vector<uint32_t>& aTable = (aFlags & 0x80) != 0 ? aLocalTable : aGlobalTable;
    bool isInterlaced = (aFlags & 0x40) != 0;

    int aMinCodeSize = aFile.ReadByte();
    // A clear code past 2^11 would not leave room in the 4096-entry tables.
    if (aMinCodeSize < 0 || aMinCodeSize > 11)
        return nullptr;
    if (static_cast<long long>(aWidth) * aHeight >
        (aFile.Remaining() + 1) * GIF_MAX_PIXELS_PER_BYTE)
        return nullptr;
    Image* anImage = MakeImage(aWidth, aHeight);
    if (anImage == nullptr)
        return nullptr;
    std::memset(anImage->mBits, 0, sizeof(uint32_t) * aWidth * aHeight);

    SubBlockBits aBits(aFile);
    LzwDecoder aDecoder(aBits, aMinCodeSize);
    static const int PASS_START[4] = {0, 4, 2, 1};
    static const int PASS_STEP[4] = {8, 8, 4, 2};
    int aPass = 0;
    int aRow = 0;
    for (unsigned r = 0; r < aHeight; r++)
    {
        uint32_t* aPixels = anImage->mBits + static_cast<size_t>(aRow) * aWidth;
        for (unsigned x = 0; x < aWidth; x++)
        {
            int anIndex = aDecoder.Next();
            if (anIndex < 0)
                return anImage; // the rest stays transparent black
            if (anIndex == aTransparent)
                aPixels[x] = 0;
            else if (aTable.empty())
                aPixels[x] = 0xFF000000;
            else
                aPixels[x] = aTable[std::min<size_t>(static_cast<size_t>(anIndex),
                                                     aTable.size() - 1)];
        }
        if (!isInterlaced)
        {
            aRow++;
            continue;
        }
        aRow += PASS_STEP[aPass];
        while (aRow >= static_cast<int>(aHeight) && aPass < 3)
        {
            aPass++;
            aRow = PASS_START[aPass];
        }
    }
    return anImage;
}

} // namespace ImageLib
