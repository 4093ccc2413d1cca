// The running core: pump steps, the fixed-rate update and draw loop with its
// time debt, frame presentation and its recovery, the loading and cursor
// threads, deferred widget deletion and the pause before the screen saver.
#include <algorithm>
#include <cmath>

#include "framework/app/AppModules.h"
#include "framework/app/VeskAppBase.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/services/Common.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

bool gPresentFailed = false;
bool gPausedForScreenSaver = false;
uint32_t gLastDisplayReinitTick = 0;

namespace
{
uint32_t gLastFastForwardDrawTick = 0;
// A fast-forward batch ends after this many updates or milliseconds, so
// that messages are pumped between batches (the virtual clock stands still
// while updates run).
const int kFastForwardBatchUpdates = 100;
const uint32_t kFastForwardBatchMs = 50;
uint32_t gScreenSaverCheckTick = 0;
uint32_t gScreenSaverSettingsTick = 0;
bool gScreenSaverSettingsRead = false;
uint32_t gScreenSaverThreshold = 0;
bool gScreenSaverActive = false;
} // namespace

void VeskAppBase::RunMainLoop()
{
    while (!mShutdown)
    {
        mLeaveLoop = false;
        PumpUntilUpdate();
    }
}

bool VeskAppBase::PumpUntilUpdate()
{
    for (;;)
    {
        bool updated = false;
        if (!PumpStep(updated))
            return false;
        if (updated)
            return true;
    }
}

bool VeskAppBase::PumpStep(bool& updated)
{
    // 1.
    updated = false;
    if (mLeaveLoop)
        return false;

    // 2.
    if (mPumpState == PUMP_DONE)
        mPumpState = PUMP_MESSAGES;
    struct DepthGuard
    {
        int& mDepth;
        explicit DepthGuard(int& theDepth) : mDepth(theDepth) { ++mDepth; }
        ~DepthGuard() { --mDepth; }
    } depth(mPumpDepth);

    // 3.
    if (mPumpState == PUMP_MESSAGES)
    {
        MSG msg;
        while (!mShutdown && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        ApplyDueDemoRecords();
        if (!HandleQueuedMessages())
            mPumpState = PUMP_READY;
        return true;
    }

    // 4.
    switch (mStepMode)
    {
    case 0:
    {
        int before = mUpdateCount;
        RunTimingStep(true);
        updated = mUpdateCount != before;
        break;
    }
    case 1:
        mStepMode = 2;
        RunUpdate();
        SmoothUpdate(1.0f);
        DrawFrame();
        break;
    default:
        Sleep((DWORD)mFrameTime);
        mPumpState = PUMP_DONE;
        break;
    }
    return true;
}

bool VeskAppBase::RunTimingStep(bool allowSleep)
{
    // 1.
    if (mShutdownRequested)
        Shutdown();

    // 2.
    double interval = mFrameTime / mUpdateMultiplier;

    // 3. Demo fast-forward: a batch of updates, each after the records due
    // before it; the step then ends, so that messages are pumped between
    // batches and a close or another playback key arrives.
    if (mPlayingDemo && (mUpdateCount < mDemoJumpTarget || mDemoFastForward))
    {
        if (!mFastForwardMuted && !mDemoSingleStep)
        {
            Mute(true);
            mFastForwardMuted = true;
        }
        mPumpState = PUMP_DONE;
        uint32_t batchStart = GetTickCount();
        int batchEnd = mUpdateCount + kFastForwardBatchUpdates;
        do
        {
            ResetUpdateClock();
            ApplyDueDemoRecords();
            int before = mUpdateCount;
            if (RunUpdate())
                DeletePendingWidgets();
            SmoothUpdate(1.0f);
            DeletePendingWidgets();
            if (mUpdateCount == before)
            {
                // The demo cannot go on now (its end, or the loading thread
                // it waits for): wait without spinning.
                return WaitForDemo(allowSleep);
            }
            uint32_t tick = GetTickCount();
            if (tick - gLastFastForwardDrawTick >= 1000 || mDemoSingleStep)
            {
                gLastFastForwardDrawTick = tick;
                mDemoSingleStep = false;
                DrawFrame();
                return true;
            }
        } while (!mShutdown && (mUpdateCount < mDemoJumpTarget || mDemoFastForward) &&
                 mUpdateCount < batchEnd && GetTickCount() - batchStart < kFastForwardBatchMs);
        return true;
    }
    if (mFastForwardMuted)
    {
        mFastForwardMuted = false;
        if (mSoundManager)
            mSoundManager->StopAllInstances();
        Unmute(true);
    }

    // 4. Paused, or no speed: messages are still pumped, between sleeps.
    if (mPaused || mUpdateMultiplier <= 0)
    {
        mPumpState = PUMP_DONE;
        DeletePendingWidgets();
        if (!allowSleep)
            return false;
        ++mSleepCount;
        Sleep((DWORD)mFrameTime);
        return true;
    }

    // 5.
    uint32_t now = timeGetTime();
    uint32_t slept = 0;
    AccountElapsedTime();

    // 6.
    bool drawDecision = false;
    if (mPumpState == PUMP_READY)
    {
        ++mUpdatesWithoutDraw;
        if (mLoadingDone && mUpdatesWithoutDraw >= (int)std::ceil(10 * mUpdateMultiplier))
            drawDecision = true;
        else if (mTimeDebt < interval)
            drawDecision = true;
        else if (RunUpdate())
        {
            mPumpState = PUMP_UPDATED;
            mUpdatedSinceDraw = true;
        }
        else if (mPlayingDemo)
            // The end of the played stream, or the loading thread it
            // waits for: no update can run now.
            return WaitForDemo(allowSleep);
        else
            mUpdatedSinceDraw = true;
    }
    else if (mPumpState == PUMP_UPDATED)
    {
        mPumpState = PUMP_DONE;
        DeletePendingWidgets();
        SmoothUpdate(1.0f);
        DeletePendingWidgets();
        mTimeDebt -= interval;
    }
    if (drawDecision)
    {
        mPumpState = PUMP_DONE;
        mUpdatesWithoutDraw = 0;
        if (mUpdatedSinceDraw)
            DrawFrame();
        else
        {
            int ms = (int)(interval - mTimeDebt);
            if (ms > 0)
            {
                if (!allowSleep)
                    return false;
                ++mSleepCount;
                Sleep((DWORD)ms);
                slept = (uint32_t)ms;
            }
            else if (allowSleep)
                // Less than a millisecond to go (a speed above 1): a
                // yield, not a spin, which also moves the virtual clock.
                Sleep(0);
        }
    }

    // 7. Leave the loading thread about twice the time worked here.
    if (mLoaderRunning)
    {
        int yield = 2 * (int)(timeGetTime() - now - slept) - (int)slept;
        if (yield > 250)
            yield = 250;
        if (yield >= 0)
        {
            if (!allowSleep)
                return false;
            Sleep((DWORD)yield);
        }
    }

    // 8.
    DeletePendingWidgets();
    return true;
}

bool VeskAppBase::WaitForDemo(bool allowSleep)
{
    mPumpState = PUMP_DONE;
    mUpdatesWithoutDraw = 0;
    if (mUpdatedSinceDraw)
        DrawFrame();
    DeletePendingWidgets();
    if (!allowSleep)
        return false;
    ++mSleepCount;
    Sleep((DWORD)mFrameTime);
    ResetUpdateClock();
    return true;
}

void VeskAppBase::AccountElapsedTime()
{
    uint32_t now = timeGetTime();
    if (mLastTimeCheck)
        mTimeDebt = std::min(mTimeDebt + (double)(uint32_t)(now - mLastTimeCheck), 200.0);
    mLastTimeCheck = now;
}

void VeskAppBase::ResetUpdateClock()
{
    mTimeDebt = 0;
    mLastTimeCheck = timeGetTime();
}

bool VeskAppBase::RunUpdate()
{
    if (gPausedForScreenSaver)
        return false;
    // A played demo finishes loading at its recorded update, and only once
    // the loading thread has finished here too.
    bool loadingMayFinish = mPlayingDemo ? mDemoLoadingDone && !(mLoaderStarted && !mLoaderFinished)
                                         : (bool)mLoaderFinished;
    if (loadingMayFinish && !mLoadingDone)
    {
        SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
        // Recorded before the completion hook runs, so that whatever the
        // hook reads through the stream follows the loading record.
        if (DemoRecordingNow())
            DemoWriteRecordStart(REC_LOADED);
        OnLoadingDone();
        mLoadingDone = true;
        mLoaderRunning = false;
    }
    if (mPlayingDemo && (mLoadingDone != mDemoLoadingDone || mUpdateCount == mLastDemoUpdate))
        return false;
    TickUpdate();
    return true;
}

void VeskAppBase::TickUpdate()
{
    ++mUpdateCount;
    if (!mMinimized)
        mWidgetManager->UpdateFrame();
    if (mMusicInterface)
        mMusicInterface->StepFades();
    PurgeUnusedSharedImages();
}

void VeskAppBase::SmoothUpdate(float theFraction)
{
    // Updates per display refresh are an option this program leaves off.
    (void)theFraction;
}

uint32_t VeskAppBase::NextShownRefresh(uint32_t thePresent) const
{
    // A frame drawn between two refreshes of the display is never seen: the
    // next one waits for the next refresh. The virtual clock holds frames to
    // the same refreshes, so a scripted run draws what the game would show
    // (60 frames a second, not one per update) and its refreshes fall on the
    // same game times in a recording and its playback.
    if (mDisplay == nullptr || mDisplay->mRefreshRate <= 0)
        return thePresent;
    uint64_t aRate = (uint64_t)mDisplay->mRefreshRate;
    uint64_t aRefresh = (uint64_t)thePresent * aRate / 1000 + 1;
    return (uint32_t)((aRefresh * 1000 + aRate - 1) / aRate);
}

bool VeskAppBase::DrawFrame()
{
    // 1.
    if (gPresentFailed)
    {
        PresentFrame(nullptr);
        mUpdatedSinceDraw = false;
        return false;
    }

    // 2.
    PrepareStatsOverlay();

    // 3.
    uint32_t now = timeGetTime();
    if (now - gScreenSaverCheckTick >= 1000)
    {
        gScreenSaverCheckTick = now;
        CheckScreenSaverPause(now);
    }
    if (gPausedForScreenSaver)
    {
        mUpdatedSinceDraw = false;
        return false;
    }
    // 6. comes first once loading is over: a frame the display would not
    // show before its next refresh is not drawn either. (While loading,
    // frames are drawn and only their presenting is paced.)
    bool loading = mLoaderStarted && !mLoaderFinished;
    if (!loading && (int32_t)(now - mNextDrawTick) < 0)
    {
        mUpdatedSinceDraw = false;
        return false;
    }

    // 4.
    mDrawing = true;
    uint32_t drawStart = timeGetTime();
    bool drew = mWidgetManager->DrawScreen();
    uint32_t drawEnd = timeGetTime();
    mDrawing = false;

    // 5. and 6. An unchanged screen is still presented once a second.
    if ((!drew && now - mLastDrawTick < 1000 && !mCursorChanged) || (int32_t)(now - mNextDrawTick) < 0)
    {
        mUpdatedSinceDraw = false;
        return false;
    }

    // 7.
    ++mDrawCount;
    mDrawTime += (int)(drawEnd - drawStart);

    // 8.
    DrawStatsOverlay();

    // 9.
    if (mWaitForVSync && mIsPhysicallyWindowed && mDisplay)
    {
        uint32_t since = timeGetTime() - mLastDrawTick;
        if ((int)since < mDisplay->mMillisecondsPerFrame)
            Sleep((DWORD)(mDisplay->mMillisecondsPerFrame - (int)since));
    }

    // 10.
    uint32_t t2 = timeGetTime();
    mLastDrawTick = t2;
    PresentFrame(nullptr);
    AccountElapsedTime();
    mLastPresentTime = (int)(timeGetTime() - t2);

    // 11. While loading, frames start at least 50 ms apart.
    uint32_t present = timeGetTime();
    if (loading)
    {
        uint32_t duration = present - now;
        uint32_t next = mNextDrawTick + std::max<uint32_t>(duration, 15) + 35;
        mNextDrawTick = (int32_t)(next - present) < 0 ? present : next;
    }
    else
        mNextDrawTick = NextShownRefresh(present);

    // 12.
    mUpdatedSinceDraw = false;
    mCursorChanged = false;
    return true;
}

void VeskAppBase::PresentFrame(const Rect* theRect)
{
    // 1.
    if (mDrawing || mShutdown || gPausedForScreenSaver || !mDisplay)
        return;

    // 2.
    if (mDisplay->Present(theRect))
    {
        if (gPresentFailed)
        {
            gPresentFailed = false;
            gLastDisplayReinitTick = 0;
        }
        return;
    }

    // 3.
    g3DRenderFailed = false;
    gPresentFailed = true;
    uint32_t now = GetTickCount();
    bool mayReinit = mActive || (now - gLastDisplayReinitTick > 1000 && mIsPhysicallyWindowed);
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    GetWindowPlacement(mHWnd, &placement);
    if (!mayReinit || placement.showCmd == SW_SHOWMINIMIZED || mMinimized)
        return;

    // 4.
    mWidgetManager->mScreenImage = nullptr;
    gLastDisplayReinitTick = now;
    int result = InitDisplay();
    if (mIsPhysicallyWindowed && result == RESULT_INVALID_COLORDEPTH)
    {
        if (mActive)
        {
            SetWindowedMode(false);
            mForcedFullScreen = true;
        }
        return;
    }
    if (result == RESULT_3D_FAIL)
    {
        Set3DMode(false, true);
        return;
    }
    if (result != RESULT_OK)
        return;
    ReinitAllImages();
    mWidgetManager->mScreenImage = mDisplay->GetFrameImage();
    mWidgetManager->DirtyAll();
}

void VeskAppBase::CheckScreenSaverPause(uint32_t theNow)
{
    if (mScreenSaverMode || !mIsPhysicallyWindowed)
        return;
    // 1.
    if (!gScreenSaverSettingsRead || theNow - gScreenSaverSettingsTick >= 10000)
    {
        gScreenSaverSettingsRead = true;
        gScreenSaverSettingsTick = theNow;
        int timeout = 0;
        BOOL active = FALSE;
        SystemParametersInfoA(SPI_GETSCREENSAVETIMEOUT, 0, &timeout, 0);
        SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
        gScreenSaverThreshold = (uint32_t)std::max(timeout - 2, 1) * 1000;
        gScreenSaverActive = active != FALSE;
        if (!gScreenSaverActive)
            gPausedForScreenSaver = false;
    }
    // 2.
    if (gAppModules.mGetLastInputInfo)
    {
        LASTINPUTINFO info = {sizeof(info), 0};
        if (gAppModules.mGetLastInputInfo(&info))
            mLastInputTick = (int32_t)(info.dwTime - theNow) > 0 ? theNow : info.dwTime;
    }
    // 3.
    if (!gScreenSaverActive)
        return;
    uint32_t idle = theNow - mLastInputTick;
    if (gPausedForScreenSaver)
    {
        BOOL running = FALSE;
        SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
        if (!running && idle < gScreenSaverThreshold)
        {
            gPausedForScreenSaver = false;
            mWidgetManager->DirtyAll();
        }
    }
    else if (idle > gScreenSaverThreshold)
        gPausedForScreenSaver = true;
}

void VeskAppBase::LaunchLoader()
{
    if (mLoaderStarted)
        return;
    mLoaderRunning = true;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    mLoaderStarted = true;
    mLoaderThread = CreateThread(
        nullptr, 0,
        [](LPVOID theApp) -> DWORD
        {
            LoaderThreadMain((VeskAppBase*)theApp);
            return 0;
        },
        this, 0, nullptr);
}

void VeskAppBase::LoaderThreadMain(VeskAppBase* theApp)
{
    theApp->LoadInBackground();
    OutputDebugStringA(
        FormatText("Resource Loading Time: %d\r\n", (int)(GetTickCount() - theApp->mStartTick)).c_str());
    theApp->mLoaderFinished = true;
}

void VeskAppBase::WaitForLoaderThread()
{
    if (!mLoaderStarted)
        return;
    while (!mLoaderFinished)
        Sleep(20);
    if (mLoaderThread)
    {
        WaitForSingleObject(mLoaderThread, INFINITE);
        CloseHandle(mLoaderThread);
        mLoaderThread = nullptr;
    }
}

void VeskAppBase::LaunchCursorThread()
{
    if (mCursorThreadRunning)
        return;
    mCursorThreadRunning = true;
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    mCursorThread = CreateThread(
        nullptr, 0,
        [](LPVOID theApp) -> DWORD
        {
            CursorThreadMain((VeskAppBase*)theApp);
            return 0;
        },
        this, 0, nullptr);
}

void VeskAppBase::CursorThreadMain(VeskAppBase* theApp)
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
    int lastX = 0, lastY = 0;
    while (!theApp->mShutdown)
    {
        int x, y;
        if (theApp->mPlayingDemo)
        {
            x = theApp->mDemoMouseX;
            y = theApp->mDemoMouseY;
        }
        else
        {
            POINT point = {0, 0};
            GetCursorPos(&point);
            ScreenToClient(theApp->mHWnd, &point);
            x = point.x;
            y = point.y;
        }
        DDInterface* display = theApp->mDisplay;
        if (display && theApp->mDrawCount > 0)
            display->GetCursorDrawnPosition(lastX, lastY);
        if (display && (x != lastX || y != lastY))
        {
            uint32_t sinceDraw = timeGetTime() - theApp->mNextDrawTick;
            if (!gPresentFailed && (int32_t)sinceDraw > display->mMillisecondsPerFrame + 5)
            {
                display->MoveCursor(x, y);
                lastX = x;
                lastY = y;
            }
            else
                display->SetCursorPosition(x, y);
        }
        Sleep(10);
    }
    theApp->mCursorThreadRunning = false;
}

void VeskAppBase::DeletePendingWidgets()
{
    for (auto it = mPendingDeletes.begin(); it != mPendingDeletes.end();)
    {
        if (it->mDepth >= mPumpDepth)
        {
            Widget* widget = it->mWidget;
            it = mPendingDeletes.erase(it);
            delete widget;
        }
        else
            ++it;
    }
}

} // namespace Vesk
