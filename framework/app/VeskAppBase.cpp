// The application object's lifecycle: construction, Init, Start, Shutdown,
// destruction, crash hooks, the single-instance rules, the clipboard and the
// volume operations.
#include "framework/app/VeskAppBase.h"
#include "framework/app/CrashHandler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/app/AppModules.h"
#include "framework/app/ResourceManager.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/ImageLib.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"
#include "framework/services/PakInterface.h"
#include "framework/sound/BassMusicInterface.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/FModMusicInterface.h"
#include "framework/sound/MusicInterface.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

VeskAppBase* gApplication = nullptr;

AppModules gAppModules;

VeskAppBase::VeskAppBase()
    : mShutdown(false), mCursorThreadRunning(false), mShutdownRequested(false), mCursorChanged(false),
      mUpdateCount(0), mDrawCount(0), mLastDrawTick(0), mNextDrawTick(0), mLoaderStarted(false),
      mLoaderFinished(false), mLoadingDone(false), mLoaderRunning(false), mDemoMouseX(0), mDemoMouseY(0)
{
    // 1. Containers and the demo stream.
    mDemoBuffer = new Buffer();

    // 2.
    gApplication = this;
    gPictureHost = this;
    gDisplayHost = this;
    gWidgetHost = this;
    gCrashApp = this;

    // 3. System libraries bound at run time.
    gAppModules.Load();
    ImageLib::InitJPEG2000();

    // 4.
    char path[257] = {0};
    GetModuleFileNameA(nullptr, path, 256);
    mProductVersion = ReadProductVersion(path);
    mProgramFolder = DirectoryPartOf(path);

    // 5. Defaults.
    mStartTick = GetTickCount();
    mRandomSeed = 0;
    mProductName = "Product";
    mTitle = "VeskApp";
    mPreferredX = -1;
    mPreferredY = -1;
    mWidth = 640;
    mHeight = 480;
    mFullScreenBitDepth = 16;
    mHWnd = nullptr;
    mInvisibleHWnd = nullptr;
    mDisplay = nullptr;
    mIsWindowed = false;
    mIsPhysicallyWindowed = true;
    mForcedFullScreen = false;
    mForcedWindowed = false;
    mFullScreenFlip = true;
    mAllowAltEnter = true;
    mMaximizeBox = false;
    mResizableWindow = false;
    mFullScreenByDisplayChange = false;
    mVideoMemoryFrame = false;
    mCenterFrame = true;
    mRefreshRate = 100;
    mAutoEnable3D = false;
    mRun3DTest = false;
    mMin3DVideoMemory = 6;
    mRecommended3DVideoMemory = 14;
    m3DChangedThisRun = false;

    mLastInputTick = 0;
    mMouseInWindow = false;
    mActive = true;
    mMinimized = false;
    mPhysicallyMinimized = false;
    mHasFocus = true;
    mDisabled = false;
    mCtrlDown = false;
    mAltDown = false;
    mDebugKeysOn = false;
    mMuteWhenInactive = true;
    mAllowPowerSaving = true;
    mSystemBoxActive = false;
    mClosedByUser = false;
    mLastTimerTick = 0;
    mTimerRunStart = 0;

    mMusicVolume = 0.85;
    mSfxVolume = 0.85;
    mNoSound = false;
    mUseFMod = false;
    mMuteCount = 0;
    mAutoMuteCount = 0;
    mMusicInterface = nullptr;
    mSoundManager = nullptr;

    mCommandLineRead = false;
    mMutex = nullptr;
    mSingleInstance = true;
    mNotifyMessage = 0;
    mPrimaryThreadId = 0;
    mCrashed = false;
    mLeaveLoop = false;
    mInitialised = false;
    mScreenSaverMode = false;
    mSettingsLoaded = false;
    mRunning = false;
    mStartLoaderOnStart = true;
    mLastRunClean = true;
    mHandCursor = nullptr;
    mGrabCursor = nullptr;
    for (int i = 0; i < 512; ++i)
        mSaturationTable[i] = (unsigned char)(i < 255 ? i : 255);

    mCursorKind = CURSOR_ARROW;
    for (DDImage*& image : mCursorImages)
        image = nullptr;
    mCustomCursors = false;
    mSharedImagesDirty = false;
    mWriteToCache = true;
    mUseDataFileCache = false;

    mFrameTime = 10;
    mUpdateMultiplier = 1.0;
    mTimeDebt = 0.0;
    mLastTimeCheck = 0;
    mUpdatesWithoutDraw = 0;
    mUpdatedSinceDraw = true;
    mDrawing = false;
    mPumpState = PUMP_MESSAGES;
    mPumpDepth = 0;
    mSleepCount = 0;
    mDrawTime = 0;
    mLastPresentTime = 0;
    mLastDrawTick = timeGetTime();
    mNextDrawTick = timeGetTime();
    mPaused = false;
    mStepMode = 0;
    mWaitForVSync = false;
    mLoaderThread = nullptr;
    mCursorThread = nullptr;
    mRunStartTick = 0;

    mRecordingDemo = false;
    mPlayingDemo = false;
    mDemoLength = 0;
    mLastDemoUpdate = 0;
    mDemoNeedHeader = true;
    mDemoRecordIsMouse = false;
    mDemoRecordKind = 0;
    mDemoLoadingDone = false;
    mDemoJumpTarget = 0;
    mDemoFastForward = false;
    mDemoSingleStep = false;
    mFastForwardMuted = false;
    mSavedMusicVolume = 0;
    mSavedSfxVolume = 0;

    mUrlPending = false;
    mShutdownAfterUrl = false;
    mUrlOpenTick = 0;

    mShowStatsOverlay = false;
    mStatsOverlayKind = 0;

    // 6.
    mDemoPrefix = "veskapp";
    mDemoFileName = mDemoPrefix + ".dmo";

    // 7.
    mWidgetManager = new WidgetManager(this);
    mResourceManager = new ResourceManager(this);

    // 8.
    if (GetSystemMetrics(SM_TABLETPC))
        mFullScreenFlip = false;
}

VeskAppBase::~VeskAppBase()
{
    Shutdown();

    // Hardware-acceleration questions.
    bool askedFirst = false;
    if (m3DChangedThisRun && mDisplay)
    {
        int stored = 0;
        if (SettingReadInt("Is3D", stored) || Is3DRecommended())
            SettingWriteBool("Is3D", Is3DOn());
        else if (Is3DOn())
        {
            askedFirst = true;
            std::string caption =
                mCompanyName + " " +
                PropertyText("HARDWARE_ACCEL_CONFIRMATION", "Hardware Acceleration Confirmation");
            int answer = MessageBoxA(
                nullptr,
                PropertyText(
                    "HARDWARE_ACCEL_SWITCHED_ON",
                    "Hardware Acceleration was switched on during this session.\r\nIf this resulted in "
                    "slower performance, it should be switched off.\r\nWould you like to keep Hardware "
                    "Acceleration switched on?")
                    .c_str(),
                caption.c_str(), MB_YESNO | MB_ICONQUESTION);
            mDisplay->mIs3D = answer == IDYES;
            if (answer == IDYES)
                SettingWriteBool("Is3D", true);
        }
    }
    if (!askedFirst && g3DRenderFailed && !mScreenSaverMode)
    {
        std::string caption =
            mCompanyName + " " +
            PropertyText("HARDWARE_ACCEL_CONFIRMATION", "Hardware Acceleration Confirmation");
        int answer = MessageBoxA(
            nullptr,
            PropertyText(
                "HARDWARE_ACCEL_NOT_WORKING",
                "Hardware Acceleration may not have been working correctly during this session.\r\nIf you "
                "noticed graphics problems, you may want to turn off Hardware Acceleration.\r\nWould you "
                "like to keep Hardware Acceleration switched on?")
                .c_str(),
            caption.c_str(), MB_YESNO | MB_ICONQUESTION);
        if (answer == IDNO)
            SettingWriteBool("Is3D", false);
    }

    // Stock dialogs.
    for (auto& entry : mDialogMap)
    {
        mWidgetManager->RemoveWidget((Widget*)entry.second);
        delete (Widget*)entry.second;
    }
    mDialogMap.clear();
    mDialogList.clear();

    if (mInvisibleHWnd)
    {
        SetWindowLongPtrA(mInvisibleHWnd, GWL_USERDATA, 0);
        DestroyWindow(mInvisibleHWnd);
        mInvisibleHWnd = nullptr;
    }

    DeletePendingWidgets();
    delete mWidgetManager;
    mWidgetManager = nullptr;
    delete mResourceManager;
    mResourceManager = nullptr;

    DeleteSharedImages();

    // The overlay picture lives on the display.
    delete gStatsPicture;
    gStatsPicture = nullptr;
    delete gDemoTimePicture;
    gDemoTimePicture = nullptr;
    delete mDisplay;
    mDisplay = nullptr;
    delete mMusicInterface;
    mMusicInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;

    if (mHWnd)
    {
        SetWindowLongPtrA(mHWnd, GWL_USERDATA, 0);
        DestroyWindow(mHWnd);
        mHWnd = nullptr;
    }

    WaitForLoaderThread();

    if (mHandCursor)
        DestroyCursor(mHandCursor);
    if (mGrabCursor)
        DestroyCursor(mGrabCursor);
    mHandCursor = mGrabCursor = nullptr;
    gApplication = nullptr;
    gPictureHost = nullptr;
    gDisplayHost = nullptr;
    gWidgetHost = nullptr;

    SaveDemoFile();
    delete mDemoBuffer;
    mDemoBuffer = nullptr;

    if (mMutex)
        CloseHandle(mMutex);
    mMutex = nullptr;
    gAppModules.Free();
}

void VeskAppBase::ExitProcessClean(int theCode)
{
    if (mFullScreenByDisplayChange)
        RestoreDesktopMode();
    if (mDisplay && mDisplay->mDirectDraw7 && !mIsPhysicallyWindowed)
        mDisplay->mDirectDraw7->RestoreDisplayMode();
    ExitProcess((UINT)theCode);
}

MusicInterface* VeskAppBase::MakeMusicPlayer(HWND theWindow)
{
    if (mNoSound)
        return new MusicInterface();
    if (mUseFMod)
        return new FModMusicInterface(theWindow);
    return new BassMusicInterface(theWindow);
}

void VeskAppBase::Init()
{
    // 1.
    mPrimaryThreadId = GetCurrentThreadId();
    if (mShutdown)
        return;

    // 2.
    if (!gAppModules.mDDraw || !gAppModules.mDSound)
    {
        MessageBoxA(nullptr,
                    PropertyText("APP_REQUIRES_DIRECTX",
                                 "This application requires DirectX to run.  You can get DirectX at "
                                 "https://www.microsoft.com/directx")
                        .c_str(),
                    PropertyText("YOU_NEED_DIRECTX", "You need DirectX").c_str(), MB_ICONERROR);
        // A missing display or sound library is a failed start.
        ExitProcessClean(kExitStartFailed);
    }

    // 3. Properties come first; the settings may depend on them, and the
    // settings' "InProgress" rule needs the command line, read below.
    LoadExtraProperties();

    // 4. The writable data folder.
    SetUpWritableDataFolder();

    // 5. The command line before the settings, so that screen-saver mode is
    // known when the settings decide about "InProgress".
    if (!mCommandLineRead)
        ReadCommandLine();

    // A played demo is read before the settings, whose reads are the first
    // records of its stream; its seed replaces the tick count below.
    if (mPlayingDemo)
    {
        std::string error;
        if (!LoadDemoFile(error))
        {
            mPlayingDemo = false;
            ShowError(error);
            ExitProcessClean(kExitStartFailed);
        }
    }
    LoadSettings();

    // 6.
    if (mScreenSaverMode)
        mSingleInstance = false;

    // 7.
    if (!KeepWorkingFolder(mProgramFolder))
        SetCurrentDirectoryA(mProgramFolder.c_str());

    // 8.
    RegisterMainPak();

    // 9.
    mNotifyMessage = RegisterWindowMessageA((mProductName + "Notify").c_str());

    // 10.
    mMutex = CreateMutexA(nullptr, TRUE, (mProductName + "Mutex").c_str());
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        OnSecondInstance();

    // 11. and 12. (the demo file was read with the command line)
    if (!mPlayingDemo)
        mRandomSeed = GetTickCount();
    SeedRandom(mRandomSeed);

    // 13.
    std::srand(GetTickCount());

    // 14.
    WNDCLASSA mainClass = {};
    mainClass.style = CS_DBLCLKS;
    mainClass.lpfnWndProc = &VeskAppBase::MainWindowProc;
    mainClass.hInstance = nullptr;
    mainClass.hIcon = LoadIconA(nullptr, "IDI_MAIN_ICON");
    mainClass.lpszClassName = "MainWindow";
    RegisterClassA(&mainClass);
    WNDCLASSA invisibleClass = {};
    invisibleClass.lpfnWndProc = &VeskAppBase::MainWindowProc;
    invisibleClass.lpszClassName = "InvisWindow";
    RegisterClassA(&invisibleClass);

    // 15.
    mInvisibleHWnd =
        CreateWindowExA(0, "InvisWindow", mTitle.c_str(), 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(mInvisibleHWnd, GWL_USERDATA, (LONG_PTR)this);

    // 16.
    CreateCustomCursors();

    // 17.
    BeforeMainWindow();

    // 18.
    Rect screen(0, 0, mWidth, mHeight);
    mWidgetManager->Resize(screen, screen);

    // 19.
    if (mIsWindowed &&
        (mWidth >= GetSystemMetrics(SM_CXFULLSCREEN) || mHeight >= GetSystemMetrics(SM_CYFULLSCREEN)))
    {
        mIsWindowed = false;
        mForcedFullScreen = true;
    }

    // 20.
    if (mFullScreenByDisplayChange && !mIsWindowed && !mPlayingDemo)
        ChangeDesktopMode();
    CreateMainWindow();

    // 21.
    if (mPlayingDemo)
        ReadStartupDisplayRecord();

    // 22.
    if (!mSoundManager)
        mSoundManager = new DSoundManager(mNoSound ? nullptr : mHWnd, mUseFMod);

    // 23.
    SetSfxVolume(mSfxVolume);
    mMusicInterface = MakeMusicPlayer(mInvisibleHWnd);
    SetMusicVolume(mMusicVolume);

    // 24.
    if (mScreenSaverMode)
        SetCursorKind(CURSOR_HIDDEN);

    // 25.
    AfterInit();
    mInitialised = true;
}

void VeskAppBase::SetUpWritableDataFolder()
{
    if (!IsWindowsVistaOrLater())
        return;
    HMODULE shell = LoadLibraryA("shell32.dll");
    SHGETFOLDERPATHA getFolder =
        shell ? (SHGETFOLDERPATHA)(void (*)())GetProcAddress(shell, "SHGetFolderPathA") : nullptr;
    if (!getFolder)
    {
        if (shell)
            FreeLibrary(shell);
        shell = LoadLibraryA("shfolder.dll");
        getFolder = shell ? (SHGETFOLDERPATHA)(void (*)())GetProcAddress(shell, "SHGetFolderPathA") : nullptr;
    }
    if (getFolder)
    {
        char path[MAX_PATH] = {0};
        if (getFolder(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path) >= 0)
        {
            std::string folder = StripTrailingSeparator(path) + "\\" + mFullCompanyName + "\\" + mProductName;
            SetWritableDataFolder(folder);
            if (!IsAbsoluteDemoPath(mDemoFileName))
                mDemoFileName = GetWritableDataFolder() + mDemoFileName;
        }
    }
    if (shell)
        FreeLibrary(shell);
}

bool VeskAppBase::IsAbsoluteDemoPath(const std::string& thePath)
{
    // A Linux path from the root counts as absolute as well.
    return (!thePath.empty() && thePath[0] == '/') || (thePath.size() > 1 && thePath[1] == ':') ||
           (thePath.size() > 2 && thePath[2] == '\\');
}

void VeskAppBase::RegisterMainPak()
{
    gPakInterface.AddArchive("main.pak");
}

void VeskAppBase::Start()
{
    if (mShutdown)
        return;
    LaunchCursorThread();
    if (mStartLoaderOnStart)
        LaunchLoader();
    ShowWindow(mHWnd, SW_SHOW);
    SetFocus(mHWnd);
    timeBeginPeriod(1);
    mRunning = true;
    mRunStartTick = timeGetTime();
    mLastInputTick = mRunStartTick;
    mLastTimeCheck = mRunStartTick;

    RunMainLoop();

    DeletePendingWidgets();
    mRunning = false;
    WaitForLoaderThread();

    uint32_t elapsed = timeGetTime() - mRunStartTick;
    OutputDebugStringA(FormatText("Seconds       = %g\r\n", elapsed / 1000.0).c_str());
    OutputDebugStringA(FormatText("Sleep Count   = %d\r\n", mSleepCount).c_str());
    OutputDebugStringA(FormatText("Update Count  = %d\r\n", (int)mUpdateCount).c_str());
    OutputDebugStringA(FormatText("Draw Count    = %d\r\n", (int)mDrawCount).c_str());
    OutputDebugStringA(FormatText("Draw Time     = %d\r\n", mDrawTime).c_str());
    OutputDebugStringA(FormatText("Screen Blt    = %d\r\n", mLastPresentTime).c_str());
    if (mDrawTime + mLastPresentTime > 0)
        OutputDebugStringA(
            FormatText("Avg FPS       = %d\r\n", (int)mDrawCount * 1000 / (mDrawTime + mLastPresentTime))
                .c_str());

    timeEndPeriod(1);
    AfterMainLoop();
    SaveSettings();
}

void VeskAppBase::Shutdown()
{
    if (mPrimaryThreadId != 0 && GetCurrentThreadId() != mPrimaryThreadId)
    {
        mShutdownRequested = true;
        return;
    }
    if (mShutdown)
        return;
    mLeaveLoop = true;
    mShutdown = true;
    BeforeShutdown();
    if (mPlayingDemo)
    {
        SetMusicVolume(mSavedMusicVolume);
        SetSfxVolume(mSavedSfxVolume);
    }
    while (mCursorThreadRunning)
        Sleep(10);
    if (mMusicInterface)
        mMusicInterface->StopAllSongs();
    if (mHWnd && !mIsPhysicallyWindowed && mDisplay && mDisplay->mDirectDraw7)
        mDisplay->mDirectDraw7->RestoreDisplayMode();
    if (mFullScreenByDisplayChange)
        RestoreDesktopMode();
    if (mHWnd)
        ShowWindow(mHWnd, SW_HIDE);
    if (mSettingsLoaded)
        SaveSettings();
    ImageLib::FreeJPEG2000();
}

void VeskAppBase::OnCrash()
{
    SetMusicVolume(0);
    if (mHWnd)
        ShowWindow(mHWnd, SW_HIDE);
    mCrashed = true;
    ApplyCursor();
}

std::string VeskAppBase::GetCrashText()
{
    uint32_t seconds = (GetTickCount() - mStartTick) / 1000;
    std::string loaded =
        FormatText("%02d:%02d:%02d", (int)(seconds / 3600), (int)(seconds / 60 % 60), (int)(seconds % 60));
    return "Product: " + mProductName + "\r\nVersion: " + mProductVersion + "\r\nTime Loaded: " + loaded +
           "\r\nFullscreen: " + (mIsWindowed ? "No" : "Yes") +
           "\r\nPrimary ThreadId: " + FormatText("%X", (unsigned)mPrimaryThreadId) + "\r\n";
}

void VeskAppBase::OnInstanceMessage(int theType, LPARAM theParam)
{
    if (theType == 0)
    {
        if (mHWnd && IsWindowEnabled(mHWnd))
        {
            if (IsIconic(mHWnd))
                ShowWindow(mHWnd, SW_RESTORE);
            SetForegroundWindow(mHWnd);
            SetActiveWindow(mHWnd);
        }
    }
    else if (theType == 1)
        PostMessageA(HWND_BROADCAST, (UINT)theParam, (WPARAM)mHWnd, (LPARAM)-1);
}

void VeskAppBase::OnSecondInstance()
{
    if (!mSingleInstance)
        return;
    if (mNotifyMessage)
        PostMessageA(HWND_BROADCAST, mNotifyMessage, 0, 0);
    ExitProcessClean(0);
}

void VeskAppBase::PutTextOnClipboard(const std::string& theText)
{
    if (mPlayingDemo || !OpenClipboard(mHWnd))
        return;
    EmptyClipboard();
    HGLOBAL narrow = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, theText.size() + 1);
    if (narrow)
    {
        std::memcpy(GlobalLock(narrow), theText.c_str(), theText.size() + 1);
        GlobalUnlock(narrow);
        SetClipboardData(CF_TEXT, narrow);
    }
    int chars = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, theText.c_str(), (int)theText.size(), nullptr, 0);
    HGLOBAL wide = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, (size_t)(chars + 1) * 2);
    if (wide)
    {
        WCHAR* units = (WCHAR*)GlobalLock(wide);
        MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, theText.c_str(), (int)theText.size(), units, chars);
        units[chars] = 0;
        GlobalUnlock(wide);
        SetClipboardData(CF_UNICODETEXT, wide);
    }
    CloseClipboard();
}

void VeskAppBase::OnDialogButtonPressed(int theDialogId, int theButtonId)
{
    if (theButtonId == 1000)
        OnButtonPressed(theDialogId + 2000);
    else if (theButtonId == 1001)
        OnButtonPressed(theDialogId + 3000);
}

void VeskAppBase::OnDialogButtonClicked(int theDialogId, int theButtonId)
{
    if (theButtonId == 1000)
        OnButtonClicked(theDialogId + 2000);
    else if (theButtonId == 1001)
        OnButtonClicked(theDialogId + 3000);
}

double VeskAppBase::GetMusicVolume()
{
    return mMusicVolume;
}

double VeskAppBase::GetSfxVolume()
{
    return mSfxVolume;
}

bool VeskAppBase::IsMuted()
{
    return mMuteCount > 0;
}

double VeskAppBase::GetSystemVolume()
{
    return mSoundManager ? mSoundManager->GetMixerVolume() : 0.0;
}

void VeskAppBase::SetSystemVolume(double theVolume)
{
    mSfxVolume = theVolume;
    if (mSoundManager)
        mSoundManager->SetMixerVolume(theVolume);
}

void VeskAppBase::SetMusicVolume(double theVolume)
{
    mMusicVolume = theVolume;
    if (mMusicInterface)
        mMusicInterface->SetMusicLevel(mMuteCount > 0 ? 0.0 : theVolume);
}

void VeskAppBase::SetSfxVolume(double theVolume)
{
    mSfxVolume = theVolume;
    if (mSoundManager)
        mSoundManager->SetEffectsVolume(mMuteCount > 0 ? 0.0 : theVolume);
}

void VeskAppBase::Mute(bool autoMute)
{
    ++mMuteCount;
    if (autoMute)
        ++mAutoMuteCount;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void VeskAppBase::Unmute(bool autoMute)
{
    if (mMuteCount > 0)
    {
        --mMuteCount;
        if (autoMute)
            --mAutoMuteCount;
    }
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

} // namespace Vesk
