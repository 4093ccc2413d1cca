// The sound manager's way into the shared-memory asset cache: the client's
// calls the manager makes, behind an interface so that the manager can be
// made and tested without a cache server.
#pragma once

#include <cstdint>
#include <string>

namespace Vesk
{
class SoundCacheLink
{
public:
    virtual ~SoundCacheLink() {}

    virtual bool IsConnected() = 0;
    // On true, theData is a view of the entry that Release gives back.
    virtual bool Get(const std::string& theGroup, const std::string& theKey, void*& theData, uint32_t& theSize) = 0;
    virtual void Release(void* theData) = 0;
    // A payload area to fill, then Commit, then ReleasePrepared; null on failure.
    virtual void* Prepare(const std::string& theGroup, const std::string& theKey, uint32_t theSize) = 0;
    virtual bool Commit(void* thePayload) = 0;
    virtual void ReleasePrepared(void* thePayload) = 0;
    virtual void StoreText(const std::string& theText, const std::string& theKey, const std::string& theGroup) = 0;

    // The process's link to the asset-cache client: the one the client put
    // in place, else a link that is never connected.
    static SoundCacheLink* Default();
    static void Use(SoundCacheLink* theLink);
};
}
