// The game's one display device: sets DirectDraw up for the main window,
// windowed or full screen, presents each frame with the software cursor on
// top, keeps the set of live surface pictures, and guards surfaces, cursor
// and pictures with one recursive lock.
#pragma once

#include <ddraw.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "framework/display/FlipChainChanges.h"
#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/Rect.h"
#include "framework/services/CriticalLock.h"
#include "framework/services/Fraction.h"

namespace Vesk
{
class D3DInterface;
class D3DTester;
class DDImage;
class Image;
class MemoryImage;
class DisplayHost;

enum DisplayResult
{
    RESULT_OK = 0,
    RESULT_FAIL = 1,
    RESULT_DD_CREATE_FAIL = 2,
    RESULT_SURFACE_FAIL = 3,
    RESULT_EXCLUSIVE_FAIL = 4,
    RESULT_DISPCHANGE_FAIL = 5,
    RESULT_INVALID_COLORDEPTH = 6,
    RESULT_3D_FAIL = 7
};

// What set-up and presentation take from the application and the system.
// They are copied from the application (and the desktop size from the
// system metrics) at every Initialise and Present; a display made without
// an application keeps whatever was stored here.
struct DisplayOptions
{
    int mWidth = 640;
    int mHeight = 480;
    int mColorDepth = 16;
    int mDesktopWidth = 1024;
    int mDesktopHeight = 768;
    bool mAllowPageFlip = true;
    bool mSystemBoxShown = false;
    bool mWaitForVSync = false;
    bool mSoftVSync = true;
    bool mResizableWindow = false;
    bool mWidenToAspect = false;
    Fraction mTargetAspect; // 4:3 unless changed
    bool mAutoDetect3D = false;
    bool mTest3D = false;
    bool mPlayingDemo = false;
    int mMinVidMemory = 6;
    int mRecVidMemory = 14;
    DisplayOptions() { mTargetAspect.SetReduced(4, 3); }
};

// True when blue's mask lies below green's and green's below red's on the
// screen; recomputed after every surface the display creates.
extern bool gDisplayRGBOrder;

// candidate is narrower than reference.
bool IsNarrowerAspect(const Fraction& theReference, const Fraction& theCandidate);

class DDInterface : public NativeDisplay
{
public:
    DisplayHost* mApp;
    D3DInterface* mD3DInterface;
    D3DTester* mD3DTester;
    bool mIs3D;
    CriticalLock mDisplayLock;
    // read by the cursor thread without the lock
    std::atomic<bool> mPresenting;
    IDirectDraw* mDirectDraw;
    IDirectDraw7* mDirectDraw7;
    IDirectDrawSurface* mPrimarySurface;
    IDirectDrawSurface* mSecondarySurface;
    IDirectDrawSurface* mDrawSurface;
    IDirectDrawSurface* mStepDownSurfaces[4];
    int mWidth;
    int mHeight;
    Fraction mAspect;
    int mDesktopWidth;
    int mDesktopHeight;
    Fraction mDesktopAspect;
    bool mLetterboxed;
    int mDisplayWidth;
    int mDisplayHeight;
    Fraction mDisplayAspect;
    Rect mPresentationRect;
    int mColorDepth;
    int mRefreshRate;
    int mMillisecondsPerFrame;
    int mScanLineFailures;
    int* mRedAddTable;
    int* mGreenAddTable;
    int* mBlueAddTable;
    bool mInitialized;
    HWND mHWnd;
    bool mIsWindowed;
    DDImage* mFrameImage;
    std::set<DDImage*> mLiveImages;
    bool mVideoMemoryFrame;
    int mInitCount;
    int mCursorWidth;
    int mCursorHeight;
    Image* mCursorImage;
    bool mCursorDrawn;
    IDirectDrawSurface* mOldCursorArea;
    IDirectDrawSurface* mNewCursorArea;
    DDImage* mOldCursorAreaImage;
    DDImage* mNewCursorAreaImage;
    std::string mErrorText;

    DisplayOptions mOptions;

public:
    explicit DDInterface(DisplayHost* theApp);
    ~DDInterface() override;

    DisplayResult Initialise(HWND theWindow, bool isWindowed);
    static std::string DescribeResult(int theResult);
    bool StepFailed(const char* theStep, HRESULT theResult);
    HRESULT CreateSurface(DDSURFACEDESC2* theDesc, IDirectDrawSurface** theSurface);
    void ClearSurface(IDirectDrawSurface* theSurface);
    bool Run3DTest(HWND theWindow);
    void ResizeWindowedOutput(int theWidth, int theHeight);
    void UseVideoMemoryFrame(bool videoMemory);
    DDImage* GetFrameImage() { return mFrameImage; }
    // An opaque picture on a surface of the frame's size and pixel layout,
    // for a layer drawn once and copied into frames; null without a frame in
    // system memory. The caller owns it.
    DDImage* CreateFrameLayer();
    void AddLiveImage(DDImage* theImage);
    void RemoveLiveImage(DDImage* theImage);
    void ForgetTexture(MemoryImage* theImage);
    void Cleanup();

    bool Present(const Rect* theRect);
    // Tells the present that the frame, whose write stamp was theBefore,
    // changed only inside theRects (frame pixels) and now has the stamp
    // theAfter: a full-screen present then copies little more than that.
    void FrameChanged(uint64_t theBefore, const std::vector<Rect>& theRects, uint64_t theAfter);
    void MoveCursor(int theX, int theY);
    bool ChangeCursorImage(Image* theImage);

    // The cursor positions, each one word so the cursor thread and the
    // main thread never see half of a move: the requested centre (written
    // by the cursor thread) and the centre where it was last drawn.
    void SetCursorPosition(int theX, int theY) { mCursorPosition = PackPosition(theX, theY); }
    void GetCursorPosition(int& theX, int& theY) const { UnpackPosition(mCursorPosition, theX, theY); }
    void GetCursorDrawnPosition(int& theX, int& theY) const { UnpackPosition(mCursorDrawnPosition, theX, theY); }

    // Copies the application's settings and the desktop's size into
    // mOptions (nothing without an application).
    void ReadOptions();
    // Only the application's settings: asking for the desktop's size costs a
    // round trip to the window system, and it counts only at set-up.
    void ReadAppOptions();

private:
    void DrawCursor(IDirectDrawSurface* theSurface, bool screenCoordinates);
    bool RestoreCursorArea(IDirectDrawSurface* theSurface);
    // The cursor was drawn or taken away over theSquare (frame pixels) of
    // theSurface.
    void CursorSquareChanged(IDirectDrawSurface* theSurface, const Rect& theSquare);
    // Copies the frame into the back buffer: only what changed since it last
    // held the frame, when that is known.
    HRESULT CopyFrameToBack(const RECT& theSource, const RECT& theDest);
    void MoveCursorOnScreen(IDirectDrawSurface* thePrimary, int theX, int theY);
    void DrawCursorPicture(DDImage* theArea, int theX, int theY);
    bool SaveUnderCursor(IDirectDrawSurface* theArea, RECT& theAreaRect, IDirectDrawSurface* theSurface,
                         RECT& theScreenRect);
    POINT ClientOrigin() const;
    // theCursorLeft: whether the cursor drawn into the frame is still there.
    HRESULT PresentWindowed(RECT& theSource, RECT& theDest, bool& theCursorLeft);
    HRESULT SplitAtScanLine(IDirectDrawSurface* theSource, const RECT& theSourceRect, const RECT& theDest,
                            bool& presented);
    void BuildLayout(const DDSURFACEDESC& theDesc);
    void SetDrawnPosition(int theX, int theY) { mCursorDrawnPosition = PackPosition(theX, theY); }

    static uint64_t PackPosition(int theX, int theY)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(theX)) << 32) | static_cast<uint32_t>(theY);
    }
    static void UnpackPosition(uint64_t theWord, int& theX, int& theY)
    {
        theX = static_cast<int32_t>(static_cast<uint32_t>(theWord >> 32));
        theY = static_cast<int32_t>(static_cast<uint32_t>(theWord));
    }

    std::atomic<uint64_t> mCursorPosition;
    std::atomic<uint64_t> mCursorDrawnPosition;
    FlipChainChanges mFlipChanges;
    std::vector<Rect> mBackRects;
};
}
