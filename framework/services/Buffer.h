// The framework's byte carrier: a growable byte array with independent
// bit-granular write and read cursors. Values are packed back to back, least
// significant bit first, so a stream mixes bits, bit fields, bytes, 16- and
// 32-bit integers (low byte first) and length-prefixed texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vesk
{
class Buffer
{
public:
    // The longest text PutText writes whole: its 16-bit length is read back
    // as signed, so longer texts are cut to this many bytes.
    static constexpr int kMaxTextLength = 32767;

    Buffer() = default;
    virtual ~Buffer() = default;

    void PutByte(uint8_t theByte);
    void PutBits(uint32_t theValue, int theCount);
    void PutBool(bool theFlag);
    void PutInt16(uint16_t theValue);
    void PutInt32(uint32_t theValue);
    void PutText(const std::string& theText);
    void PutTextLine(const std::string& theText);
    void PutBytes(const void* theData, int theCount);
    // A count too large for the bit length (over 256 MB) empties the buffer.
    void Assign(const void* theData, int theCount);
    void Reset();

    uint8_t FetchByte();
    int FetchBits(int theCount, bool theSignExtend);
    bool FetchBool();
    uint16_t FetchInt16();
    uint32_t FetchInt32();
    std::string FetchText();
    std::string FetchTextLine();
    void FetchBytes(void* theDestination, int theCount);
    void RewindRead();
    bool IsAtEnd() const;

    const uint8_t* DataPointer() const;
    int ByteLength() const;
    std::u16string DecodeUtf8ToWide() const;

private:
    void HoldWriteByte();

public:
    std::vector<uint8_t> mData;
    int mDataBitSize = 0;
    int mReadBitPos = 0;
    int mWriteBitPos = 0;
};
}
