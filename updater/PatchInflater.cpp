#include "updater/PatchInflater.h"

#include <cstring>

namespace DiffArchive
{
PatchInflater::PatchInflater(size_t maxOutput)
    : mInput(kInputSize), mInputFill(0), mMaxOutput(maxOutput), mProduced(0), mFailed(false),
      mNotStarted(false), mEnded(false)
{
    std::memset(&mStream, 0, sizeof(mStream));
    if (inflateInit(&mStream) != Z_OK)
    {
        mFailed = true;
        mNotStarted = true;
    }
}

PatchInflater::~PatchInflater()
{
    if (!mNotStarted)
        inflateEnd(&mStream);
}

size_t PatchInflater::Feed(const uint8_t* bytes, size_t count)
{
    size_t taken = 0;
    while (!mFailed && taken < count)
    {
        size_t room = kInputSize - mInputFill;
        size_t take = std::min(room, count - taken);
        std::memcpy(mInput.data() + mInputFill, bytes + taken, take);
        mInputFill += take;
        taken += take;
        if (taken < count && mInputFill >= kInputSize - 1)
            Flush();
    }
    return taken;
}

bool PatchInflater::Flush()
{
    if (mFailed || mInputFill == 0)
        return false;
    if (mEnded)
    {
        mInputFill = 0; // bytes after the end of the stream are ignored
        return true;
    }
    std::vector<uint8_t> output(kOutputStep);
    mStream.next_in = mInput.data();
    mStream.avail_in = uInt(mInputFill);
    bool result = false;
    for (;;)
    {
        mStream.next_out = output.data();
        mStream.avail_out = uInt(kOutputStep);
        int status = inflate(&mStream, Z_NO_FLUSH);
        size_t produced = kOutputStep - mStream.avail_out;
        if (status != Z_OK && status != Z_STREAM_END)
        {
            mFailed = true;
            break;
        }
        if (produced > mMaxOutput - mProduced || !mRing.Write(output.data(), produced))
        {
            mFailed = true;
            break;
        }
        mProduced += produced;
        if (status == Z_STREAM_END)
        {
            mEnded = true;
            result = true;
            break;
        }
        if (mStream.avail_out != 0)
            break;
    }
    mInputFill = 0;
    return result;
}

size_t PatchInflater::ReadItems(size_t count, size_t size, void* destination)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t items = 0;
    while (items < count && mRing.Available() >= size)
    {
        mRing.Peek(out + items * size, size);
        mRing.Skip(size);
        ++items;
    }
    return items;
}

bool PatchInflater::ReadU32(uint32_t& value)
{
    uint8_t bytes[4];
    if (ReadItems(1, 4, bytes) != 1)
        return false;
    value = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
            (uint32_t(bytes[3]) << 24);
    return true;
}

bool PatchInflater::ReadBytes(size_t count, std::vector<uint8_t>& out)
{
    if (mRing.Available() < count)
        return false;
    out.clear();
    mRing.AppendTo(out, count);
    mRing.Skip(count);
    return true;
}
} // namespace DiffArchive
