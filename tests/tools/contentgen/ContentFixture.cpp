#include "ContentFixture.h"

#include "framework/services/PakFile.h"
#include "framework/services/PakInterface.h"

namespace ContentFixture
{
std::string ProgramFolder()
{
    return std::string(QUOBBLE_BINARY_DIR) + "/bin";
}

bool OpenArchive()
{
    static const bool opened = [] {
        if (!gPakInterface.AddArchive(ProgramFolder() + "/main.pak"))
            return false;
        PublishPakInterface(&gPakInterface);
        return true;
    }();
    return opened;
}

bool InArchive(const std::string& theName)
{
    std::string key;
    return OpenArchive() && PakInterface::NormalizeName(theName, key) && gPakInterface.mEntryMap.count(key) != 0;
}

bool ReadFile(const std::string& theName, std::string& theBytes)
{
    if (!OpenArchive())
        return false;
    PakHandle* file = PakFileOpen(theName.c_str(), "rb");
    if (file == nullptr)
        return false;
    theBytes.clear();
    char chunk[65536];
    int got;
    while ((got = PakFileRead(chunk, 1, sizeof(chunk), file)) > 0)
        theBytes.append(chunk, static_cast<size_t>(got));
    PakFileClose(file);
    return true;
}

std::unique_ptr<ImageLib::Image> Picture(const std::string& theName)
{
    if (!OpenArchive())
        return nullptr;
    return std::unique_ptr<ImageLib::Image>(ImageLib::GetImage(theName));
}
} // namespace ContentFixture
