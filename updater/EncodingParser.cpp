#include "updater/EncodingParser.h"

#include <cstring>

#include "win32/WinCrtFiles.h"

namespace VeskCommon
{
namespace
{
const size_t kFileBlock = 16384;
}

EncodingParser::EncodingParser()
    : mFile(nullptr), mBytePos(0), mEncoding(ENCODING_BYTES), mEncodingSet(false),
      mFirstChar(false), mBigEndian(false), mPendingLow(0)
{
}

EncodingParser::~EncodingParser()
{
    CloseFile();
}

void EncodingParser::DetectEncoding()
{
    if (mEncodingSet)
        return;
    mEncoding = ENCODING_BYTES;
    // Enough bytes for a byte-order mark, read again as part of the input.
    while (mBytes.size() - mBytePos < 3 && FillBuffer())
    {
    }
    size_t held = mBytes.size() - mBytePos;
    const uint8_t* b = reinterpret_cast<const uint8_t*>(mBytes.data() + mBytePos);
    if (held >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
        mEncoding = ENCODING_UTF16;
    else if (held >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        mEncoding = ENCODING_UTF8;
}

void EncodingParser::SetEncoding(TextEncoding encoding)
{
    if (encoding < ENCODING_BYTES || encoding > ENCODING_UTF16_BE)
        return;
    mEncoding = encoding;
    mEncodingSet = true;
}

TextEncoding EncodingParser::GetEncoding()
{
    return mEncoding;
}

bool EncodingParser::OpenFile(const std::string& path)
{
    mPutBack.clear();
    mBytes.clear();
    mBytePos = 0;
    mPendingLow = 0;
    CloseFile();
    mFile = win_fopen(path.c_str(), "rt");
    if (mFile == nullptr)
        return false;
    DetectEncoding();
    mFirstChar = true;
    return true;
}

bool EncodingParser::CloseFile()
{
    if (mFile == nullptr)
        return false;
    std::fclose(mFile);
    mFile = nullptr;
    return true;
}

bool EncodingParser::AtEnd()
{
    return mPutBack.empty() && mBytePos >= mBytes.size() &&
           (mFile == nullptr || std::feof(mFile));
}

void EncodingParser::SetBytes(const std::string& bytes)
{
    mBytes = bytes;
    mBytePos = 0;
    mPutBack.clear();
    mPendingLow = 0;
    CloseFile();
    DetectEncoding();
    // A byte string is a whole document as much as a file is: its
    // byte-order mark is skipped the same way.
    mFirstChar = true;
}

void EncodingParser::SetText(const WideString& text)
{
    mPutBack.assign(text.rbegin(), text.rend());
    mBytes.clear();
    mBytePos = 0;
    mPendingLow = 0;
    CloseFile();
}

CharResult EncodingParser::GetChar(WCHAR* out)
{
    if (out == nullptr)
        return CHAR_NO_TARGET;
    if (!mPutBack.empty())
    {
        *out = mPutBack.back();
        mPutBack.pop_back();
        return CHAR_OK;
    }
    if (mPendingLow != 0)
    {
        *out = mPendingLow;
        mPendingLow = 0;
        return CHAR_OK;
    }
    bool consumed = false;
    bool ok = false;
    switch (mEncoding)
    {
    case ENCODING_BYTES: ok = DecodeByte(out, &consumed); break;
    case ENCODING_UTF8: ok = DecodeUtf8(out, &consumed); break;
    case ENCODING_UTF16: ok = DecodeUtf16(out, &consumed); break;
    case ENCODING_UTF16_LE: ok = DecodeUtf16LE(out, &consumed); break;
    case ENCODING_UTF16_BE: ok = DecodeUtf16BE(out, &consumed); break;
    }
    if (ok)
        return CHAR_OK;
    return consumed ? CHAR_INVALID : CHAR_END;
}

bool EncodingParser::PutBack(WCHAR c)
{
    mPutBack.push_back(c);
    return true;
}

bool EncodingParser::PutBackText(const WideString& text)
{
    mPutBack.insert(mPutBack.end(), text.rbegin(), text.rend());
    return true;
}

bool EncodingParser::FillBuffer()
{
    if (mFile == nullptr)
        return false;
    if (mBytePos > 0)
    {
        mBytes.erase(0, mBytePos);
        mBytePos = 0;
    }
    char block[kFileBlock];
    size_t n = std::fread(block, 1, kFileBlock, mFile);
    mBytes.append(block, n);
    return n > 0;
}

bool EncodingParser::NextByte(uint8_t& byte)
{
    if (mBytePos >= mBytes.size() && !FillBuffer())
        return false;
    byte = uint8_t(mBytes[mBytePos++]);
    return true;
}

size_t EncodingParser::ReadBytes(void* destination, size_t itemSize, size_t itemCount)
{
    if (itemSize == 0)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t wanted = itemSize * itemCount;
    size_t copied = 0;
    while (copied < wanted)
    {
        if (mBytePos >= mBytes.size() && !FillBuffer())
            break;
        size_t take = std::min(wanted - copied, mBytes.size() - mBytePos);
        std::memcpy(out + copied, mBytes.data() + mBytePos, take);
        mBytePos += take;
        copied += take;
    }
    return copied / itemSize;
}

bool EncodingParser::DecodeByte(WCHAR* out, bool* consumed)
{
    uint8_t b;
    *consumed = false;
    if (!NextByte(b))
        return false;
    *consumed = true;
    *out = WCHAR(b);
    return true;
}

bool EncodingParser::DecodeUtf8(WCHAR* out, bool* consumed)
{
    for (;;)
    {
        uint8_t lead;
        *consumed = false;
        if (!NextByte(lead))
            return false;
        *consumed = true;
        uint32_t value;
        int extra;
        if (lead < 0x80)
        {
            value = lead;
            extra = 0;
        }
        else if ((lead & 0xE0) == 0xC0)
        {
            value = lead & 0x1F;
            extra = 1;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            value = lead & 0x0F;
            extra = 2;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            value = lead & 0x07;
            extra = 3;
        }
        else
        {
            return false; // a continuation byte or a 5- or 6-byte lead
        }
        for (int i = 0; i < extra; ++i)
        {
            uint8_t next;
            if (!NextByte(next) || (next & 0xC0) != 0x80)
                return false;
            value = (value << 6) | (next & 0x3F);
        }
        static const uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ||
            value == 0xFFFE || value == 0xFFFF)
            return false;
        bool first = mFirstChar;
        mFirstChar = false;
        if (first && value == 0xFEFF)
            continue;
        if (value >= 0x10000)
        {
            value -= 0x10000;
            *out = WCHAR(0xD800 + (value >> 10));
            mPendingLow = WCHAR(0xDC00 + (value & 0x3FF));
        }
        else
        {
            *out = WCHAR(value);
        }
        return true;
    }
}

bool EncodingParser::DecodeUtf16Order(bool bigEndian, WCHAR* out, bool* consumed)
{
    uint8_t b0, b1;
    *consumed = false;
    if (!NextByte(b0))
        return false;
    if (!NextByte(b1))
        return false; // an odd last byte ends the input
    *consumed = true;
    WCHAR unit = bigEndian ? WCHAR((b0 << 8) | b1) : WCHAR((b1 << 8) | b0);
    if (unit >= 0xD800 && unit <= 0xDBFF)
    {
        uint8_t c0, c1;
        if (!NextByte(c0) || !NextByte(c1))
            return false;
        WCHAR low = bigEndian ? WCHAR((c0 << 8) | c1) : WCHAR((c1 << 8) | c0);
        if (low < 0xDC00 || low > 0xDFFF)
            return false;
        mPendingLow = low;
    }
    *out = unit;
    return true;
}

bool EncodingParser::DecodeUtf16(WCHAR* out, bool* consumed)
{
    if (mFirstChar)
    {
        mFirstChar = false;
        if (mBytes.size() - mBytePos < 2)
            FillBuffer();
        if (mBytes.size() - mBytePos >= 2)
        {
            uint8_t b0 = uint8_t(mBytes[mBytePos]), b1 = uint8_t(mBytes[mBytePos + 1]);
            if (b0 == 0xFF && b1 == 0xFE)
            {
                mBigEndian = false;
                mBytePos += 2;
            }
            else if (b0 == 0xFE && b1 == 0xFF)
            {
                mBigEndian = true;
                mBytePos += 2;
            }
        }
    }
    return DecodeUtf16Order(mBigEndian, out, consumed);
}

bool EncodingParser::DecodeUtf16LE(WCHAR* out, bool* consumed)
{
    return DecodeUtf16Order(false, out, consumed);
}

bool EncodingParser::DecodeUtf16BE(WCHAR* out, bool* consumed)
{
    return DecodeUtf16Order(true, out, consumed);
}
} // namespace VeskCommon
