// The one application object: owns the main window, the display device, the
// widget, resource and sound managers, runs start-up, the fixed-rate main
// loop and shutdown, and is the single door to settings, data files and the
// user. Its virtual operations are the framework's extension points.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/app/DemoFile.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/SharedImageHandle.h"
#include "framework/services/Common.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/WidgetHost.h"

namespace Vesk
{

class Buffer;
class DDImage;
class DDInterface;
class Dialog;
class Image;
class MemoryImage;
class MusicInterface;
class ResourceManager;
class SharedImageHandle;
class SoundManager;
class Widget;
class WidgetManager;

// Exit code of a start-up that cannot go on (missing libraries, a bad
// command line, a demo that cannot be loaded, a display that cannot start).
const int kExitStartFailed = 1;

enum PumpState
{
    PUMP_MESSAGES = 0,
    PUMP_READY = 1,
    PUMP_UPDATED = 2,
    PUMP_DONE = 3
};

enum DemoRecordKind
{
    REC_MOUSE_AT = 0,
    REC_APP_ACTIVE = 1,
    REC_RESIZED = 2,
    REC_KEY_PRESS = 3,
    REC_KEY_RELEASE = 4,
    REC_CHAR = 5,
    REC_CLOSE = 6,
    REC_MOUSE_IN = 7,
    REC_MOUSE_OUT = 8,
    REC_LOADED = 9,
    REC_REG_GET = 11,
    REC_REG_PUT = 12,
    REC_FILE_CHECK = 14,
    REC_FILE_LOAD = 15,
    REC_FILE_SAVE = 16,
    REC_HTTP_STATUS = 17,
    REC_DATA = 18,
    REC_WHEEL = 21,
    REC_DISPLAY = 23,
    REC_NOP = 31
};

// The short mouse form's two kinds.
enum DemoShortKind
{
    REC_SHORT_MOVE = 0,
    REC_SHORT_BUTTON = 1
};

const uint32_t kDemoMagic = 0x42BEEF78;

struct QueuedMessage
{
    HWND mHWnd;
    UINT mMessage;
    WPARAM mWParam;
    LPARAM mLParam;
};

struct PendingDelete
{
    int mDepth;
    Widget* mWidget;
};

typedef std::pair<std::string, std::string> SharedImageKey;
typedef std::map<SharedImageKey, SharedImage> SharedImageMap;
typedef std::map<int, Dialog*> DialogMap;
typedef std::list<Dialog*> DialogList;
typedef std::list<QueuedMessage> MessageQueue;
typedef std::set<MemoryImage*> MemoryImageSet;

class VeskAppBase : public ButtonListener, public WidgetHost
{
public:
    // --- identity and paths (lifecycle, product layer) ---
    uint32_t mRandomSeed;
    std::string mCompanyName;
    std::string mFullCompanyName;
    std::string mProductName;
    std::string mTitle;
    std::string mRegistryKey;
    std::string mProgramFolder;
    std::string mProductVersion;

    // --- window and display ---
    int mPreferredX;
    int mPreferredY;
    int mWidth;
    int mHeight;
    int mFullScreenBitDepth;
    HWND mHWnd;
    HWND mInvisibleHWnd;
    DDInterface* mDisplay;
    bool mIsWindowed;
    bool mIsPhysicallyWindowed;
    bool mForcedFullScreen;
    bool mForcedWindowed;
    bool mFullScreenFlip;
    bool mAllowAltEnter;
    bool mMaximizeBox;
    // The window may be resized; its client area keeps 4:3.
    bool mResizableWindow;
    // Full screen by changing the desktop's mode to the game's size; the
    // other programs' windows are put back where they were afterwards.
    bool mFullScreenByDisplayChange;
    std::vector<std::pair<HWND, RECT>> mDesktopWindowRects;
    bool mVideoMemoryFrame;
    bool mCenterFrame;
    Rect mScreenBounds;
    int mRefreshRate;
    bool mAutoEnable3D;
    bool mRun3DTest;
    int mMin3DVideoMemory;
    int mRecommended3DVideoMemory;
    bool m3DChangedThisRun;

    // --- message queue and focus ---
    MessageQueue mMessageQueue;
    uint32_t mLastInputTick;
    bool mMouseInWindow;
    bool mActive;
    bool mMinimized;
    bool mPhysicallyMinimized;
    bool mHasFocus;
    bool mDisabled;
    bool mCtrlDown;
    bool mAltDown;
    bool mDebugKeysOn;
    bool mMuteWhenInactive;
    bool mAllowPowerSaving;
    bool mSystemBoxActive;
    bool mClosedByUser;
    uint32_t mLastTimerTick;
    uint32_t mTimerRunStart;

    // --- sound ---
    double mMusicVolume;
    double mSfxVolume;
    bool mNoSound;
    bool mUseFMod;
    int mMuteCount;
    int mAutoMuteCount;
    MusicInterface* mMusicInterface;
    SoundManager* mSoundManager;

    // --- run state ---
    bool mCommandLineRead;
    HANDLE mMutex;
    bool mSingleInstance;
    UINT mNotifyMessage;
    WidgetManager* mWidgetManager;
    ResourceManager* mResourceManager;
    DialogMap mDialogMap;
    DialogList mDialogList;
    uint32_t mPrimaryThreadId;
    bool mCrashed;
    std::atomic<bool> mShutdown;
    bool mLeaveLoop;
    bool mInitialised;
    uint32_t mStartTick;
    bool mScreenSaverMode;
    bool mSettingsLoaded;
    bool mRunning;
    bool mStartLoaderOnStart;
    std::atomic<bool> mCursorThreadRunning;
    std::atomic<bool> mShutdownRequested;
    bool mLastRunClean;
    HCURSOR mHandCursor;
    HCURSOR mGrabCursor;
    unsigned char mSaturationTable[512];

    // --- cursor and pictures ---
    CursorKind mCursorKind;
    DDImage* mCursorImages[NUM_CURSORS];
    bool mCustomCursors;
    std::atomic<bool> mCursorChanged;
    MemoryImageSet mImageSet;
    SharedImageMap mSharedImageMap;
    bool mSharedImagesDirty;
    bool mWriteToCache;
    bool mUseDataFileCache;

    // --- main loop and timing ---
    int mFrameTime;
    double mUpdateMultiplier;
    double mTimeDebt;
    uint32_t mLastTimeCheck;
    int mUpdatesWithoutDraw;
    bool mUpdatedSinceDraw;
    bool mDrawing;
    int mPumpState;
    int mPumpDepth;
    std::atomic<int> mUpdateCount;
    std::atomic<int> mDrawCount;
    int mSleepCount;
    int mDrawTime;
    int mLastPresentTime;
    std::atomic<uint32_t> mLastDrawTick;
    std::atomic<uint32_t> mNextDrawTick;
    bool mPaused;
    int mStepMode;
    bool mWaitForVSync;
    std::atomic<bool> mLoaderStarted;
    std::atomic<bool> mLoaderFinished;
    std::atomic<bool> mLoadingDone;
    std::atomic<bool> mLoaderRunning;
    HANDLE mLoaderThread;
    HANDLE mCursorThread;
    std::list<PendingDelete> mPendingDeletes;
    uint32_t mRunStartTick;

    // --- demo recording and playback (filled in by the demo code) ---
    bool mRecordingDemo;
    bool mPlayingDemo;
    std::string mDemoPrefix;
    std::string mDemoFileName;
    Buffer* mDemoBuffer;
    std::vector<DemoMarker> mDemoMarkers;
    int mDemoLength;
    std::atomic<int> mDemoMouseX;
    std::atomic<int> mDemoMouseY;
    // False until the recording's first mouse message: that one always
    // carries its position, which the widgets see even at (0, 0).
    bool mDemoMousePlaced = false;
    int mLastDemoUpdate;
    bool mDemoNeedHeader;
    bool mDemoRecordIsMouse;
    int mDemoRecordKind;
    bool mDemoLoadingDone;
    int mDemoJumpTarget;
    bool mDemoFastForward;
    bool mDemoSingleStep;
    bool mFastForwardMuted;
    double mSavedMusicVolume;
    double mSavedSfxVolume;

    // --- web pages ---
    bool mUrlPending;
    std::string mPendingUrl;
    bool mShutdownAfterUrl;
    uint32_t mUrlOpenTick;

    // --- debug overlays ---
    bool mShowStatsOverlay;
    int mStatsOverlayKind;

    // --- property maps ---
    std::map<std::string, WideString> mStringProperties;
    std::map<std::string, bool> mBoolProperties;
    std::map<std::string, int> mIntProperties;
    std::map<std::string, double> mDoubleProperties;
    std::map<std::string, std::vector<std::string>> mStringVectorProperties;

public:
    VeskAppBase();

    // Slot order after the ButtonListener operations.
    virtual bool RunTimingStep(bool allowSleep);
    virtual void TickUpdate();
    virtual bool RunUpdate();
    virtual void SmoothUpdate(float theFraction);
    virtual void CreateMainWindow();
    // The desktop mode change of mFullScreenByDisplayChange and its undoing.
    void ChangeDesktopMode();
    void RestoreDesktopMode();
    void RecordDesktopWindows();
    virtual void ApplyCursor();
    virtual void ReinitAllImages();
    virtual void DropImagesNativeData();
    virtual void DropImagesExtraData();
    virtual void OnLoadingDone() {}
    virtual ~VeskAppBase();
    virtual MusicInterface* MakeMusicPlayer(HWND theWindow);
    virtual void AfterInit() {}
    virtual void BeforeShutdown() {}
    virtual void AfterMainLoop() {}
    virtual void LoadInBackground() {}
    virtual void SaveSettings();
    virtual void LoadSettings();
    virtual Dialog* MakeDialog(int theId, bool isModal, const std::string& theTitle,
                               const std::string& theBody, const std::string& theFooter, int theButtons);
    virtual void BeforeMainWindow() {}
    virtual void EnterSystemBox();
    virtual void LeaveSystemBox();
    virtual int ShowMessageBoxWide(const WideString& theText, const WideString& theTitle, int theFlags);
    virtual int ShowMessageBox(const std::string& theText, const std::string& theTitle, int theFlags);
    virtual void ShowErrorWide(const WideString& theText);
    void ShowError(const std::string& theText) override;
    virtual void AppendErrorLog(const std::string& theText);
    virtual void DeleteWidgetLater(Widget* theWidget);
    virtual void OnBrowserOpenFailed(const std::string& theAddress);
    virtual void OnBrowserOpened(const std::string& theAddress);
    virtual bool OpenInBrowser(const std::string& theAddress, bool shutdownAfter);
    virtual std::string ReadProductVersion(const std::string& thePath);
    virtual void OnCrash();
    virtual std::string GetCrashText();
    virtual void AddCrashReportFields(DefinesMap& theFields) { (void)theFields; }
    virtual void Shutdown();
    virtual void ReadCommandLine();
    virtual void SplitCommandLine(const std::string& theText);
    virtual void ApplyCommandLineOption(const std::string& theName, const std::string& theValue);
    virtual void OnInstanceMessage(int theType, LPARAM theParam);
    virtual void OnSecondInstance();
    virtual void Start();
    virtual void Init();
    virtual void BeforeDisplayInit() {}
    virtual void AfterDisplayInit() {}
    virtual bool KeepWorkingFolder(const std::string& theFolder)
    {
        (void)theFolder;
        return false;
    }
    virtual void PlaySoundPanned(int theSoundId, int thePan);
    virtual void PlaySoundOnce(int theSoundId);
    virtual double GetSystemVolume();
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    virtual void SetSystemVolume(double theVolume);
    virtual void SetMusicVolume(double theVolume);
    virtual void SetSfxVolume(double theVolume);
    virtual void Mute(bool autoMute = false);
    virtual void Unmute(bool autoMute = false);
    virtual double GetLoadProgress();
    virtual DDImage* ReadImageFile(const std::string& theFileName, bool commitBits = true);
    virtual SharedImageHandle PutSharedImage(const std::string& theFileName, const std::string& theVariant,
                                             DDImage* theImage, bool* isNew = nullptr);
    SharedImageHandle FindSharedImage(const std::string& theFileName, const std::string& theVariant,
                                      bool* isNew = nullptr) override;
    virtual void SetScreenMode(bool wantWindowed, bool is3D, bool force = false);
    virtual void SetWindowedMode(bool wantWindowed);
    virtual void ReapplyScreenMode();
    virtual void SetVideoMemoryDrawing(bool videoMemory);
    virtual Dialog* OpenDialog(int theId, bool isModal, const std::string& theTitle,
                               const std::string& theBody, const std::string& theFooter, int theButtons);
    virtual Dialog* FindDialog(int theId);
    virtual void AttachDialog(Dialog* theDialog);
    virtual void AttachDialogWithId(int theId, Dialog* theDialog);
    virtual bool CloseDialog(Dialog* theDialog);
    bool CloseDialogById(int theId) override;
    virtual bool CloseDialogFull(int theId, bool removeWidget, bool deleteWidget);
    virtual int CountDialogs();
    virtual void OnModalOpened() {}
    virtual void OnModalClosed() {}
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual bool SwallowsAltKey(int theChar);
    virtual bool OnDebugKey(int theKey);
    virtual bool OnDebugKeyImmediate(int theKey, bool ctrlDown, bool altDown);
    virtual void ShowVideoStats();
    virtual void OnCloseRequest() {}
    void On3DTestDone() override {}
    virtual std::string GetCrashReportFile() { return std::string(); }
    virtual bool VerifyFileSignature(const Buffer& theBuffer, const std::string& theFileName);
    virtual bool DrawFrame();
    // The earliest time of the frame after one presented at thePresent.
    uint32_t NextShownRefresh(uint32_t thePresent) const;
    virtual void PresentFrame(const Rect* theRect);
    virtual void LoadExtraProperties() {}
    virtual void RunMainLoop();
    bool PumpStep(bool& updated) override;
    virtual bool PumpUntilUpdate();
    virtual bool CanRestoreWindow() { return !mDisabled; }
    virtual bool PreviewWindowMessage(HWND theWindow, UINT theMessage, WPARAM theWParam, LPARAM theLParam,
                                      LRESULT& theResult);

    // What the pictures, the display and the widgets ask of the application.
    NativeDisplay* ScreenLayout() override;
    const unsigned char* SaturationTable() override { return mSaturationTable; }
    SharedImageHandle LoadGlyphSheet(const std::string& thePath) override;
    MemoryImage* CopyPicture(MemoryImage* theImage) override;
    void SharedImageUnused() override { mSharedImagesDirty = true; }
    void DescribeDisplay(DisplayOptions& theOptions) override;
    bool IsPlayingDemo() override { return mPlayingDemo; }
    std::string RegistryKey() override { return mRegistryKey; }
    bool IsMinimized() override { return mMinimized; }
    DDInterface* Display() override { return mDisplay; }
    HWND MainWindow() override { return mHWnd; }
    Image* ScreenImage() override;

    // ButtonListener / DialogListener faces.
    void OnDialogButtonPressed(int theDialogId, int theButtonId) override;
    void OnDialogButtonClicked(int theDialogId, int theButtonId) override;

    // --- lifecycle ---
    [[noreturn]] void ExitProcessClean(int theCode);
    void PutTextOnClipboard(const std::string& theText);
    void SetUpWritableDataFolder();
    static bool IsAbsoluteDemoPath(const std::string& thePath);
    void RegisterMainPak();
    void CreateCustomCursors();

    // --- window and queue ---
    static LRESULT CALLBACK MainWindowProc(HWND theWindow, UINT theMessage, WPARAM theWParam,
                                           LPARAM theLParam);
    int InitDisplay();
    bool HandleQueuedMessages();
    void RehupFocus();
    void ReleaseAllKeys();
    bool ScreenSaverFilter(HWND theWindow, UINT theMessage, WPARAM theWParam, LPARAM theLParam,
                           LRESULT& theResult);
    void NoteDisplayMode();
    static void PlaceOnWorkArea(const RECT& theWork, int theWidth, int theHeight, int& theX, int& theY);
    static uint32_t LastMonitorPowerTick();
    // The window rectangle being dragged to theEdge (a WMSZ_ value), pulled
    // to a 4:3 client area no wider than the screen.
    void KeepSizingAspect(RECT& theRect, int theEdge);
    void QueueMessage(HWND theWindow, UINT theMessage, WPARAM theWParam, LPARAM theLParam);
    void HandleTimerTick();
    void HandleMouseMessage(const QueuedMessage& theMessage);

    // --- properties ---
    std::string PropertyText(const std::string& theId, const std::string& theDefault);
    bool PropertyBool(const std::string& theName, bool theDefault);
    void SetPropertyText(const std::string& theId, const WideString& theText);
    void SetPropertyBool(const std::string& theName, bool theValue);
    void SetPropertyInt(const std::string& theName, int theValue);
    void SetPropertyDouble(const std::string& theName, double theValue);
    bool LoadPropertiesFile(const std::string& theFileName, bool checkSignature);
    void LoadResourceList();
    void ReportResourceError(bool exitAfter);

    // --- command line ---
    // thePath: the folder and the prefix of the numbered files.
    int PruneDemoFiles(const std::string& thePath, int theKeep, bool deleteOldest);
    std::string NumberedDemoFolder();

    // --- diagnostics: the frame as "_screenshots\imageN.png", and every
    // live picture with its cost in "_dump\imagelist.html" ---
    void SaveScreenshot();
    void DumpImages();

    // --- main loop and threads ---
    void AccountElapsedTime();
    void ResetUpdateClock();
    void CheckScreenSaverPause(uint32_t theNow);
    void DeletePendingWidgets();
    // A played demo that cannot go on now ends the step drawn and asleep.
    bool WaitForDemo(bool allowSleep);
    void LaunchLoader();
    static void LoaderThreadMain(VeskAppBase* theApp);
    void LaunchCursorThread();
    static void CursorThreadMain(VeskAppBase* theApp);
    void WaitForLoaderThread();

    // --- cursor, pictures and 3D ---
    void SetCursorKind(CursorKind theKind) override;
    void SetSoftwareCursors(bool on);
    void RegisterImage(MemoryImage* theImage) override;
    void UnregisterImage(MemoryImage* theImage) override;
    void Drop3DData(MemoryImage* theImage) override;
    void PurgeUnusedSharedImages();
    void DeleteSharedImages();
    DDImage* DuplicateImage(Image* theImage);
    DDImage* DuplicateImageRect(Image* theImage, const Rect& theRect);
    bool Is3DOn() override;
    bool Is3DSupported();
    bool Is3DRecommended();
    void Set3DMode(bool is3D, bool reinitialise);

    // --- registry settings and data files ---
    bool SettingWrite(const std::string& theValueName, DWORD theType, const BYTE* theData, DWORD theSize);
    bool SettingWriteText(const std::string& theValueName, const std::string& theText) override;
    bool SettingWriteInt(const std::string& theValueName, int theValue);
    bool SettingWriteBool(const std::string& theValueName, bool theValue);
    bool SettingRead(const std::string& theValueName, DWORD* theType, BYTE* theData, DWORD* theSize);
    bool SettingReadFromRoot(const std::string& theValueName, DWORD* theType, BYTE* theData, DWORD* theSize,
                             HKEY theRoot);
    bool SettingReadInt(const std::string& theValueName, int& theValue);
    bool SettingReadBool(const std::string& theValueName, bool& theValue);
    bool SettingReadText(const std::string& theValueName, std::string& theText);
    void SettingErase(const std::string& theValueName);
    bool WriteDataFile(const std::string& theFileName, const void* theData, size_t theSize);
    static bool WriteDataBuffer(const std::string& theFileName, const Buffer& theBuffer);
    bool ReadDataFile(const std::string& theFileName, Buffer& theBuffer, bool dontRecord = false);
    // The end of every data-file read: the buffer gets the bytes and the
    // outcome is recorded.
    bool FinishDataFileRead(bool ok, const std::vector<unsigned char>& bytes, Buffer& theBuffer, bool record);
    bool DataFileExists(const std::string& theFileName);
    bool IsScreenSaverMode() const { return mScreenSaverMode; }

    // --- debug overlays (prepared before each frame, drawn into it after) ---
    void UpdateFpsPicture();
    void UpdateMousePositionPicture(int theX, int theY);
    void UpdateDemoTimePicture();
    void PrepareStatsOverlay();
    void DrawStatsOverlay();
    std::string VideoStatsText();

    // --- demo recording and playback ---
    bool LoadDemoFile(std::string& theError);
    void SaveDemoFile();
    void DemoWriteUpdateDelta();
    bool DemoRecordDue();
    void ApplyDueDemoRecords();
    void DemoExchangeBuffer(Buffer& theBuffer);
    void DemoExchangeString(std::string& theText) override;
    void DemoExchangeBool(bool& theFlag) override;
    void OnDemoPlaybackKey(int theChar);
    void ToggleDemoSound();
    void ShowMarkerListDialog();
    void ShowJumpToTimeDialog();
    // Runs a playback dialog until answered, over the replayed screen.
    int RunPlaybackDialog(Dialog* theDialog);
    bool mPlaybackDialogOpen = false;
    // True while records are written: recording and not shut down.
    bool DemoRecordingNow() const { return mRecordingDemo && !mShutdown; }
    // Writes the header of a full-form record; the caller adds the payload.
    void DemoWriteRecordStart(int theKind);
    // The position records of a mouse message at (theX, theY), then the
    // button record of a button message.
    void DemoWriteMouse(int theX, int theY, UINT theMessage);
    // Playback: takes the next record for an inline reader (its header read,
    // the record consumed); the caller then reads the payload.
    void DemoTakeInlineRecord();
    int DemoBitsLeft() const;
    // The inline records of the settings and data files: recording writes
    // the outcome, playback returns the recorded one (false for a record
    // that does not fit the caller or the stream).
    void DemoWriteFlagRecord(int theKind, bool theFlag);
    bool DemoReadFlagRecord(int theKind);
    bool DemoReadRegistryRecord(DWORD* theType, BYTE* theData, DWORD* theSize);
    bool DemoReadFileRecord(Buffer& theBuffer);
    // Playback: the start-up display record after the main window exists.
    void ReadStartupDisplayRecord();
    // A mouse message's position as the widget manager sees it, kept inside
    // the range the demo stream can hold.
    void MessageMousePosition(LPARAM theLParam, int& theX, int& theY);
};

extern VeskAppBase* gApplication;

// The statistics overlay's pictures and frame-rate measure.
extern DDImage* gStatsPicture;
extern DDImage* gDemoTimePicture;
extern int gFpsFrameCount;
extern int gFpsValue;
extern bool gFpsRestart;
extern uint32_t gDemoTimeLastTick;

extern bool gPresentFailed;
extern bool gPausedForScreenSaver;
extern uint32_t gLastDisplayReinitTick;

} // namespace Vesk
