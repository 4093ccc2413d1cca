// Character source of the wide XML reader: hands out 16-bit characters from
// a wide text, or from bytes (a file or a byte string) in one of five
// encodings, with a put-back stack so a reader can return characters.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "updater/WideCommon.h"

namespace VeskCommon
{
enum TextEncoding
{
    ENCODING_BYTES = 0,
    ENCODING_UTF8 = 1,
    ENCODING_UTF16 = 2,
    ENCODING_UTF16_LE = 3,
    ENCODING_UTF16_BE = 4,
};

enum CharResult
{
    CHAR_OK = 0,
    CHAR_INVALID = 1,
    CHAR_END = 2,
    CHAR_NO_TARGET = 3,
};

class EncodingParser
{
public:
    EncodingParser();
    EncodingParser(const EncodingParser&) = delete;
    EncodingParser& operator=(const EncodingParser&) = delete;

    virtual void DetectEncoding();
    virtual ~EncodingParser();
    virtual void SetEncoding(TextEncoding encoding);
    virtual TextEncoding GetEncoding();
    virtual bool OpenFile(const std::string& path);
    virtual bool CloseFile();
    virtual bool AtEnd();
    virtual void SetBytes(const std::string& bytes);
    virtual void SetText(const WideString& text);
    virtual CharResult GetChar(WCHAR* out);
    virtual bool PutBack(WCHAR c);
    virtual bool PutBackText(const WideString& text);

    // Whole items of itemSize bytes copied from the byte input.
    size_t ReadBytes(void* destination, size_t itemSize, size_t itemCount);

protected:
    bool DecodeByte(WCHAR* out, bool* consumed);
    bool DecodeUtf8(WCHAR* out, bool* consumed);
    bool DecodeUtf16(WCHAR* out, bool* consumed);
    bool DecodeUtf16LE(WCHAR* out, bool* consumed);
    bool DecodeUtf16BE(WCHAR* out, bool* consumed);

    FILE* mFile;

private:
    bool NextByte(uint8_t& byte);
    bool FillBuffer();
    bool DecodeUtf16Order(bool bigEndian, WCHAR* out, bool* consumed);

    std::vector<WCHAR> mPutBack;
    std::string mBytes;
    size_t mBytePos;
    TextEncoding mEncoding;
    bool mEncodingSet;
    bool mFirstChar;
    bool mBigEndian;
    // A character above U+FFFF is handed out as a surrogate pair.
    WCHAR mPendingLow;
};
} // namespace VeskCommon
