// The resource manifest reader over arbitrary bytes as the manifest file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/app/ResourceManager.h"
#include "framework/app/VeskAppBase.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    static Vesk::VeskAppBase* app = new Vesk::VeskAppBase();
    ScratchFile file(theData, theSize, "resources.xml");
    if (!file.Written())
        return 0;
    Vesk::ResourceManager manager(app);
    manager.mAllowAlreadyDefinedResources = theSize % 2 == 1;
    manager.LoadManifest(file.Path());
    // Nothing can load from these paths; the group walk and the getters run.
    for (auto& group : manager.mResGroupMap)
    {
        manager.BeginGroupLoad(group.first);
        for (int i = 0; i < 64 && manager.LoadNextInGroup(); ++i)
        {
        }
    }
    return 0;
}
