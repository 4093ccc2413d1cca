// The demo file's layout and its record stream: the header with seed,
// product version and markers, and one reader of every record kind's
// payload, shared by playback, the dump tool and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vesk
{

class Buffer;

struct DemoMarker
{
    std::string mName;
    int mUpdate;
};

enum DemoFileResult
{
    DEMO_FILE_OK = 0,
    DEMO_FILE_INVALID = 1,
    DEMO_FILE_WRONG_VERSION = 2,
    DEMO_FILE_MISSING = 3,
    DEMO_FILE_TOO_LARGE = 4
};

// The stream's bit positions are ints: a larger file cannot be a demo.
const int64_t kMaxDemoFileBytes = 0x7FFFFFFF / 8;

struct DemoFileContents
{
    uint32_t mVersion = 2;
    uint32_t mSeed = 0;
    std::string mProductVersion;
    std::vector<DemoMarker> mMarkers;
    int mLength = 0;
    std::vector<uint8_t> mStream;
};

// Reads a whole file: DEMO_FILE_MISSING when it cannot be opened,
// DEMO_FILE_INVALID when it is no plain file (a pipe or a device) or cannot
// be read whole, DEMO_FILE_TOO_LARGE over kMaxDemoFileBytes.
DemoFileResult ReadDemoFileBytes(const std::string& thePath, std::vector<uint8_t>& theBytes);
// Takes a whole file's bytes; the stream keeps them (moved in, the header
// cut off), so a file is held once. With theExpectedVersion, a file of
// another product version stops at DEMO_FILE_WRONG_VERSION (its version is
// then in theContents). Nothing of a file that is refused is to be used.
DemoFileResult ParseDemoFile(std::vector<uint8_t> theBytes, DemoFileContents& theContents,
                             const std::string* theExpectedVersion);
// The bytes of a version 2 file.
std::vector<uint8_t> BuildDemoFile(const DemoFileContents& theContents);

// One record of the stream as its layout reads it.
struct DemoRecord
{
    int mDelta = 0;
    bool mShort = false;
    int mKind = 0;      // a DemoRecordKind, or a DemoShortKind when mShort
    int mX = 0;         // short move: dx; REC_MOUSE_AT: x
    int mY = 0;         // short move: dy; REC_MOUSE_AT: y
    bool mFlag = false; // pressed, active, found, stored, exists, read, written, wide
    int mCode = 0;      // button code, key, character, wheel steps, minimised or windowed byte
    int mRate = 0;      // REC_DISPLAY's refresh byte; REC_HTTP_STATUS's result byte
    uint32_t mType = 0;
    uint32_t mNumber = 0;
    std::string mText;
    std::vector<uint8_t> mBytes;
};

// Records never take fewer bits than this (a full-form header with no payload).
const int kShortestDemoRecordBits = 10;

int DemoBitsLeftIn(const Buffer& theStream);
// The next header; false (nothing read) when fewer bits than the shortest
// record remain.
bool ReadDemoHeader(Buffer& theStream, DemoRecord& theRecord);
// The payload of theRecord's kind. A size that runs past the end of the
// stream fails the record: nothing is allocated for it and the stream is
// left at its end. Kinds without a known layout have no payload.
bool ReadDemoPayload(Buffer& theStream, DemoRecord& theRecord);
// Reads theCount bytes when the stream holds them; false (and the stream at
// its end) otherwise.
bool FetchDemoBytes(Buffer& theStream, uint32_t theCount, std::vector<uint8_t>& theBytes);
// One line naming the record and its fields, for the dump tool.
std::string DescribeDemoRecord(const DemoRecord& theRecord, int theUpdate);

} // namespace Vesk
