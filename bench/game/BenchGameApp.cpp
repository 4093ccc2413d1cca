#include "BenchGameApp.h"

#include <time.h>

#include "framework/display/DDInterface.h"
#include "game/frontend/Transition.h"
#include "game/level/LevelObj.h"
#include "game/shell/GameWidget.h"

namespace
{
double SecondsSince(std::chrono::steady_clock::time_point theStart)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - theStart).count();
}

// CPU time of the calling thread in microseconds.
double ThreadCpuMicroseconds()
{
    struct timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec * 1e6 + (double)now.tv_nsec / 1e3;
}
} // namespace

BenchGameApp::BenchGameApp(Mode theMode, bool theSoftware, int theDepth)
    : mMode(theMode), mSoftware(theSoftware), mStart(std::chrono::steady_clock::now())
{
    mFullScreenBitDepth = theDepth;
}

void BenchGameApp::ApplyCommandLineOption(const std::string& theName, const std::string& theValue)
{
    // The benchmark's own options were read by its main.
    if (theName.rfind("--", 0) == 0)
        return;
    GameApp::ApplyCommandLineOption(theName, theValue);
}

void BenchGameApp::BeforeDisplayInit()
{
    // The game's layout stays the desktop's; only the drawing path changes,
    // whatever the fresh settings would choose.
    if (mDisplay)
        mDisplay->mIs3D = !mSoftware;
    GameApp::BeforeDisplayInit();
}

bool BenchGameApp::InLevel() const
{
    return mGameWidget && mGameWidget->mState == STATE_LEVEL && gCurrentLevel &&
           gCurrentLevel->mState == LEVEL_PLAYING;
}

bool BenchGameApp::InIdleMenu() const
{
    return mGameWidget && mGameWidget->mState == STATE_MENU && Transition::GetState() == TRANSITION_IDLE;
}

void BenchGameApp::TickUpdate()
{
    // Under the virtual clock the loop never waits in real time, so the time
    // from one update to the next is that update, its frame drawn and
    // presented, and the message pump between them.
    auto now = std::chrono::steady_clock::now();
    double nowCpu = ThreadCpuMicroseconds();
    if (mMode == MODE_FRAMES && mLastTickInLevel)
    {
        mLevelFrames.push_back(std::chrono::duration<double, std::micro>(now - mLastTick).count());
        mLevelFramesCpu.push_back(nowCpu - mLastTickCpu);
        mLevelRecords.push_back({mUpdateCount, mLevelFrames.back(), mLevelFramesCpu.back(),
                                 std::chrono::duration<double>(now.time_since_epoch()).count(), mDrawCount - mLastTickDraws, mGameWidget->GetLayerCache().LastReport()});
    }
    if (mMode == MODE_FRAMES && mLastTickInMenu)
    {
        mMenuFrames.push_back(std::chrono::duration<double, std::micro>(now - mLastTick).count());
        mMenuFramesCpu.push_back(nowCpu - mLastTickCpu);
    }
    mLastTick = now;
    mLastTickCpu = nowCpu;
    mLastTickDraws = mDrawCount;
    GameApp::TickUpdate();
    mLastTickInLevel = InLevel();
    mLastTickInMenu = InIdleMenu();
    if (mMenuSeconds < 0 && InIdleMenu())
    {
        mMenuSeconds = SecondsSince(mStart);
        mMenuUpdate = mUpdateCount;
        if (mMode == MODE_STARTUP)
            Shutdown();
    }
}

bool BenchGameApp::RunTimingStep(bool allowSleep)
{
    if (mFirstFrameSeconds < 0 && mDrawCount > 0)
        mFirstFrameSeconds = SecondsSince(mStart);
    if (mMode != MODE_FAST_FORWARD || !InLevel())
        return GameApp::RunTimingStep(allowSleep);
    // Updates alone, each after the message pump (which applies the demo's
    // records) and 10 ms of the virtual clock.
    mPumpState = Vesk::PUMP_DONE;
    auto start = std::chrono::steady_clock::now();
    int before = mUpdateCount;
    if (RunUpdate())
        DeletePendingWidgets();
    mLevelSeconds += SecondsSince(start);
    mLevelUpdates += mUpdateCount - before;
    Sleep((DWORD)mFrameTime);
    ResetUpdateClock();
    return true;
}
