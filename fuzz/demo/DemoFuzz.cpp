// A demo file through LoadDemoFile, then played: the dispatcher and the
// inline readers take records until the stream ends or the replay stops.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"
#include "fuzz/ScratchFile.h"

namespace
{
void ResetDemoState(Vesk::VeskAppBase& theApp)
{
    theApp.mDemoBuffer->Reset();
    theApp.mDemoMarkers.clear();
    theApp.mPlayingDemo = true;
    theApp.mRecordingDemo = false;
    theApp.mUpdateCount = 0;
    theApp.mLastDemoUpdate = 0;
    theApp.mDemoNeedHeader = true;
    theApp.mDemoLoadingDone = false;
    theApp.mLoadingDone = false;
    theApp.mShutdown = false;
    theApp.mClosedByUser = false;
    theApp.mMinimized = false;
    theApp.mActive = true;
    theApp.mMuteCount = 0;
    theApp.mAutoMuteCount = 0;
    theApp.mDemoMouseX = 0;
    theApp.mDemoMouseY = 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    static Vesk::VeskAppBase* app = nullptr;
    if (!app)
    {
        app = new Vesk::VeskAppBase();
        app->mProductVersion = "1.0.fuzz";
        app->mRegistryKey = "Kelvex\\DemoFuzz";
    }
    ScratchFile file(theData, theSize, "demo.dmo");
    if (!file.Written())
        return 0;
    app->mDemoFileName = file.Path();

    ResetDemoState(*app);
    std::string error;
    if (app->LoadDemoFile(error))
    {
        // Bounded: every pass either applies records, reads one inline
        // record or runs one update.
        for (int pass = 0; pass < 4000 && !app->mShutdown; ++pass)
        {
            app->ApplyDueDemoRecords();
            if (pass % 7 == 3)
            {
                int value = 0;
                app->SettingReadInt("Value", value);
                std::string text;
                app->SettingReadText("Text", text);
                Vesk::Buffer data;
                app->ReadDataFile("data.bin", data);
                app->DemoExchangeString(text);
            }
            if (!app->RunUpdate() && app->mDemoNeedHeader && app->DemoBitsLeft() < 10)
                break;
        }
    }
    return 0;
}
