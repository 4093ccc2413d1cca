#include "framework/graphics/FontCacheLink.h"

namespace Vesk
{

namespace
{
// Stands for the asset-cache client until one is given: never connected,
// so every font is read from its descriptor.
class DisconnectedFontCacheLink : public FontCacheLink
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

DisconnectedFontCacheLink gDisconnectedLink;
FontCacheLink* gFontCacheLink = &gDisconnectedLink;
} // namespace

FontCacheLink* FontCacheLink::Current()
{
    return gFontCacheLink;
}

void FontCacheLink::Use(FontCacheLink* theLink)
{
    gFontCacheLink = theLink ? theLink : &gDisconnectedLink;
}

} // namespace Vesk
