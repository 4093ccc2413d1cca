// A process-wide pool of byte buffers shared by every CircularBuffer, so
// small rings start without an allocation. Guarded by its own lock: several
// install workers take and return buffers at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace DiffArchive
{
typedef std::vector<uint8_t> PoolBuffer;

// At library load: 256 zero-filled buffers of 1024 bytes; marks the pool
// in use.
void BufferPoolStart();
// At library unload: marks the pool unused and frees every buffer in it.
void BufferPoolStop();
// The first pooled buffer of at least size bytes, else a new zero-filled one.
PoolBuffer TakePoolBuffer(size_t size);
// Back to the end of the pool while it is in use; freed otherwise.
void ReturnPoolBuffer(PoolBuffer&& buffer);
} // namespace DiffArchive
