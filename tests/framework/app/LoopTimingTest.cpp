// The fixed-rate timing step on the virtual clock: what a stall turns into,
// the multiplier, the bound on updates without a draw, and minimising.
#include "AppFixture.h"

#include <thread>

#include "framework/widgets/WidgetManager.h"

namespace
{
class TimedApp : public TestBaseApp
{
public:
    std::string mTrace;
    void TickUpdate() override
    {
        mTrace += 'U';
        TestBaseApp::TickUpdate();
    }
    bool DrawFrame() override
    {
        mTrace += 'D';
        mUpdatedSinceDraw = false;
        return true;
    }
    // Runs pump steps until the trace has theLength entries or the steps run out.
    void Run(size_t theLength, int theMaxSteps = 2000)
    {
        for (int i = 0; i < theMaxSteps && mTrace.size() < theLength; ++i)
        {
            bool updated;
            PumpStep(updated);
        }
    }
};

class CountingWidget : public Vesk::Widget
{
public:
    int mUpdates = 0;
    void Update() override { ++mUpdates; }
};

class LoopTiming : public AppEnvironment
{
protected:
    void SetUp() override
    {
        AppEnvironment::SetUp();
        Win32Host::SetVirtualClock(true);
    }
    // Starts the clock, as Start does, then stalls.
    void Stall(TimedApp& theApp, DWORD theMilliseconds, bool loadingDone)
    {
        theApp.mLoadingDone = loadingDone;
        theApp.mLastTimeCheck = timeGetTime();
        theApp.mPumpState = Vesk::PUMP_MESSAGES;
        Sleep(theMilliseconds);
    }
};
} // namespace

TEST_F(LoopTiming, StallsBecomeUpdatesThenADraw)
{
    struct Case
    {
        DWORD mStall;
        double mMultiplier;
        bool mLoadingDone;
        const char* mTrace;
    } cases[] = {
        {50, 1.0, true, "UUUUUD"},
        // The debt is capped at 200 ms; the tenth ready step draws.
        {1000, 1.0, true, "UUUUUUUUUDUUUUUUUUUDUUD"},
        // Before loading is done nothing forces a draw.
        {1000, 1.0, false, "UUUUUUUUUUUUUUUUUUUUD"},
        // Twice the speed: 5 ms per update.
        {50, 2.0, true, "UUUUUUUUUUD"},
    };
    for (const Case& c : cases)
    {
        TimedApp app;
        app.mUpdateMultiplier = c.mMultiplier;
        Stall(app, c.mStall, c.mLoadingDone);
        app.Run(strlen(c.mTrace));
        EXPECT_EQ(app.mTrace, c.mTrace) << c.mStall << " ms at " << c.mMultiplier;
    }
}

TEST_F(LoopTiming, CaughtUpLoopSleepsToTheNextUpdate)
{
    TimedApp app;
    Stall(app, 10, true);
    app.Run(6);
    EXPECT_EQ(app.mTrace, "UDUDUD");
    EXPECT_GE(app.mSleepCount, 2);
}

TEST_F(LoopTiming, StoppedMultiplierRunsNoUpdate)
{
    for (double multiplier : {0.0, -1.0})
    {
        TimedApp app;
        app.mUpdateMultiplier = multiplier;
        Stall(app, 500, true);
        app.Run(1, 200);
        EXPECT_EQ(app.mTrace, "") << multiplier;
        EXPECT_EQ(app.mUpdateCount, 0);
    }
}

TEST_F(LoopTiming, MinimisedUpdatesSkipTheWidgets)
{
    TimedApp app;
    CountingWidget widget;
    app.mWidgetManager->AddWidget(&widget);
    app.mMinimized = true;
    Stall(app, 30, true);
    app.Run(3);
    EXPECT_EQ(app.mUpdateCount, 3);
    EXPECT_EQ(widget.mUpdates, 0);
    app.mMinimized = false;
    Stall(app, 20, true);
    app.Run(app.mTrace.size() + 2);
    EXPECT_EQ(widget.mUpdates, 2);
    app.mWidgetManager->RemoveWidget(&widget);
}

TEST_F(LoopTiming, ShutdownFromAnotherThreadWaitsForTheNextStep)
{
    TimedApp app;
    app.mPrimaryThreadId = GetCurrentThreadId();
    std::thread([&app] { app.Shutdown(); }).join();
    EXPECT_TRUE(app.mShutdownRequested);
    EXPECT_FALSE(app.mShutdown);
    app.RunTimingStep(true);
    EXPECT_TRUE(app.mShutdown);
    bool updated;
    EXPECT_FALSE(app.PumpStep(updated)); // the loop is left
}

TEST_F(LoopTiming, PendingWidgetsWaitForTheirPumpLevel)
{
    TimedApp app;
    struct Counted : Vesk::Widget
    {
        int* mDeleted;
        explicit Counted(int* theDeleted) : mDeleted(theDeleted) {}
        ~Counted() override { ++*mDeleted; }
    };
    int deleted = 0;
    app.mPumpDepth = 2;
    app.DeleteWidgetLater(new Counted(&deleted));
    app.mPumpDepth = 3;
    app.DeletePendingWidgets();
    EXPECT_EQ(deleted, 0); // queued in an outer pump level
    app.mPumpDepth = 2;
    app.DeletePendingWidgets();
    EXPECT_EQ(deleted, 1);
}
