#include "updater/CircularBuffer.h"

#include <cstring>
#include <limits>

namespace DiffArchive
{
CircularBuffer::CircularBuffer() : mStorage(TakePoolBuffer(1024)), mRead(0), mWrite(0) {}

CircularBuffer::~CircularBuffer()
{
    ReturnPoolBuffer(std::move(mStorage));
}

size_t CircularBuffer::Available() const
{
    size_t capacity = mStorage.size();
    return (mWrite + capacity - mRead) % capacity;
}

void CircularBuffer::Compact()
{
    if (mRead == 0)
        return;
    size_t held = Available();
    PoolBuffer fresh = TakePoolBuffer(mStorage.size());
    Peek(fresh.data(), held);
    ReturnPoolBuffer(std::move(mStorage));
    mStorage = std::move(fresh);
    mRead = 0;
    mWrite = held;
}

bool CircularBuffer::Write(const void* bytes, size_t count)
{
    const size_t kMax = std::numeric_limits<size_t>::max();
    size_t held = Available();
    if (count > kMax - held)
        return false;
    if (count + held >= mStorage.size())
    {
        Compact();
        size_t capacity = mStorage.size();
        if (capacity > (kMax - 1) / 2 - count)
            return false;
        mStorage.resize(2 * (capacity + count) + 1);
    }
    size_t capacity = mStorage.size();
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    size_t first = std::min(count, capacity - mWrite);
    std::memcpy(mStorage.data() + mWrite, in, first);
    std::memcpy(mStorage.data(), in + first, count - first);
    mWrite = (mWrite + count) % capacity;
    return true;
}

void CircularBuffer::Peek(void* destination, size_t count) const
{
    size_t capacity = mStorage.size();
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t first = std::min(count, capacity - mRead);
    std::memcpy(out, mStorage.data() + mRead, first);
    std::memcpy(out + first, mStorage.data(), count - first);
}

void CircularBuffer::AppendTo(std::vector<uint8_t>& out, size_t count) const
{
    size_t capacity = mStorage.size();
    size_t first = std::min(count, capacity - mRead);
    out.reserve(out.size() + count);
    out.insert(out.end(), mStorage.data() + mRead, mStorage.data() + mRead + first);
    out.insert(out.end(), mStorage.data(), mStorage.data() + (count - first));
}

void CircularBuffer::Skip(size_t count)
{
    mRead = (mRead + count) % mStorage.size();
}
} // namespace DiffArchive
