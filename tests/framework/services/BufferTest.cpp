#include <gtest/gtest.h>

#include <vector>

#include "framework/services/Buffer.h"

using Vesk::Buffer;

namespace
{
std::vector<uint8_t> Bytes(const Buffer& theBuffer)
{
    return theBuffer.mData;
}

Buffer Holding(const std::vector<uint8_t>& theBytes)
{
    Buffer buffer;
    buffer.Assign(theBytes.data(), static_cast<int>(theBytes.size()));
    return buffer;
}
}

TEST(Buffer, BitLayouts)
{
    Buffer mixed;
    mixed.PutBits(1, 1);
    mixed.PutByte(0xAB);
    EXPECT_EQ(Bytes(mixed), (std::vector<uint8_t>{0x57, 0x01}));
    EXPECT_EQ(mixed.mDataBitSize, 9);
    EXPECT_EQ(mixed.FetchBits(1, false), 1);
    EXPECT_EQ(mixed.FetchByte(), 0xAB);

    Buffer three;
    three.PutBits(5, 3);
    EXPECT_EQ(Bytes(three), std::vector<uint8_t>{0x05});
    EXPECT_EQ(three.mDataBitSize, 3);
    EXPECT_EQ(three.ByteLength(), 1);

    Buffer words;
    words.PutBits(0, 4);
    words.PutInt16(0x1234);
    words.PutInt32(0xA1B2C3D4);
    words.PutBool(true);
    words.PutBits(0xFFFFFFFF, 0); // nothing
    words.PutBits(3, 34);         // bit i of the value is taken modulo 32
    EXPECT_EQ(words.FetchBits(4, false), 0);
    EXPECT_EQ(words.FetchInt16(), 0x1234);
    EXPECT_EQ(words.FetchInt32(), 0xA1B2C3D4u);
    EXPECT_TRUE(words.FetchBool());
    EXPECT_EQ(words.FetchBits(32, false), 3);
    EXPECT_EQ(words.FetchBits(2, false), 3);
    EXPECT_TRUE(words.IsAtEnd());
}

TEST(Buffer, SignExtension)
{
    struct Case
    {
        uint32_t mBits;
        int mCount;
        bool mSign;
        int mResult;
    } cases[] = {
        {0b101, 3, true, -3}, {0b001, 3, true, 1}, {0b101, 3, false, 5}, {0x80000000u, 32, true, INT32_MIN},
        {1, 1, true, -1},
    };
    for (const Case& c : cases)
    {
        Buffer buffer;
        buffer.PutBits(c.mBits, c.mCount);
        EXPECT_EQ(buffer.FetchBits(c.mCount, c.mSign), c.mResult) << c.mBits;
    }
}

TEST(Buffer, ReadsPastTheEnd)
{
    Buffer two = Holding({0x34, 0x12});
    EXPECT_EQ(two.FetchInt32(), 0x1234u);
    EXPECT_EQ(two.mReadBitPos, 16); // the missing bytes did not advance
    EXPECT_EQ(two.FetchByte(), 0);
    EXPECT_EQ(two.FetchBits(8, true), 0);
    EXPECT_EQ(two.FetchText(), "");
    EXPECT_EQ(two.FetchTextLine(), "");

    // a byte split across the end is not read, the bits before it are
    Buffer odd;
    odd.PutBits(0x1FF, 9);
    odd.FetchBits(1, false);
    EXPECT_EQ(odd.FetchByte(), 0xFF);
    EXPECT_EQ(odd.FetchByte(), 0);
    odd.RewindRead();
    odd.FetchBits(4, false);
    EXPECT_EQ(odd.FetchByte(), 0x1F);
    EXPECT_EQ(odd.mReadBitPos, 12);
    // the unwritten high bits of the last byte read as 0; the read stops at
    // the last byte held
    EXPECT_EQ(odd.FetchBits(10, true), 0);
    EXPECT_EQ(odd.mReadBitPos, 16);

    Buffer empty;
    EXPECT_EQ(empty.DataPointer(), nullptr);
    EXPECT_EQ(empty.FetchByte(), 0);
    EXPECT_TRUE(empty.IsAtEnd());
}

TEST(Buffer, Texts)
{
    Buffer buffer;
    buffer.PutText("");
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0, 0}));
    buffer.PutText("hello");
    buffer.PutTextLine("line");
    EXPECT_EQ(buffer.FetchText(), "");
    EXPECT_EQ(buffer.FetchText(), "hello");
    EXPECT_EQ(buffer.FetchTextLine(), "line");
    EXPECT_TRUE(buffer.IsAtEnd());

    Buffer line = Holding({'a', 13, 10, 'b'});
    EXPECT_EQ(line.FetchTextLine(), "a");
    EXPECT_EQ(line.FetchByte(), 'b');
    Buffer carriage = Holding({'x', 13, 'y', 0, 'z'});
    EXPECT_EQ(carriage.FetchTextLine(), "xy");
    EXPECT_EQ(carriage.FetchTextLine(), "z");

    // a stored length with its top bit set reads as an empty text
    Buffer negative = Holding({0x00, 0x80, 'a'});
    EXPECT_EQ(negative.FetchText(), "");
    EXPECT_EQ(negative.FetchByte(), 'a');
}

TEST(Buffer, LongTextIsCutTheSameWayItReadsBack)
{
    for (size_t length : {32767u, 32768u, 65537u, 100000u})
    {
        Buffer buffer;
        std::string text(length, 'q');
        text[0] = 'A';
        buffer.PutText(text);
        buffer.PutByte(0x5A);
        std::string back = buffer.FetchText();
        EXPECT_EQ(back, text.substr(0, 32767)) << length;
        EXPECT_EQ(buffer.FetchByte(), 0x5A) << length; // the stream stays in step
    }
}

TEST(Buffer, AssignKeepsCursorsAndResetClears)
{
    Buffer buffer;
    buffer.PutInt32(1);
    buffer.PutByte(2);
    buffer.FetchInt32();
    buffer.FetchByte();
    EXPECT_EQ(buffer.mReadBitPos, 40);
    const uint8_t four[] = {1, 2, 3, 4};
    buffer.Assign(four, 4);
    EXPECT_EQ(buffer.mDataBitSize, 32);
    EXPECT_TRUE(buffer.IsAtEnd());
    buffer.RewindRead();
    EXPECT_FALSE(buffer.IsAtEnd());
    uint8_t out[4];
    buffer.FetchBytes(out, 4);
    EXPECT_EQ(out[3], 4);
    // the write cursor stood at bit 40, beyond the new bytes: a write there
    // makes the byte it needs
    buffer.PutBits(1, 1);
    EXPECT_EQ(buffer.mWriteBitPos, 41);
    buffer.Reset();
    EXPECT_EQ(buffer.ByteLength(), 0);
    EXPECT_EQ(buffer.mReadBitPos, 0);
    EXPECT_EQ(buffer.mWriteBitPos, 0);
    EXPECT_EQ(buffer.DataPointer(), nullptr);
}

TEST(Buffer, DecodeUtf8ToWide)
{
    struct Case
    {
        std::string mBytes;
        std::u16string mText;
    } cases[] = {
        {"\xEF\xBB\xBF" "A", u"A"},
        {"A\xEF\xBB\xBF", u"A\uFEFF"},
        {"caf\xC3\xA9", u"caf\u00e9"},
        {"ok\xC3", u"ok"},
        {"a\x80z", u"a"},
        {"", u""},
    };
    for (const Case& c : cases)
    {
        Buffer buffer;
        buffer.Assign(c.mBytes.data(), static_cast<int>(c.mBytes.size()));
        EXPECT_EQ(buffer.DecodeUtf8ToWide(), c.mText) << testing::PrintToString(c.mBytes);
    }
}
