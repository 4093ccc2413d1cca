// The window side of the application object: the main window and its
// display device, the window procedure that queues input, the handling of
// that queue one message per pump step, focus and the screen-mode switch.
#include <cmath>

#include "framework/app/VeskAppBase.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

void VeskAppBase::CreateMainWindow()
{
    // 1.
    if (mHWnd)
    {
        SetWindowLongPtrA(mHWnd, GWL_USERDATA, 0);
        HWND old = mHWnd;
        mHWnd = nullptr;
        DestroyWindow(old);
        mWidgetManager->mScreenImage = nullptr;
    }

    if (!mPlayingDemo && !mIsWindowed)
    {
        // 2. Full screen.
        mHWnd = CreateWindowExA(WS_EX_TOPMOST, "MainWindow", mTitle.c_str(), WS_POPUP | WS_VISIBLE, 0, 0,
                                mWidth, mHeight, nullptr, nullptr, nullptr, nullptr);
        mIsPhysicallyWindowed = false;
    }
    else
    {
        // 3. Windowed, placed on the work area.
        DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
        if (mMaximizeBox)
            style |= WS_MAXIMIZEBOX;
        if (mResizableWindow)
            style |= WS_THICKFRAME;
        RECT outer = {0, 0, mWidth, mHeight};
        AdjustWindowRect(&outer, style, FALSE);
        int outerWidth = outer.right - outer.left;
        int outerHeight = outer.bottom - outer.top;
        RECT work = {0, 0, 0, 0};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        if (mPreferredX == -1)
        {
            mHWnd = CreateWindowExA(0, "MainWindow", mTitle.c_str(), style, 64, 64, outerWidth, outerHeight,
                                    nullptr, nullptr, nullptr, nullptr);
            int x = work.left + ((work.right - work.left) - outerWidth) / 2;
            int y = work.top + (int)(0.382 * ((work.bottom - work.top) - outerHeight));
            MoveWindow(mHWnd, x, y, outerWidth, outerHeight, FALSE);
        }
        else
        {
            int x = mPreferredX, y = mPreferredY;
            PlaceOnWorkArea(work, outerWidth, outerHeight, x, y);
            mHWnd = CreateWindowExA(0, "MainWindow", mTitle.c_str(), style, x, y, outerWidth, outerHeight,
                                    nullptr, nullptr, nullptr, nullptr);
        }
        mIsPhysicallyWindowed = true;
    }

    // 4.
    SetWindowLongPtrA(mHWnd, GWL_USERDATA, (LONG_PTR)this);

    // 5.
    if (!mDisplay)
    {
        mDisplay = new DDInterface(this);
        bool is3D = false;
        if (SettingReadBool("Is3D", is3D))
        {
            if (mAutoEnable3D)
            {
                mAutoEnable3D = false;
                mRun3DTest = true;
            }
            if (is3D)
                mRun3DTest = true;
            mDisplay->mIs3D = is3D;
        }
    }

    // 6.
    int result = InitDisplay();
    if (mDisplay->mD3DTester && mDisplay->mD3DTester->RanAfresh())
        SettingErase("Is3D");

    // 7.
    if (mIsPhysicallyWindowed && result == RESULT_INVALID_COLORDEPTH)
    {
        if (mForcedWindowed)
        {
            ShowError(
                PropertyText("PLEASE_SET_COLOR_DEPTH", "Please set your desktop color depth to 16 bit."));
            ExitProcessClean(kExitStartFailed);
        }
        mForcedFullScreen = true;
        SetWindowedMode(false);
        return;
    }
    if (!mIsPhysicallyWindowed && (result == RESULT_EXCLUSIVE_FAIL || result == RESULT_DISPCHANGE_FAIL))
    {
        mForcedWindowed = true;
        SetWindowedMode(true);
    }
    else if (result == RESULT_3D_FAIL)
    {
        Set3DMode(false, true);
        return;
    }
    else if (result != RESULT_OK)
    {
        if (Is3DOn())
        {
            Set3DMode(false, true);
            return;
        }
        ShowError(PropertyText("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") +
                  DDInterface::DescribeResult(result) + " " + mDisplay->mErrorText);
        ExitProcessClean(kExitStartFailed);
    }

    // 8.
    bool wasActive = mActive;
    // A played demo has the focus its records give, never the live window's:
    // a full-screen recording plays in a window that is not yet shown here.
    if (!mPlayingDemo)
    {
        mActive = GetActiveWindow() == mHWnd;
        // A window made anew is not active until it is shown: recorded as
        // its activation message would be, so that playback loses and
        // regains the focus at the same update.
        if (mActive != wasActive && DemoRecordingNow())
        {
            DemoWriteRecordStart(REC_APP_ACTIVE);
            mDemoBuffer->PutBits(mActive ? 1 : 0, 1);
        }
    }
    mPhysicallyMinimized = false;
    if (mMinimized)
    {
        if (mMuteWhenInactive)
            Unmute(true);
        mMinimized = false;
        RehupFocus();
    }
    else if (mActive != wasActive)
        RehupFocus();
    ReinitAllImages();
    mWidgetManager->mScreenImage = mDisplay->GetFrameImage();
    mWidgetManager->DirtyAll();
    SetTimer(mHWnd, 100, (UINT)mFrameTime, nullptr);
}

namespace
{
// One axis of the placement, in 64 bits so that no remembered position
// overflows. The far edge is pulled in first, so that a window larger than
// the work area keeps its near edge (and its caption) on it.
int PlaceOnSpan(int thePosition, int theSize, LONG theLow, LONG theHigh)
{
    long long position = thePosition;
    if (position + theSize >= (long long)theHigh - 4)
        position = (long long)theHigh - 4 - theSize;
    if (position < (long long)theLow + 4)
        position = (long long)theLow + 4;
    return (int)position;
}
} // namespace

void VeskAppBase::PlaceOnWorkArea(const RECT& theWork, int theWidth, int theHeight, int& theX, int& theY)
{
    theX = PlaceOnSpan(theX, theWidth, theWork.left, theWork.right);
    theY = PlaceOnSpan(theY, theHeight, theWork.top, theWork.bottom);
}

int VeskAppBase::InitDisplay()
{
    BeforeDisplayInit();
    DropImagesNativeData();
    int result = mDisplay->Initialise(mHWnd, mIsPhysicallyWindowed);
    NoteDisplayMode();
    if (result != RESULT_OK)
        return result;
    int frameWidth = mDisplay->mWidth, frameHeight = mDisplay->mHeight;
    if (mCenterFrame)
        mScreenBounds = Rect((mWidth - frameWidth) / 2, (mHeight - frameHeight) / 2, frameWidth, frameHeight);
    else
        mScreenBounds = Rect(0, 0, frameWidth, frameHeight);
    mWidgetManager->Resize(mDisplay->mPresentationRect, mScreenBounds);
    AfterDisplayInit();
    return RESULT_OK;
}

void VeskAppBase::NoteDisplayMode()
{
    if (mDisplay)
        mRefreshRate = mDisplay->mRefreshRate;
    if (DemoRecordingNow())
    {
        DemoWriteRecordStart(REC_DISPLAY);
        mDemoBuffer->PutByte(mIsWindowed ? 1 : 0);
        mDemoBuffer->PutByte((uint8_t)mRefreshRate);
    }
}

void VeskAppBase::SetScreenMode(bool wantWindowed, bool is3D, bool force)
{
    if (mForcedFullScreen)
        wantWindowed = false;
    if (wantWindowed == mIsWindowed && !force)
    {
        Set3DMode(is3D, true);
        return;
    }
    Set3DMode(is3D, false);
    mIsWindowed = wantWindowed;
    CreateMainWindow();
    if (mUrlPending)
        ShowWindow(mHWnd, SW_SHOWNOACTIVATE);
    else
    {
        ShowWindow(mHWnd, SW_SHOWNORMAL);
        SetForegroundWindow(mHWnd);
    }
    if (mSoundManager)
        mSoundManager->AttachWindow(mHWnd, mIsWindowed);
}

void VeskAppBase::SetWindowedMode(bool wantWindowed)
{
    SetScreenMode(wantWindowed, Is3DOn(), false);
}

void VeskAppBase::ReapplyScreenMode()
{
    SetScreenMode(mIsWindowed, Is3DOn(), true);
}

void VeskAppBase::SetVideoMemoryDrawing(bool videoMemory)
{
    if (videoMemory == mVideoMemoryFrame)
        return;
    mVideoMemoryFrame = videoMemory;
    if (!mDisplay)
        return;
    mDisplay->UseVideoMemoryFrame(videoMemory);
    mWidgetManager->mScreenImage = mDisplay->GetFrameImage();
    mWidgetManager->DirtyAll();
}

bool VeskAppBase::PreviewWindowMessage(HWND, UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

namespace
{
bool IsQueuedMessage(UINT theMessage)
{
    switch (theMessage)
    {
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATEAPP:
    case WM_CLOSE:
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_TIMER:
    case WM_MOUSEWHEEL:
    case WM_SIZING:
        return true;
    default:
        return theMessage >= WM_MOUSEMOVE && theMessage <= WM_MBUTTONUP;
    }
}

uint32_t gLastMonitorPowerTick = 0;
} // namespace

uint32_t VeskAppBase::LastMonitorPowerTick()
{
    return gLastMonitorPowerTick;
}

LRESULT CALLBACK VeskAppBase::MainWindowProc(HWND theWindow, UINT theMessage, WPARAM theWParam,
                                             LPARAM theLParam)
{
    VeskAppBase* app = (VeskAppBase*)GetWindowLongPtrA(theWindow, GWL_USERDATA);
    LRESULT result = 0;

    // 1.
    if (gApplication && gApplication->mScreenSaverMode &&
        gApplication->ScreenSaverFilter(theWindow, theMessage, theWParam, theLParam, result))
        return result;

    // 2.
    if (app && app->PreviewWindowMessage(theWindow, theMessage, theWParam, theLParam, result))
        return result;

    auto defaultProcessing = [&]() -> LRESULT
    {
        if (app && theMessage == app->mNotifyMessage && app->mNotifyMessage != 0 && theWindow == app->mHWnd)
        {
            app->OnInstanceMessage((int)theWParam, theLParam);
            return 0;
        }
        return DefWindowProcA(theWindow, theMessage, theWParam, theLParam);
    };

    // 3.
    switch (theMessage)
    {
    case WM_DESTROY:
        OutputDebugStringA(FormatText("DESTROYED HWND: %d\r\n", (int)(intptr_t)theWindow).c_str());
        return defaultProcessing();
    case WM_ENABLE:
        if (app)
            app->mDisabled = theWParam == 0;
        return defaultProcessing();
    case WM_PAINT:
        if (app && app->mInitialised && !app->mCrashed)
        {
            PAINTSTRUCT paint;
            BeginPaint(theWindow, &paint);
            if (app->mRunning)
                app->PresentFrame(nullptr);
            EndPaint(theWindow, &paint);
            return 0;
        }
        return defaultProcessing();
    case WM_QUERYOPEN:
        if (app && !app->CanRestoreWindow())
            return 0;
        return defaultProcessing();
    case WM_ENDSESSION:
        if (app)
            app->Shutdown();
        return defaultProcessing();
    case WM_SETCURSOR:
        if (app && !app->mCrashed)
            app->ApplyCursor();
        return TRUE;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_NCLBUTTONDOWN:
    {
        LRESULT dragResult = defaultProcessing();
        if (app)
            app->ResetUpdateClock();
        return dragResult;
    }
    case WM_SYSCHAR:
        if (app && app->SwallowsAltKey((int)theWParam))
            return 0;
        return defaultProcessing();
    case WM_SYSCOMMAND:
    {
        WPARAM command = theWParam & 0xFFF0;
        if (command == SC_MONITORPOWER)
        {
            gLastMonitorPowerTick = GetTickCount();
            if (!app || !app->mAllowPowerSaving || !app->mLoadingDone)
                return 0;
        }
        else if (command == SC_SCREENSAVE)
        {
            if (!app || !app->mLoadingDone || !app->mIsPhysicallyWindowed)
                return 0;
        }
        return defaultProcessing();
    }
    case WM_POWERBROADCAST:
        if (theWParam == PBT_APMQUERYSUSPEND || theWParam == PBT_APMQUERYSTANDBY)
            if (!app || !app->mAllowPowerSaving || !app->mLoadingDone || !app->mIsPhysicallyWindowed)
                return BROADCAST_QUERY_DENY;
        return defaultProcessing();
    default:
        break;
    }

    if (!IsQueuedMessage(theMessage))
        return defaultProcessing();
    if (!app || app->mSystemBoxActive)
        return defaultProcessing();

    if (theMessage == WM_ACTIVATEAPP && !app->mPlayingDemo && theWindow == app->mHWnd)
        app->mActive = theWParam != 0;
    // the rectangle is the system's and must be changed before returning
    if (theMessage == WM_SIZING && app->mResizableWindow && theWindow == app->mHWnd && theLParam != 0)
        app->KeepSizingAspect(*(RECT*)theLParam, (int)theWParam);

    // Queued messages, 1. Key tracking.
    bool keyDown = theMessage == WM_KEYDOWN || theMessage == WM_SYSKEYDOWN;
    bool keyUp = theMessage == WM_KEYUP || theMessage == WM_SYSKEYUP;
    if (keyDown || keyUp)
    {
        if (theWParam == VK_CONTROL)
            app->mCtrlDown = keyDown;
        else if (theWParam == VK_MENU)
            app->mAltDown = keyDown;
        if (keyDown && app->OnDebugKeyImmediate((int)theWParam, app->mCtrlDown, app->mAltDown))
            return 0;
    }

    // 2. A playback dialog takes the keys for itself.
    if (app->mPlayingDemo && !app->mPlaybackDialogOpen)
    {
        if (theMessage == WM_CHAR)
            app->OnDemoPlaybackKey((int)theWParam);
        else if (theMessage == WM_KEYDOWN)
            app->OnDebugKey((int)theWParam);
    }

    // 3.
    app->QueueMessage(theWindow, theMessage, theWParam, theLParam);

    // 4.
    switch (theMessage)
    {
    case WM_SIZE:
        app->mPhysicallyMinimized = theWParam == SIZE_MINIMIZED;
        return defaultProcessing();
    case WM_SYSKEYDOWN:
        if (theWParam != VK_F4)
            return 0;
        return defaultProcessing();
    case WM_CLOSE:
        app->OnCloseRequest();
        return 0;
    default:
        return defaultProcessing();
    }
}

void VeskAppBase::RecordDesktopWindows()
{
    mDesktopWindowRects.clear();
    EnumWindows(
        [](HWND theWindow, LPARAM theApp) -> BOOL {
            VeskAppBase* app = (VeskAppBase*)theApp;
            RECT rect;
            if (IsWindowVisible(theWindow) && !IsIconic(theWindow) && GetWindowRect(theWindow, &rect))
                app->mDesktopWindowRects.push_back(std::make_pair(theWindow, rect));
            return TRUE;
        },
        (LPARAM)this);
}

void VeskAppBase::ChangeDesktopMode()
{
    RecordDesktopWindows();
    DEVMODEA desktop = {};
    desktop.dmSize = sizeof(desktop);
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &desktop);
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = (DWORD)mWidth;
    mode.dmPelsHeight = (DWORD)mHeight;
    if (desktop.dmBitsPerPel != 16 && desktop.dmBitsPerPel != 32)
    {
        mode.dmFields |= DM_BITSPERPEL;
        mode.dmBitsPerPel = 16;
    }
    if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL)
    {
        mFullScreenByDisplayChange = false;
        mIsWindowed = false;
    }
}

void VeskAppBase::RestoreDesktopMode()
{
    RecordDesktopWindows();
    ChangeDisplaySettingsA(nullptr, 0);
    for (const auto& each : mDesktopWindowRects)
        MoveWindow(each.first, each.second.left, each.second.top, each.second.right - each.second.left,
                   each.second.bottom - each.second.top, TRUE);
    mFullScreenByDisplayChange = false;
}

void VeskAppBase::KeepSizingAspect(RECT& theRect, int theEdge)
{
    // the frame around the client area, from the window's own style
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRect(&frame, (DWORD)GetWindowLongA(mHWnd, GWL_STYLE), FALSE);
    int frameWidth = frame.right - frame.left;
    int frameHeight = frame.bottom - frame.top;
    int height = theRect.bottom - theRect.top - frameHeight;
    int width = height * 4 / 3;
    int screenWidth = GetSystemMetrics(SM_CXSCREEN) - frameWidth;
    if (width > screenWidth)
    {
        width = screenWidth;
        height = width * 3 / 4;
    }
    if (theEdge == WMSZ_LEFT || theEdge == WMSZ_TOPLEFT || theEdge == WMSZ_BOTTOMLEFT)
        theRect.left = theRect.right - width - frameWidth;
    else
        theRect.right = theRect.left + width + frameWidth;
    if (theEdge == WMSZ_TOP || theEdge == WMSZ_TOPLEFT || theEdge == WMSZ_TOPRIGHT)
        theRect.top = theRect.bottom - height - frameHeight;
    else
        theRect.bottom = theRect.top + height + frameHeight;
}

void VeskAppBase::QueueMessage(HWND theWindow, UINT theMessage, WPARAM theWParam, LPARAM theLParam)
{
    if (!mMessageQueue.empty())
    {
        UINT last = mMessageQueue.back().mMessage;
        if (last == WM_CLOSE)
            return;
        if (theMessage == WM_TIMER && last == WM_TIMER)
            return;
    }
    if (theMessage == WM_SYSCOLORCHANGE || theMessage == WM_DISPLAYCHANGE)
        for (const QueuedMessage& queued : mMessageQueue)
            if (queued.mMessage == WM_SYSCOLORCHANGE || queued.mMessage == WM_DISPLAYCHANGE)
                return;
    mMessageQueue.push_back(QueuedMessage{theWindow, theMessage, theWParam, theLParam});
}

bool VeskAppBase::HandleQueuedMessages()
{
    // 1.
    if (mMessageQueue.empty())
        return false;
    QueuedMessage msg = mMessageQueue.front();
    mMessageQueue.pop_front();

    // 2. Recorded where the message reaches the widgets or the state, so
    // that the stream holds only what playback repeats.
    bool record = DemoRecordingNow();
    if (record && msg.mMessage == WM_ACTIVATEAPP && msg.mHWnd == mHWnd)
    {
        DemoWriteRecordStart(REC_APP_ACTIVE);
        mDemoBuffer->PutBits(msg.mWParam != 0 ? 1 : 0, 1);
    }
    else if (record && msg.mMessage == WM_SIZE && msg.mHWnd == mHWnd)
    {
        DemoWriteRecordStart(REC_RESIZED);
        mDemoBuffer->PutByte(msg.mWParam == SIZE_MINIMIZED ? 1 : 0);
    }
    else if (record && msg.mMessage == WM_CLOSE && (msg.mHWnd == mHWnd || msg.mHWnd == mInvisibleHWnd))
        DemoWriteRecordStart(REC_CLOSE);

    // 3.
    if (mPlayingDemo)
    {
        if (msg.mMessage == WM_CLOSE && (msg.mHWnd == mHWnd || msg.mHWnd == mInvisibleHWnd))
        {
            mClosedByUser = true;
            Shutdown();
        }
        return !mMessageQueue.empty();
    }

    // 4.
    switch (msg.mMessage)
    {
    case WM_MOVE:
        if (msg.mHWnd == mHWnd && mIsWindowed)
        {
            WINDOWPLACEMENT placement = {};
            placement.length = sizeof(placement);
            GetWindowPlacement(mHWnd, &placement);
            if (placement.showCmd == SW_SHOW || placement.showCmd == SW_SHOWNORMAL)
            {
                mPreferredX = placement.rcNormalPosition.left;
                mPreferredY = placement.rcNormalPosition.top;
            }
        }
        break;
    case WM_SIZE:
    {
        bool minimized = msg.mWParam == SIZE_MINIMIZED;
        if (msg.mHWnd == mHWnd && !mShutdown && minimized != mMinimized)
        {
            mMinimized = minimized;
            if (minimized)
            {
                if (mMuteWhenInactive)
                    Mute(true);
            }
            else
            {
                if (mMuteWhenInactive)
                    Unmute(true);
                mWidgetManager->DirtyAll();
            }
        }
        RehupFocus();
        if (msg.mWParam == SIZE_MAXIMIZED)
            SetWindowedMode(false);
        else if (msg.mWParam == SIZE_RESTORED && mResizableWindow && msg.mHWnd == mHWnd && mDisplay &&
                 mIsPhysicallyWindowed && msg.mLParam != 0)
        {
            mDisplay->ResizeWindowedOutput(LOWORD(msg.mLParam), HIWORD(msg.mLParam));
            mWidgetManager->Resize(mDisplay->mPresentationRect, mScreenBounds);
        }
        break;
    }
    case WM_ACTIVATEAPP:
        if (msg.mHWnd == mHWnd && !mCrashed && !mShutdown)
        {
            RehupFocus();
            if (mActive && !mIsWindowed)
                mWidgetManager->DirtyAll();
            if (mUrlPending && !mActive)
                OnBrowserOpened(mPendingUrl);
        }
        break;
    case WM_SYSCOLORCHANGE:
    case WM_DISPLAYCHANGE:
        mWidgetManager->SystemColorsChangedTree();
        mWidgetManager->DirtyAll();
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    {
        mLastInputTick = mLastTimerTick;
        int key = (int)msg.mWParam;
        if (key == VK_RETURN && msg.mMessage == WM_SYSKEYDOWN)
        {
            if (!mForcedFullScreen && !mForcedWindowed && mAllowAltEnter)
            {
                SetWindowedMode(!mIsWindowed);
                ReleaseAllKeys();
            }
            break;
        }
        if (key == 'D' && mWidgetManager->mKeyDown[VK_CONTROL] && mWidgetManager->mKeyDown[VK_MENU])
            mDebugKeysOn = !mDebugKeysOn;
        if (mDebugKeysOn && OnDebugKey(key))
            break;
        if (record)
        {
            DemoWriteRecordStart(REC_KEY_PRESS);
            mDemoBuffer->PutBits((uint32_t)key & 0xFF, 8);
        }
        mWidgetManager->KeyDown(key);
        break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        mLastInputTick = mLastTimerTick;
        if (record)
        {
            DemoWriteRecordStart(REC_KEY_RELEASE);
            mDemoBuffer->PutBits((uint32_t)msg.mWParam & 0xFF, 8);
        }
        mWidgetManager->KeyUp((int)msg.mWParam);
        break;
    case WM_CHAR:
        mLastInputTick = mLastTimerTick;
        if (record)
        {
            DemoWriteRecordStart(REC_CHAR);
            mDemoBuffer->PutBits(0, 1);
            mDemoBuffer->PutBits((uint32_t)msg.mWParam & 0xFF, 8);
        }
        mWidgetManager->KeyChar((char)msg.mWParam);
        break;
    case WM_TIMER:
        if (!mCrashed && mRunning)
            HandleTimerTick();
        break;
    case WM_MOUSEWHEEL:
    {
        int steps = (signed char)((short)HIWORD(msg.mWParam) / WHEEL_DELTA);
        if (record)
        {
            DemoWriteRecordStart(REC_WHEEL);
            mDemoBuffer->PutBits((uint32_t)steps, 8);
        }
        mWidgetManager->MouseWheel(steps);
        break;
    }
    default:
        if (msg.mMessage >= WM_MOUSEMOVE && msg.mMessage <= WM_MBUTTONUP && !mCrashed)
            HandleMouseMessage(msg);
        break;
    }

    // 5.
    if (msg.mMessage == WM_CLOSE && (msg.mHWnd == mHWnd || msg.mHWnd == mInvisibleHWnd))
    {
        mClosedByUser = true;
        Shutdown();
    }

    // 6.
    return !mMessageQueue.empty();
}

void VeskAppBase::HandleTimerTick()
{
    uint32_t now = GetTickCount();
    if (now - mLastTimerTick > 500)
        mTimerRunStart = now;
    mLastTimerTick = now;
    if (mUrlPending && now - mTimerRunStart > 5000)
    {
        if (now - mUrlOpenTick > 8000 && !mActive)
            OnBrowserOpened(mPendingUrl);
        else if (now - mUrlOpenTick > 12000 && mActive)
            OnBrowserOpenFailed(mPendingUrl);
    }

    bool inside = false;
    POINT cursor;
    if (GetCursorPos(&cursor) && WindowFromPoint(cursor) == mHWnd)
    {
        POINT origin = {0, 0};
        ClientToScreen(mHWnd, &origin);
        int outputWidth = mDisplay ? mDisplay->mDisplayWidth : mWidth;
        int outputHeight = mDisplay ? mDisplay->mDisplayHeight : mHeight;
        inside = cursor.x >= origin.x && cursor.y >= origin.y && cursor.x < origin.x + outputWidth &&
                 cursor.y < origin.y + outputHeight;
    }
    if (inside != mMouseInWindow)
    {
        if (DemoRecordingNow())
            DemoWriteRecordStart(inside ? REC_MOUSE_IN : REC_MOUSE_OUT);
        if (!inside)
            mWidgetManager->MouseExit();
        mMouseInWindow = inside;
        ApplyCursor();
    }
}

void VeskAppBase::HandleMouseMessage(const QueuedMessage& theMessage)
{
    int x, y;
    MessageMousePosition(theMessage.mLParam, x, y);
    // The message's own records first, then the entering of the window.
    if (DemoRecordingNow())
    {
        DemoWriteMouse(x, y, theMessage.mMessage);
        if (!mMouseInWindow)
            DemoWriteRecordStart(REC_MOUSE_IN);
    }
    mLastInputTick = mLastTimerTick;
    mWidgetManager->MouseMoveEvent(x, y);
    if (!mMouseInWindow)
    {
        mMouseInWindow = true;
        ApplyCursor();
    }
    switch (theMessage.mMessage)
    {
    case WM_LBUTTONDOWN:
        SetCapture(theMessage.mHWnd);
        mWidgetManager->MouseDown(x, y, 1);
        break;
    case WM_RBUTTONDOWN:
        SetCapture(theMessage.mHWnd);
        mWidgetManager->MouseDown(x, y, -1);
        break;
    case WM_MBUTTONDOWN:
        SetCapture(theMessage.mHWnd);
        mWidgetManager->MouseDown(x, y, 3);
        break;
    case WM_LBUTTONDBLCLK:
        SetCapture(theMessage.mHWnd);
        mWidgetManager->MouseDown(x, y, 2);
        break;
    case WM_RBUTTONDBLCLK:
        SetCapture(theMessage.mHWnd);
        mWidgetManager->MouseDown(x, y, -2);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    {
        int code = theMessage.mMessage == WM_LBUTTONUP ? 1 : theMessage.mMessage == WM_RBUTTONUP ? -1 : 3;
        int mask = code == 1 ? 1 : code == -1 ? 2 : 4;
        if ((mWidgetManager->mDownButtons & ~mask) == 0)
            ReleaseCapture();
        mWidgetManager->MouseUp(x, y, code);
        break;
    }
    default:
        break;
    }
}

void VeskAppBase::RehupFocus()
{
    bool hasFocus = mActive && !mMinimized;
    if (hasFocus == mHasFocus)
        return;
    mHasFocus = hasFocus;
    if (hasFocus)
    {
        if (mMuteWhenInactive)
            Unmute(true);
        mWidgetManager->GotFocus();
        OnActivated();
    }
    else
    {
        if (mMuteWhenInactive)
            Mute(true);
        mWidgetManager->LostFocus();
        OnDeactivated();
        ReleaseCapture();
        mWidgetManager->ReleaseMouseButtons();
    }
}

void VeskAppBase::ReleaseAllKeys()
{
    for (bool& down : mWidgetManager->mKeyDown)
        down = false;
    mCtrlDown = false;
    mAltDown = false;
}

} // namespace Vesk
