#include "framework/services/Buffer.h"

#include <climits>

#include "framework/services/Common.h"

namespace Vesk
{
void Buffer::HoldWriteByte()
{
    // after Assign the write cursor may stand beyond the bytes held; the
    // byte it writes into is then made rather than written out of bounds
    size_t needed = static_cast<size_t>(mWriteBitPos / 8) + 1;
    if (mData.size() < needed)
        mData.resize(needed, 0);
}

void Buffer::PutByte(uint8_t theByte)
{
    int shift = mWriteBitPos % 8;
    if (shift == 0)
        mData.push_back(theByte);
    else
    {
        HoldWriteByte();
        mData[static_cast<size_t>(mWriteBitPos / 8)] |= static_cast<uint8_t>(theByte << shift);
        mData.push_back(static_cast<uint8_t>(theByte >> (8 - shift)));
    }
    mWriteBitPos += 8;
    if (mWriteBitPos > mDataBitSize)
        mDataBitSize = mWriteBitPos;
}

void Buffer::PutBits(uint32_t theValue, int theCount)
{
    for (int i = 0; i < theCount; ++i)
    {
        if (mWriteBitPos % 8 == 0)
            mData.push_back(0);
        else
            HoldWriteByte();
        if (theValue & (1u << (i % 32)))
            mData[static_cast<size_t>(mWriteBitPos / 8)] |= static_cast<uint8_t>(1u << (mWriteBitPos % 8));
        ++mWriteBitPos;
    }
    if (mWriteBitPos > mDataBitSize)
        mDataBitSize = mWriteBitPos;
}

void Buffer::PutBool(bool theFlag)
{
    PutByte(theFlag ? 1 : 0);
}

void Buffer::PutInt16(uint16_t theValue)
{
    PutByte(static_cast<uint8_t>(theValue));
    PutByte(static_cast<uint8_t>(theValue >> 8));
}

void Buffer::PutInt32(uint32_t theValue)
{
    for (int i = 0; i < 4; ++i)
        PutByte(static_cast<uint8_t>(theValue >> (8 * i)));
}

void Buffer::PutText(const std::string& theText)
{
    // cut, not wrapped: the length written is the length FetchText reads back
    int length = theText.size() > static_cast<size_t>(kMaxTextLength) ? kMaxTextLength
                                                                      : static_cast<int>(theText.size());
    PutInt16(static_cast<uint16_t>(length));
    PutBytes(theText.data(), length);
}

void Buffer::PutTextLine(const std::string& theText)
{
    PutBytes(theText.data(), static_cast<int>(theText.size()));
    PutByte(13);
    PutByte(10);
}

void Buffer::PutBytes(const void* theData, int theCount)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(theData);
    for (int i = 0; i < theCount; ++i)
        PutByte(bytes[i]);
}

void Buffer::Assign(const void* theData, int theCount)
{
    if (theCount < 0 || theCount > INT_MAX / 8)
    {
        mData.clear();
        mDataBitSize = 0;
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(theData);
    mData.assign(bytes, bytes + theCount);
    mDataBitSize = theCount * 8;
}

void Buffer::Reset()
{
    mData.clear();
    mDataBitSize = 0;
    mReadBitPos = 0;
    mWriteBitPos = 0;
}

uint8_t Buffer::FetchByte()
{
    // the byte at the cursor, and the one after it when the cursor is not on
    // a byte boundary, must both be held
    if (mReadBitPos < 0 || (static_cast<int64_t>(mReadBitPos) + 7) / 8 >= static_cast<int64_t>(mData.size()))
        return 0;
    size_t at = static_cast<size_t>(mReadBitPos / 8);
    int shift = mReadBitPos % 8;
    uint8_t result = shift == 0 ? mData[at]
                                : static_cast<uint8_t>((mData[at] >> shift) | (mData[at + 1] << (8 - shift)));
    mReadBitPos += 8;
    return result;
}

int Buffer::FetchBits(int theCount, bool theSignExtend)
{
    uint32_t result = 0;
    int lastBit = 0;
    int read = 0;
    for (int i = 0; i < theCount; ++i)
    {
        size_t at = static_cast<size_t>(mReadBitPos / 8);
        if (mReadBitPos < 0 || at >= mData.size())
            break;
        lastBit = (mData[at] >> (mReadBitPos % 8)) & 1;
        if (lastBit)
            result |= 1u << (i % 32);
        ++mReadBitPos;
        ++read;
    }
    if (theSignExtend && read > 0 && lastBit && theCount < 32)
        result |= ~0u << theCount;
    return static_cast<int>(result);
}

bool Buffer::FetchBool()
{
    return FetchByte() != 0;
}

uint16_t Buffer::FetchInt16()
{
    uint16_t low = FetchByte();
    uint16_t high = FetchByte();
    return static_cast<uint16_t>(low | (high << 8));
}

uint32_t Buffer::FetchInt32()
{
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i)
        result |= static_cast<uint32_t>(FetchByte()) << (8 * i);
    return result;
}

std::string Buffer::FetchText()
{
    int16_t length = static_cast<int16_t>(FetchInt16());
    std::string result;
    for (int i = 0; i < length; ++i)
        result += static_cast<char>(FetchByte());
    return result;
}

std::string Buffer::FetchTextLine()
{
    std::string result;
    for (;;)
    {
        uint8_t byte = FetchByte();
        if (byte == 0 || byte == 10)
            break;
        if (byte != 13)
            result += static_cast<char>(byte);
    }
    return result;
}

void Buffer::FetchBytes(void* theDestination, int theCount)
{
    uint8_t* bytes = static_cast<uint8_t*>(theDestination);
    for (int i = 0; i < theCount; ++i)
        bytes[i] = FetchByte();
}

void Buffer::RewindRead()
{
    mReadBitPos = 0;
}

bool Buffer::IsAtEnd() const
{
    return mReadBitPos >= mDataBitSize;
}

const uint8_t* Buffer::DataPointer() const
{
    return mData.empty() ? nullptr : mData.data();
}

int Buffer::ByteLength() const
{
    return (mDataBitSize + 7) / 8;
}

std::u16string Buffer::DecodeUtf8ToWide() const
{
    std::u16string result;
    const char* at = reinterpret_cast<const char*>(DataPointer());
    int remaining = ByteLength();
    // the bytes held bound the decoding even if the bit length says more
    if (static_cast<size_t>(remaining) > mData.size())
        remaining = static_cast<int>(mData.size());
    result.reserve(static_cast<size_t>(remaining));
    bool first = true;
    while (remaining > 0)
    {
        char16_t unit;
        int used = DecodeUtf8Sequence(at, remaining, unit);
        if (used == 0)
            break;
        remaining -= used;
        if (!(first && unit == 0xFEFF))
            result += unit;
        first = false;
    }
    return result;
}
}
