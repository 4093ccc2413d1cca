#include "game/shell/UserDataFile.h"

#include <windows.h>

#include <cstdio>
#include <set>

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

namespace
{
// The files whose last save failed and was told.
std::set<std::string> gToldFailures;

std::string ShownPath(const std::string& thePath)
{
    char full[4096];
    DWORD length = GetFullPathNameA(thePath.c_str(), sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full, length) : thePath;
}
} // namespace

bool WriteUserDataFile(const std::string& thePath, const void* theData, size_t theSize, const char* theWhat)
{
    Vesk::VeskAppBase* app = Vesk::gApplication;
    if (app == nullptr)
        return false;
    // A played demo hands back its recording's outcome, and says what the
    // recording said, so both see the same message at the same update.
    if (app->WriteDataFile(thePath, theData, theSize))
    {
        gToldFailures.erase(thePath);
        return true;
    }
    if (gToldFailures.insert(thePath).second)
        app->ShowMessageBox(std::string("The ") + theWhat + " could not be saved to\n" + ShownPath(thePath) +
                                "\n\nCheck that the folder can be written to; the game tries again at the next save.",
                            "Could Not Save", MB_OK | MB_ICONERROR);
    return false;
}
