#include "framework/sound/SoundCacheLink.h"

namespace Vesk
{
namespace
{
// Stands for the asset-cache client until the manager is given one: never
// connected, so every sound is read from its files.
class DisconnectedCacheLink : public SoundCacheLink
{
public:
    bool IsConnected() override { return false; }
    bool Get(const std::string&, const std::string&, void*&, uint32_t&) override { return false; }
    void Release(void*) override {}
    void* Prepare(const std::string&, const std::string&, uint32_t) override { return nullptr; }
    bool Commit(void*) override { return false; }
    void ReleasePrepared(void*) override {}
    void StoreText(const std::string&, const std::string&, const std::string&) override {}
};

// Zero until the asset-cache client puts its link in place (before main).
SoundCacheLink* gProcessLink = nullptr;
}

SoundCacheLink* SoundCacheLink::Default()
{
    static DisconnectedCacheLink theDisconnected;
    return gProcessLink != nullptr ? gProcessLink : &theDisconnected;
}

void SoundCacheLink::Use(SoundCacheLink* theLink)
{
    gProcessLink = theLink;
}
}
