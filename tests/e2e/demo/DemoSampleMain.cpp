// The sample program with a state log: after every update one line with the
// update number and a hash of the widget's and the application's state (and
// a draw of the framework's random generator), written to the file named by
// DEMO_STATE_LOG.
#include <cstdio>
#include <cstdlib>

#include "SampleApp.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/services/Common.h"

namespace
{
class LoggingSampleApp : public SampleApp
{
public:
    FILE* mLog = nullptr;

    LoggingSampleApp()
    {
        if (const char* path = std::getenv("DEMO_STATE_LOG"))
            mLog = std::fopen(path, "w");
    }
    ~LoggingSampleApp() override
    {
        if (mLog)
            std::fclose(mLog);
    }

    void TickUpdate() override
    {
        SampleApp::TickUpdate();
        if (!mLog || !mWidget)
            return;
        uint64_t hash = 1469598103934665603ull;
        auto mix = [&hash](int64_t theValue)
        {
            hash ^= (uint64_t)theValue;
            hash *= 1099511628211ull;
        };
        for (int64_t value : {(int64_t)mUpdateCount, (int64_t)mWidget->mUpdates, (int64_t)mWidget->mClicks,
                              (int64_t)mWidget->mKeys, (int64_t)mWidgetManager->mLastMouseX,
                              (int64_t)mWidgetManager->mLastMouseY, (int64_t)mMouseInWindow, (int64_t)mActive,
                              (int64_t)mHasFocus, (int64_t)(bool)mLoadingDone, (int64_t)Vesk::RandomValue()})
            mix(value);
        for (bool down : mWidgetManager->mKeyDown)
            mix(down);
        std::fprintf(mLog, "%d %016llx clicks=%d keys=%d\n", (int)mUpdateCount, (unsigned long long)hash,
                     mWidget->mClicks, mWidget->mKeys);
    }
};
} // namespace

int main()
{
    std::string report;
    {
        LoggingSampleApp app;
        app.Init();
        app.Start();
        report = app.Report();
    }
    std::printf("%s\n", report.c_str());
    return 0;
}
