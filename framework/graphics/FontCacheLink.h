// The image font's way into the shared-memory asset cache: the client calls
// the font record needs, behind an interface so that fonts can be made and
// tested without a cache server. The default link is never connected.
#pragma once

#include <cstdint>
#include <string>

namespace Vesk
{

class FontCacheLink
{
public:
    virtual ~FontCacheLink() {}

    virtual bool IsConnected() = 0;
    // On true, theData is a view of the entry that Release gives back.
    virtual bool Get(const std::string& theGroup, const std::string& theKey, void*& theData, uint32_t& theSize) = 0;
    virtual void Release(void* theData) = 0;
    // A payload area to fill, then Commit, then ReleasePrepared; null on failure.
    virtual void* Prepare(const std::string& theGroup, const std::string& theKey, uint32_t theSize) = 0;
    virtual bool Commit(void* thePayload) = 0;
    virtual void ReleasePrepared(void* thePayload) = 0;
    virtual void StoreText(const std::string& theText, const std::string& theKey, const std::string& theGroup) = 0;

    // The link fonts use; tests put their own in place.
    static FontCacheLink* Current();
    static void Use(FontCacheLink* theLink);
};

} // namespace Vesk
