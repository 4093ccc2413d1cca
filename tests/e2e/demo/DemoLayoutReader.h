// A reader of the demo file written here from the file's layout alone (it
// shares no code with the program): the header, the marker block and every
// record of the stream with the bits it spans, and a bit writer to make
// damaged streams from pieces of a recorded one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace layout
{
struct Record
{
    int mUpdate = 0;
    bool mShort = false;
    int mKind = 0;
    int mX = 0, mY = 0;  // moves and positions
    int64_t mSize = 0;   // data, file and registry payload sizes
    size_t mBegin = 0, mEnd = 0; // bit span in the stream
};

struct File
{
    uint32_t mSeed = 0;
    std::string mVersion;
    uint32_t mLength = 0;
    size_t mStreamAt = 0; // byte offset of the stream
    std::vector<uint8_t> mStream;
    std::vector<Record> mRecords;
    bool mCleanEnd = false; // only padding (fewer than 10 bits, all zero) after the last record
    std::string mError;
};

class BitReader
{
public:
    explicit BitReader(const std::vector<uint8_t>& theBytes) : mBytes(theBytes) {}
    size_t Left() const { return mBytes.size() * 8 - mAt; }
    size_t At() const { return mAt; }
    uint32_t Bits(int theCount)
    {
        uint32_t value = 0;
        for (int i = 0; i < theCount; ++i, ++mAt)
            value |= (uint32_t)((mBytes[mAt / 8] >> (mAt % 8)) & 1) << i;
        return value;
    }
    int Signed(int theCount)
    {
        uint32_t value = Bits(theCount);
        return value & (1u << (theCount - 1)) ? (int)value - (1 << theCount) : (int)value;
    }

private:
    const std::vector<uint8_t>& mBytes;
    size_t mAt = 0;
};

class BitWriter
{
public:
    std::vector<uint8_t> mBytes;
    size_t mAt = 0;
    void Bits(uint32_t theValue, int theCount)
    {
        for (int i = 0; i < theCount; ++i, ++mAt)
        {
            if (mAt % 8 == 0)
                mBytes.push_back(0);
            if (theValue >> i & 1)
                mBytes.back() |= (uint8_t)(1u << (mAt % 8));
        }
    }
    void Copy(const std::vector<uint8_t>& theFrom, size_t theBegin, size_t theEnd)
    {
        for (size_t bit = theBegin; bit < theEnd; ++bit)
            Bits(theFrom[bit / 8] >> (bit % 8) & 1, 1);
    }
};

inline uint32_t U32(const std::vector<uint8_t>& theBytes, size_t theAt)
{
    return (uint32_t)theBytes[theAt] | (uint32_t)theBytes[theAt + 1] << 8 | (uint32_t)theBytes[theAt + 2] << 16 |
           (uint32_t)theBytes[theAt + 3] << 24;
}

// The payload widths of each kind, from the layout's table.
inline bool ReadPayload(BitReader& theIn, Record& theRecord)
{
    auto need = [&](size_t theBits) { return theIn.Left() >= theBits; };
    if (theRecord.mShort)
    {
        if (theRecord.mKind == 0)
        {
            if (!need(12))
                return false;
            theRecord.mX = theIn.Signed(6);
            theRecord.mY = theIn.Signed(6);
            return true;
        }
        if (!need(4))
            return false;
        theIn.Bits(4);
        return true;
    }
    auto sized = [&](bool theSigned)
    {
        if (!need(32))
            return false;
        uint32_t raw = theIn.Bits(32);
        theRecord.mSize = theSigned ? (int64_t)(int32_t)raw : (int64_t)raw;
        if (theRecord.mSize <= 0)
            return true;
        if (!need((size_t)theRecord.mSize * 8))
            return false;
        for (int64_t i = 0; i < theRecord.mSize; ++i)
            theIn.Bits(8);
        return true;
    };
    switch (theRecord.mKind)
    {
    case 0:
        if (!need(24))
            return false;
        theRecord.mX = (int)theIn.Bits(12);
        theRecord.mY = (int)theIn.Bits(12);
        return true;
    case 1: case 12: case 14: case 16:
        if (!need(1))
            return false;
        theIn.Bits(1);
        return true;
    case 2: case 3: case 4: case 21:
        if (!need(8))
            return false;
        theIn.Bits(8);
        return true;
    case 5:
    {
        if (!need(1))
            return false;
        int width = theIn.Bits(1) ? 16 : 8;
        if (!need(width))
            return false;
        theIn.Bits(width);
        return true;
    }
    case 6: case 7: case 8: case 9: case 31:
        return true;
    case 11:
    case 15:
        if (!need(1))
            return false;
        if (!theIn.Bits(1))
            return true;
        if (theRecord.mKind == 11)
        {
            if (!need(32))
                return false;
            theIn.Bits(32);
        }
        return sized(false);
    case 17:
    {
        if (!need(32 + 8 + 16))
            return false;
        theIn.Bits(32);
        theIn.Bits(8);
        int length = (int16_t)theIn.Bits(16);
        for (int i = 0; i < length; ++i)
        {
            if (!need(8))
                return false;
            theIn.Bits(8);
        }
        return true;
    }
    case 18:
        return sized(true);
    case 23:
        if (!need(16))
            return false;
        theIn.Bits(16);
        return true;
    default:
        return false; // never written
    }
}

inline File Parse(const std::vector<uint8_t>& theBytes)
{
    File file;
    if (theBytes.size() < 14 || U32(theBytes, 0) != 0x42BEEF78u)
    {
        file.mError = "no demo magic";
        return file;
    }
    uint32_t version = U32(theBytes, 4);
    file.mSeed = U32(theBytes, 8);
    size_t versionLength = theBytes[12] | theBytes[13] << 8;
    size_t at = 14;
    if (at + versionLength > theBytes.size())
    {
        file.mError = "cut in the product version";
        return file;
    }
    file.mVersion.assign(theBytes.begin() + (long)at, theBytes.begin() + (long)(at + versionLength));
    at += versionLength;
    if (version >= 2)
    {
        if (at + 4 > theBytes.size())
        {
            file.mError = "cut before the marker block";
            return file;
        }
        at += 4 + U32(theBytes, at);
    }
    if (at + 4 > theBytes.size())
    {
        file.mError = "cut before the length";
        return file;
    }
    file.mLength = U32(theBytes, at);
    file.mStreamAt = at + 4;
    file.mStream.assign(theBytes.begin() + (long)file.mStreamAt, theBytes.end());

    BitReader in(file.mStream);
    int update = 0;
    while (in.Left() >= 10)
    {
        Record record;
        record.mBegin = in.At();
        update += (int)in.Bits(4);
        record.mUpdate = update;
        record.mShort = in.Bits(1) != 0;
        record.mKind = (int)in.Bits(record.mShort ? 1 : 5);
        if (!ReadPayload(in, record))
        {
            file.mError = "record cut short or of an unknown kind";
            return file;
        }
        record.mEnd = in.At();
        file.mRecords.push_back(record);
    }
    // What is left must be the zero padding of the last byte (a record
    // without payload cannot be all zero, kind 0 has one).
    file.mCleanEnd = in.Left() < 8 && (in.Left() == 0 || in.Bits((int)in.Left()) == 0);
    return file;
}
} // namespace layout
