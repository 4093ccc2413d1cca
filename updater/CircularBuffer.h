// The growing byte ring that receives a patch archive's whole inflated
// body before it is parsed. Storage comes from the shared buffer pool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "updater/BufferPool.h"

namespace DiffArchive
{
class CircularBuffer
{
public:
    CircularBuffer();
    CircularBuffer(const CircularBuffer&) = delete;
    CircularBuffer& operator=(const CircularBuffer&) = delete;
    virtual ~CircularBuffer();

    // False when the ring would have to grow past what a size_t holds.
    bool Write(const void* bytes, size_t count);
    // Copies count bytes from the read position (count <= Available()).
    void Peek(void* destination, size_t count) const;
    // The same, appended to out.
    void AppendTo(std::vector<uint8_t>& out, size_t count) const;
    void Skip(size_t count);
    size_t Available() const;
    void Compact();

private:
    PoolBuffer mStorage;
    size_t mRead;
    size_t mWrite;
};
} // namespace DiffArchive
