// The resource manifest reader over arbitrary bytes as the manifest file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/app/VeskAppBase.h"
#include "framework/services/ResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    static Vesk::VeskAppBase* app = new Vesk::VeskAppBase();
    static std::string path = "/tmp/quobble-resources-fuzz-" + std::to_string(getpid()) + ".xml";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(theData, 1, theSize, file);
    std::fclose(file);
    Vesk::ResourceManager manager(app);
    manager.mAllowAlreadyDefinedResources = theSize % 2 == 1;
    manager.LoadManifest(path);
    // Nothing can load from these paths; the group walk and the getters run.
    for (auto& group : manager.mResGroupMap)
    {
        manager.BeginGroupLoad(group.first);
        for (int i = 0; i < 64 && manager.LoadNextInGroup(); ++i)
        {
        }
    }
    std::remove(path.c_str());
    return 0;
}
