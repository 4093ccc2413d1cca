// Inflates a patch archive's zlib body into one CircularBuffer and hands
// out its values; the inflated size is capped so a small hostile file
// cannot exhaust memory.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "updater/CircularBuffer.h"

namespace DiffArchive
{
class PatchInflater
{
public:
    explicit PatchInflater(size_t maxOutput);
    PatchInflater(const PatchInflater&) = delete;
    PatchInflater& operator=(const PatchInflater&) = delete;
    ~PatchInflater();

    size_t Feed(const uint8_t* bytes, size_t count);
    bool Flush();
    size_t ReadItems(size_t count, size_t size, void* destination);
    bool ReadU32(uint32_t& value);
    // Bytes into out, only once the ring is known to hold them all.
    bool ReadBytes(size_t count, std::vector<uint8_t>& out);
    size_t Available() const { return mRing.Available(); }
    bool Failed() const { return mFailed; }
    // The zlib stream reached its end (with its checksum checked).
    bool Ended() const { return mEnded; }

private:
    static const size_t kInputSize = 65536;
    static const size_t kOutputStep = 72089;

    z_stream mStream;
    std::vector<uint8_t> mInput;
    size_t mInputFill;
    CircularBuffer mRing;
    size_t mMaxOutput;
    size_t mProduced;
    bool mFailed;
    bool mNotStarted;
    bool mEnded;
};
} // namespace DiffArchive
