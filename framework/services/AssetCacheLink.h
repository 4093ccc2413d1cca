// The way into the shared-memory asset cache for the framework's readers
// (sounds, image fonts): the client's calls they make, behind an interface
// so that they can be made and tested without a cache server.
#pragma once

#include <cstdint>
#include <string>

namespace Vesk
{

class AssetCacheLink
{
public:
    virtual ~AssetCacheLink() {}

    virtual bool IsConnected() = 0;
    // On true, theData is a view of the entry that Release gives back.
    virtual bool Get(const std::string& theGroup, const std::string& theKey, void*& theData, uint32_t& theSize) = 0;
    virtual void Release(void* theData) = 0;
    // A payload area to fill, then Commit, then ReleasePrepared; null on failure.
    virtual void* Prepare(const std::string& theGroup, const std::string& theKey, uint32_t theSize) = 0;
    virtual bool Commit(void* thePayload) = 0;
    virtual void ReleasePrepared(void* thePayload) = 0;
    virtual void StoreText(const std::string& theText, const std::string& theKey, const std::string& theGroup) = 0;

    // The process's link: the one the asset-cache client (or a test) put in
    // place, else a link that is never connected, so everything is read
    // from its files.
    static AssetCacheLink* Current();
    // Null puts the never-connected link back.
    static void Use(AssetCacheLink* theLink);
};

} // namespace Vesk
