#include "framework/app/DemoFile.h"

#include <windows.h>

#include <cstring>
#include <utility>

#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"

namespace Vesk
{

namespace
{
// A bounded little-endian reader over the file's bytes.
class ByteCursor
{
public:
    ByteCursor(const std::vector<uint8_t>& theBytes) : mBytes(theBytes) {}

    size_t Left() const { return mBytes.size() - mAt; }
    bool U32(uint32_t& theValue)
    {
        if (Left() < 4)
            return false;
        theValue = (uint32_t)mBytes[mAt] | (uint32_t)mBytes[mAt + 1] << 8 | (uint32_t)mBytes[mAt + 2] << 16 |
                   (uint32_t)mBytes[mAt + 3] << 24;
        mAt += 4;
        return true;
    }
    bool U16(uint32_t& theValue)
    {
        if (Left() < 2)
            return false;
        theValue = (uint32_t)mBytes[mAt] | (uint32_t)mBytes[mAt + 1] << 8;
        mAt += 2;
        return true;
    }
    const uint8_t* Take(size_t theCount)
    {
        const uint8_t* at = mBytes.data() + mAt;
        mAt += theCount;
        return at;
    }

private:
    const std::vector<uint8_t>& mBytes;
    size_t mAt = 0;
};

// The marker block: a count, then per marker a text and its update.
bool ParseMarkers(const uint8_t* theData, size_t theSize, std::vector<DemoMarker>& theMarkers)
{
    Buffer block;
    block.Assign(theData, (int)theSize);
    if (DemoBitsLeftIn(block) < 32)
        return false;
    uint32_t count = block.FetchInt32();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (block.IsAtEnd() || DemoBitsLeftIn(block) < 16)
            return false;
        int length = (int16_t)block.FetchInt16();
        if (length < 0)
            length = 0;
        std::vector<uint8_t> name;
        if (!FetchDemoBytes(block, (uint32_t)length, name) || DemoBitsLeftIn(block) < 32)
            return false;
        int update = (int)block.FetchInt32();
        theMarkers.push_back(DemoMarker{std::string(name.begin(), name.end()), update});
    }
    return true;
}
} // namespace

DemoFileResult ReadDemoFileBytes(const std::string& thePath, std::vector<uint8_t>& theBytes)
{
    theBytes.clear();
    HANDLE file = CreateFileA(thePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return DEMO_FILE_MISSING;
    DemoFileResult result = DEMO_FILE_INVALID;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size))
        size.QuadPart = 0;
    if (size.QuadPart > kMaxDemoFileBytes)
        result = DEMO_FILE_TOO_LARGE;
    else if (size.QuadPart > 0)
    {
        // A pipe or a device has no size, so it reads as an empty file.
        theBytes.resize((size_t)size.QuadPart);
        DWORD read = 0;
        if (ReadFile(file, theBytes.data(), (DWORD)theBytes.size(), &read, nullptr) && read == theBytes.size())
            result = DEMO_FILE_OK;
        else
            theBytes.clear();
    }
    CloseHandle(file);
    return result;
}

DemoFileResult ParseDemoFile(std::vector<uint8_t> theBytes, DemoFileContents& theContents,
                             const std::string* theExpectedVersion)
{
    theContents = DemoFileContents();
    ByteCursor in(theBytes);
    uint32_t magic = 0, length = 0;
    if (!in.U32(magic) || magic != kDemoMagic)
        return DEMO_FILE_INVALID;
    if (!in.U32(theContents.mVersion) || !in.U32(theContents.mSeed) || !in.U16(length))
        return DEMO_FILE_INVALID;
    // The product version is at most 255 bytes; a longer field is no file
    // this program wrote.
    if (length > 255 || in.Left() < length)
        return DEMO_FILE_INVALID;
    const char* version = (const char*)in.Take(length);
    theContents.mProductVersion.assign(version, strnlen(version, length));
    if (theExpectedVersion && theContents.mProductVersion != *theExpectedVersion)
        return DEMO_FILE_WRONG_VERSION;

    if (theContents.mVersion >= 2)
    {
        uint32_t blockSize = 0;
        if (!in.U32(blockSize))
            return DEMO_FILE_INVALID;
        // The block must leave room for the length field behind it.
        if ((int32_t)blockSize < 0 || blockSize >= in.Left())
            return DEMO_FILE_INVALID;
        if (!ParseMarkers(in.Take(blockSize), blockSize, theContents.mMarkers))
            return DEMO_FILE_INVALID;
    }

    uint32_t updates = 0;
    if (!in.U32(updates) || in.Left() == 0)
        return DEMO_FILE_INVALID;
    theContents.mLength = (int)updates;
    size_t header = theBytes.size() - in.Left();
    theBytes.erase(theBytes.begin(), theBytes.begin() + (ptrdiff_t)header);
    theContents.mStream = std::move(theBytes);
    return DEMO_FILE_OK;
}

std::vector<uint8_t> BuildDemoFile(const DemoFileContents& theContents)
{
    Buffer markers;
    markers.PutInt32((uint32_t)theContents.mMarkers.size());
    for (const DemoMarker& marker : theContents.mMarkers)
    {
        markers.PutText(marker.mName);
        markers.PutInt32((uint32_t)marker.mUpdate);
    }
    Buffer file;
    file.PutInt32(kDemoMagic);
    file.PutInt32(2);
    file.PutInt32(theContents.mSeed);
    uint16_t versionLength = (uint16_t)theContents.mProductVersion.size();
    file.PutInt16(versionLength);
    file.PutBytes(theContents.mProductVersion.data(), versionLength);
    file.PutInt32((uint32_t)markers.ByteLength());
    file.PutBytes(markers.DataPointer(), markers.ByteLength());
    file.PutInt32((uint32_t)theContents.mLength);
    if (!theContents.mStream.empty())
        file.PutBytes(theContents.mStream.data(), (int)theContents.mStream.size());
    return std::vector<uint8_t>(file.DataPointer(), file.DataPointer() + file.ByteLength());
}

int DemoBitsLeftIn(const Buffer& theStream)
{
    int left = theStream.mDataBitSize - theStream.mReadBitPos;
    return left > 0 ? left : 0;
}

bool ReadDemoHeader(Buffer& theStream, DemoRecord& theRecord)
{
    if (DemoBitsLeftIn(theStream) < kShortestDemoRecordBits)
        return false;
    theRecord = DemoRecord();
    theRecord.mDelta = theStream.FetchBits(4, false);
    theRecord.mShort = theStream.FetchBits(1, false) != 0;
    theRecord.mKind = theStream.FetchBits(theRecord.mShort ? 1 : 5, false);
    return true;
}

bool FetchDemoBytes(Buffer& theStream, uint32_t theCount, std::vector<uint8_t>& theBytes)
{
    theBytes.clear();
    if ((uint64_t)theCount * 8 > (uint64_t)DemoBitsLeftIn(theStream))
    {
        theStream.mReadBitPos = theStream.mDataBitSize;
        return false;
    }
    theBytes.resize(theCount);
    for (uint32_t i = 0; i < theCount; ++i)
        theBytes[i] = theStream.FetchByte();
    return true;
}

namespace
{
// Fixed-width fields must be held whole, or the record fails.
bool Need(Buffer& theStream, int theBits)
{
    if (DemoBitsLeftIn(theStream) >= theBits)
        return true;
    theStream.mReadBitPos = theStream.mDataBitSize;
    return false;
}
} // namespace

bool ReadDemoPayload(Buffer& theStream, DemoRecord& theRecord)
{
    if (theRecord.mShort)
    {
        if (theRecord.mKind == REC_SHORT_MOVE)
        {
            if (!Need(theStream, 12))
                return false;
            theRecord.mX = theStream.FetchBits(6, true);
            theRecord.mY = theStream.FetchBits(6, true);
        }
        else
        {
            if (!Need(theStream, 4))
                return false;
            theRecord.mFlag = theStream.FetchBits(1, false) != 0;
            theRecord.mCode = theStream.FetchBits(3, true);
        }
        return true;
    }
    switch (theRecord.mKind)
    {
    case REC_MOUSE_AT:
        if (!Need(theStream, 24))
            return false;
        theRecord.mX = theStream.FetchBits(12, false);
        theRecord.mY = theStream.FetchBits(12, false);
        return true;
    case REC_APP_ACTIVE:
    case REC_REG_PUT:
    case REC_FILE_CHECK:
    case REC_FILE_SAVE:
        if (!Need(theStream, 1))
            return false;
        theRecord.mFlag = theStream.FetchBits(1, false) != 0;
        return true;
    case REC_RESIZED:
        if (!Need(theStream, 8))
            return false;
        theRecord.mCode = theStream.FetchByte();
        return true;
    case REC_KEY_PRESS:
    case REC_KEY_RELEASE:
        if (!Need(theStream, 8))
            return false;
        theRecord.mCode = theStream.FetchBits(8, false);
        return true;
    case REC_CHAR:
        if (!Need(theStream, 1))
            return false;
        theRecord.mFlag = theStream.FetchBits(1, false) != 0;
        if (!Need(theStream, theRecord.mFlag ? 16 : 8))
            return false;
        theRecord.mCode = theStream.FetchBits(theRecord.mFlag ? 16 : 8, false);
        return true;
    case REC_REG_GET:
    case REC_FILE_LOAD:
    {
        if (!Need(theStream, 1))
            return false;
        theRecord.mFlag = theStream.FetchBits(1, false) != 0;
        if (!theRecord.mFlag)
            return true;
        int fields = theRecord.mKind == REC_REG_GET ? 64 : 32;
        if (!Need(theStream, fields))
            return false;
        if (theRecord.mKind == REC_REG_GET)
            theRecord.mType = theStream.FetchInt32();
        uint32_t size = theStream.FetchInt32();
        return FetchDemoBytes(theStream, size, theRecord.mBytes);
    }
    case REC_HTTP_STATUS:
    {
        if (!Need(theStream, 32 + 8 + 16))
            return false;
        theRecord.mNumber = theStream.FetchInt32();
        theRecord.mRate = theStream.FetchByte();
        int length = (int16_t)theStream.FetchInt16();
        std::vector<uint8_t> body;
        if (!FetchDemoBytes(theStream, (uint32_t)(length > 0 ? length : 0), body))
            return false;
        theRecord.mText.assign(body.begin(), body.end());
        return true;
    }
    case REC_DATA:
    {
        if (!Need(theStream, 32))
            return false;
        // Read signed: a size of 0 or less is an empty value.
        int32_t size = (int32_t)theStream.FetchInt32();
        if (size <= 0)
            return true;
        return FetchDemoBytes(theStream, (uint32_t)size, theRecord.mBytes);
    }
    case REC_WHEEL:
        if (!Need(theStream, 8))
            return false;
        theRecord.mCode = theStream.FetchBits(8, true);
        return true;
    case REC_DISPLAY:
        if (!Need(theStream, 16))
            return false;
        theRecord.mCode = theStream.FetchByte();
        theRecord.mRate = theStream.FetchByte();
        return true;
    default:
        return true;
    }
}

std::string DescribeDemoRecord(const DemoRecord& theRecord, int theUpdate)
{
    std::string line = FormatText("%8d  ", theUpdate);
    if (theRecord.mShort)
    {
        if (theRecord.mKind == REC_SHORT_MOVE)
            return line + FormatText("move %d %d", theRecord.mX, theRecord.mY);
        return line + FormatText("button %s %d", theRecord.mFlag ? "down" : "up", theRecord.mCode);
    }
    switch (theRecord.mKind)
    {
    case REC_MOUSE_AT:
        return line + FormatText("mouse-at %d %d", theRecord.mX, theRecord.mY);
    case REC_APP_ACTIVE:
        return line + FormatText("active %d", theRecord.mFlag ? 1 : 0);
    case REC_RESIZED:
        return line + FormatText("resized minimised=%d", theRecord.mCode);
    case REC_KEY_PRESS:
        return line + FormatText("key-press %d", theRecord.mCode);
    case REC_KEY_RELEASE:
        return line + FormatText("key-release %d", theRecord.mCode);
    case REC_CHAR:
        return line + FormatText("char %d%s", theRecord.mCode, theRecord.mFlag ? " wide" : "");
    case REC_CLOSE:
        return line + "close";
    case REC_MOUSE_IN:
        return line + "mouse-in";
    case REC_MOUSE_OUT:
        return line + "mouse-out";
    case REC_LOADED:
        return line + "loaded";
    case REC_REG_GET:
        if (!theRecord.mFlag)
            return line + "reg-get missing";
        return line +
               FormatText("reg-get type=%u size=%u", theRecord.mType, (unsigned)theRecord.mBytes.size());
    case REC_REG_PUT:
        return line + FormatText("reg-put %d", theRecord.mFlag ? 1 : 0);
    case REC_FILE_CHECK:
        return line + FormatText("file-check %d", theRecord.mFlag ? 1 : 0);
    case REC_FILE_LOAD:
        if (!theRecord.mFlag)
            return line + "file-load missing";
        return line + FormatText("file-load size=%u", (unsigned)theRecord.mBytes.size());
    case REC_FILE_SAVE:
        return line + FormatText("file-save %d", theRecord.mFlag ? 1 : 0);
    case REC_HTTP_STATUS:
        return line + FormatText("http transfer=%u result=%d body=%u", theRecord.mNumber, theRecord.mRate,
                                 (unsigned)theRecord.mText.size());
    case REC_DATA:
        return line + FormatText("data size=%u", (unsigned)theRecord.mBytes.size());
    case REC_WHEEL:
        return line + FormatText("wheel %d", theRecord.mCode);
    case REC_DISPLAY:
        return line + FormatText("display windowed=%d refresh=%d", theRecord.mCode, theRecord.mRate);
    case REC_NOP:
        return line + "nop";
    default:
        return line + FormatText("kind-%d", theRecord.mKind);
    }
}

} // namespace Vesk
