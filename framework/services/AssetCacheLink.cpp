#include "framework/services/AssetCacheLink.h"

namespace Vesk
{

namespace
{
class DisconnectedCacheLink : public AssetCacheLink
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
AssetCacheLink* gProcessLink = nullptr;
} // namespace

AssetCacheLink* AssetCacheLink::Current()
{
    static DisconnectedCacheLink theDisconnected;
    return gProcessLink != nullptr ? gProcessLink : &theDisconnected;
}

void AssetCacheLink::Use(AssetCacheLink* theLink)
{
    gProcessLink = theLink;
}

} // namespace Vesk
