#include "updater/BufferPool.h"

#include <list>
#include <mutex>

namespace DiffArchive
{
namespace
{
const size_t kPooledCount = 256;
const size_t kPooledSize = 1024;
// Buffers above this stay out of the pool so one large archive does not
// keep its memory for the life of the process.
const size_t kLargestPooled = 1 << 20;

struct Pool
{
    std::mutex mLock;
    std::list<PoolBuffer> mBuffers;
    bool mInUse = false;
};

// Made on first use, which is the library's load hook, so it is destroyed
// only after the unload hook has emptied it.
Pool& ThePool()
{
    static Pool pool;
    return pool;
}
} // namespace

void BufferPoolStart()
{
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.mLock);
    for (size_t i = 0; i < kPooledCount; ++i)
        pool.mBuffers.emplace_back(kPooledSize, 0);
    pool.mInUse = true;
}

void BufferPoolStop()
{
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.mLock);
    pool.mInUse = false;
    pool.mBuffers.clear();
}

PoolBuffer TakePoolBuffer(size_t size)
{
    Pool& pool = ThePool();
    {
        std::lock_guard<std::mutex> hold(pool.mLock);
        for (auto it = pool.mBuffers.begin(); it != pool.mBuffers.end(); ++it)
        {
            if (it->size() >= size)
            {
                PoolBuffer buffer = std::move(*it);
                pool.mBuffers.erase(it);
                return buffer;
            }
        }
    }
    return PoolBuffer(size, 0);
}

void ReturnPoolBuffer(PoolBuffer&& buffer)
{
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> hold(pool.mLock);
    if (pool.mInUse && buffer.size() <= kLargestPooled)
        pool.mBuffers.push_back(std::move(buffer));
    else
        PoolBuffer().swap(buffer);
}
} // namespace DiffArchive
