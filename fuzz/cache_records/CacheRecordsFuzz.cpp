// Asset-cache records as another process could leave them: the first byte
// picks the reader (an image font, a sound, a picture), the rest is the
// record the cache hands over for any key asked.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/VeskAppBase.h"
#include "framework/display/DDImage.h"
#include "framework/display/ImageCacheAccess.h"
#include "framework/graphics/ImageFont.h"
#include "framework/services/AssetCacheLink.h"
#include "framework/sound/DSoundManager.h"
#include "platform/directx/mixer/AudioMixer.h"

namespace
{
std::vector<unsigned char> gRecord;

// Every cache interface answers with the one record; nothing is stored.
class OneRecordCache : public Vesk::AssetCacheLink, public Vesk::ImageCacheAccess
{
public:
    bool IsConnected() override { return true; }
    bool Get(const std::string&, const std::string&, void*& theData, uint32_t& theSize) override
    {
        theData = gRecord.data();
        theSize = static_cast<uint32_t>(gRecord.size());
        return true;
    }
    bool Get(const std::string&, const std::string&, const unsigned char*& theView, size_t& theSize) override
    {
        theView = gRecord.data();
        theSize = gRecord.size();
        return true;
    }
    void Release(void*) override {}
    void Release(const unsigned char*) override {}
    void* Prepare(const std::string&, const std::string&, uint32_t) override { return nullptr; }
    unsigned char* Prepare(const std::string&, const std::string&, size_t) override { return nullptr; }
    bool Commit(void*) override { return false; }
    bool Commit(unsigned char*) override { return false; }
    void ReleasePrepared(void*) override {}
    void ReleasePrepared(unsigned char*) override {}
    void StoreText(const std::string&, const std::string&, const std::string&) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    static OneRecordCache* cache = [] {
        new Vesk::VeskAppBase(); // the application fonts and pictures register with
        auto* made = new OneRecordCache();
        Vesk::AssetCacheLink::Use(made);
        Vesk::gImageCacheAccess = made;
        AudioHost::SetManualOutput(true);
        return made;
    }();
    static Vesk::DSoundManager* sounds = [] {
        auto* manager = new Vesk::DSoundManager(reinterpret_cast<HWND>(static_cast<uintptr_t>(1)), false);
        manager->SetCacheLink(cache);
        return manager;
    }();
    if (theSize == 0)
        return 0;
    gRecord.assign(theData + 1, theData + theSize);
    switch (theData[0] % 3)
    {
    case 0:
    {
        std::unique_ptr<Vesk::ImageFont> font(Vesk::ImageFont::ReadFromCache("font.txt", "ResMan"));
        if (font)
        {
            font->TextWidth("AVa b");
            font->SetPointSize(12);
            font->TextWidth("AVa b");
        }
        break;
    }
    case 1:
        if (sounds->LoadSoundFromCache(3, "sounds\\beep"))
            sounds->UnloadSound(3);
        break;
    default:
    {
        std::unique_ptr<Vesk::DDImage> picture(Vesk::DDImage::LoadFromCache("/images/bug", "ResMan"));
        if (picture)
            picture->GetPixels();
        break;
    }
    }
    return 0;
}
