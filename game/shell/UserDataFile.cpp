#include "game/shell/UserDataFile.h"

#include <cstdio>

#include "framework/app/VeskAppBase.h"
#include "framework/services/PakFile.h"

bool ReadUserDataFile(const std::string& thePath, long theMinSize, long theMaxSize, Vesk::Buffer& theBuffer)
{
    Vesk::VeskAppBase* app = Vesk::gApplication;
    if (app == nullptr)
        return false;
    if (!app->mPlayingDemo)
    {
        PakHandle* file = PakFileOpen(thePath.c_str(), "rb");
        long size = -1;
        if (file != nullptr)
        {
            if (PakFileSeek(file, 0, SEEK_END) == 0)
                size = PakFileTell(file);
            PakFileClose(file);
        }
        if (size < theMinSize || size > theMaxSize)
        {
            app->DemoWriteFlagRecord(Vesk::REC_FILE_LOAD, false);
            return false;
        }
    }
    return app->ReadDataFile(thePath, theBuffer);
}
