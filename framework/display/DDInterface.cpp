#include "framework/display/DDInterface.h"

#include <cstring>

#include "framework/display/D3DInterface.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DDImage.h"
#include "framework/display/DirectXErrorText.h"
#include "framework/display/DisplayHost.h"
#include "framework/services/Profiler.h"

namespace Vesk
{
bool gDisplayRGBOrder = false;

namespace
{
// Bound by name from the loaded ddraw.dll by every new display.
DirectDrawCreateFunc gDirectDrawCreate = nullptr;
DirectDrawCreateExFunc gDirectDrawCreateEx = nullptr;

template <typename T> void ReleaseInterface(T*& theInterface)
{
    if (theInterface != nullptr)
        theInterface->Release();
    theInterface = nullptr;
}

int LowestBit(uint32_t theMask)
{
    if (theMask == 0)
        return 0;
    int aBit = 0;
    while (!(theMask & 1u))
    {
        theMask >>= 1;
        ++aBit;
    }
    return aBit;
}

int HighestBit(uint32_t theMask)
{
    int aBit = -1;
    while (theMask != 0)
    {
        theMask >>= 1;
        ++aBit;
    }
    return aBit;
}

int* MakeAddTable(int theWidth)
{
    int aMax = (1 << theWidth) - 1;
    int* aTable = new int[2 * aMax + 1];
    for (int i = 0; i <= 2 * aMax; ++i)
        aTable[i] = i < aMax ? i : aMax;
    return aTable;
}

DDSURFACEDESC2 SurfaceDescription(int theWidth, int theHeight, DWORD theCaps)
{
    DDSURFACEDESC2 aDesc;
    std::memset(&aDesc, 0, sizeof aDesc);
    aDesc.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
    aDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    aDesc.dwWidth = static_cast<DWORD>(theWidth);
    aDesc.dwHeight = static_cast<DWORD>(theHeight);
    aDesc.ddsCaps.dwCaps = theCaps;
    return aDesc;
}
}

bool IsNarrowerAspect(const Fraction& theReference, const Fraction& theCandidate)
{
    if (theCandidate.mDenominator == 0 || theReference.mDenominator == 0)
        return false;
    return theCandidate.mNumerator * theReference.mDenominator / theCandidate.mDenominator <
               theReference.mNumerator ||
           theCandidate.mNumerator < theReference.mNumerator * theCandidate.mDenominator / theReference.mDenominator;
}

DDInterface::DDInterface(DisplayHost* theApp)
    : mApp(theApp), mD3DInterface(nullptr), mD3DTester(nullptr), mIs3D(false), mPresenting(false),
      mDirectDraw(nullptr), mDirectDraw7(nullptr), mPrimarySurface(nullptr), mSecondarySurface(nullptr),
      mDrawSurface(nullptr), mStepDownSurfaces{nullptr, nullptr, nullptr, nullptr}, mWidth(0), mHeight(0),
      mDesktopWidth(0), mDesktopHeight(0), mLetterboxed(false), mDisplayWidth(0), mDisplayHeight(0),
      mColorDepth(0), mRefreshRate(60), mMillisecondsPerFrame(16), mScanLineFailures(0), mRedAddTable(nullptr),
      mGreenAddTable(nullptr), mBlueAddTable(nullptr), mInitialized(false), mHWnd(nullptr), mIsWindowed(false),
      mFrameImage(nullptr), mVideoMemoryFrame(false), mInitCount(0), mCursorWidth(64), mCursorHeight(64),
      mCursorImage(nullptr), mCursorDrawn(false), mOldCursorArea(nullptr), mNewCursorArea(nullptr),
      mOldCursorAreaImage(nullptr), mNewCursorAreaImage(nullptr), mCursorPosition(0),
      mCursorDrawnPosition(0)
{
    mD3DInterface = new D3DInterface();
    HMODULE aModule = GetModuleHandleA("ddraw.dll");
    gDirectDrawCreate = nullptr;
    gDirectDrawCreateEx = nullptr;
    if (aModule != nullptr)
    {
        gDirectDrawCreate =
            reinterpret_cast<DirectDrawCreateFunc>(reinterpret_cast<void*>(GetProcAddress(aModule, "DirectDrawCreate")));
        gDirectDrawCreateEx = reinterpret_cast<DirectDrawCreateExFunc>(
            reinterpret_cast<void*>(GetProcAddress(aModule, "DirectDrawCreateEx")));
    }
}

DDInterface::~DDInterface()
{
    delete[] mRedAddTable;
    delete[] mGreenAddTable;
    delete[] mBlueAddTable;
    mRedAddTable = mGreenAddTable = mBlueAddTable = nullptr;
    Cleanup();
    delete mD3DInterface;
    delete mD3DTester;
}

std::string DDInterface::DescribeResult(int theResult)
{
    switch (theResult)
    {
    case RESULT_OK: return "RESULT_OK";
    case RESULT_FAIL: return "RESULT_FAIL";
    case RESULT_DD_CREATE_FAIL: return "RESULT_DD_CREATE_FAIL";
    case RESULT_SURFACE_FAIL: return "RESULT_SURFACE_FAIL";
    case RESULT_EXCLUSIVE_FAIL: return "RESULT_EXCLUSIVE_FAIL";
    case RESULT_DISPCHANGE_FAIL: return "RESULT_DISPCHANGE_FAIL";
    case RESULT_INVALID_COLORDEPTH: return "RESULT_INVALID_COLORDEPTH";
    default: return "RESULT_UNKNOWN";
    }
}

bool DDInterface::StepFailed(const char* theStep, HRESULT theResult)
{
    if (SUCCEEDED(theResult))
        return false;
    mErrorText = std::string(theStep) + ": " + DirectXErrorText(theResult);
    return true;
}

void DDInterface::Cleanup()
{
    CriticalLockGuard aGuard(mDisplayLock);
    mInitialized = false;
    mFlipChanges.Forget();
    mD3DInterface->ReleaseAll();
    delete mOldCursorAreaImage;
    delete mNewCursorAreaImage;
    mOldCursorAreaImage = mNewCursorAreaImage = nullptr;
    ReleaseInterface(mOldCursorArea);
    ReleaseInterface(mNewCursorArea);
    for (IDirectDrawSurface*& aSurface : mStepDownSurfaces)
        ReleaseInterface(aSurface);
    delete mFrameImage;
    mFrameImage = nullptr;
    ReleaseInterface(mDrawSurface);
    ReleaseInterface(mSecondarySurface);
    ReleaseInterface(mPrimarySurface);
    if (mDirectDraw != nullptr)
        mDirectDraw->SetCooperativeLevel(mHWnd, DDSCL_NORMAL);
    ReleaseInterface(mDirectDraw);
    ReleaseInterface(mDirectDraw7);
}

HRESULT DDInterface::CreateSurface(DDSURFACEDESC2* theDesc, IDirectDrawSurface** theSurface)
{
    CriticalLockGuard aGuard(mDisplayLock);
    HRESULT aResult;
    if (mDirectDraw7 != nullptr)
    {
        IDirectDrawSurface7* aSurface7 = nullptr;
        aResult = mDirectDraw7->CreateSurface(theDesc, &aSurface7, nullptr);
        if (FAILED(aResult))
            return aResult;
        aResult = aSurface7->QueryInterface(IID_IDirectDrawSurface, reinterpret_cast<void**>(theSurface));
        aSurface7->Release();
        if (FAILED(aResult))
            return aResult;
    }
    else if (mDirectDraw != nullptr)
    {
        DDSURFACEDESC aDesc;
        std::memset(&aDesc, 0, sizeof aDesc);
        aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
        aDesc.dwFlags = theDesc->dwFlags;
        aDesc.dwHeight = theDesc->dwHeight;
        aDesc.dwWidth = theDesc->dwWidth;
        aDesc.lPitch = theDesc->lPitch;
        aDesc.dwBackBufferCount = theDesc->dwBackBufferCount;
        aDesc.dwMipMapCount = theDesc->dwMipMapCount;
        aDesc.dwAlphaBitDepth = theDesc->dwAlphaBitDepth;
        aDesc.dwReserved = theDesc->dwReserved;
        aDesc.lpSurface = theDesc->lpSurface;
        aDesc.ddpfPixelFormat = theDesc->ddpfPixelFormat;
        aDesc.ddsCaps.dwCaps = theDesc->ddsCaps.dwCaps;
        aResult = mDirectDraw->CreateSurface(&aDesc, theSurface, nullptr);
        if (FAILED(aResult))
            return aResult;
    }
    else
        return DDERR_INVALIDOBJECT;

    if (mPrimarySurface != nullptr)
    {
        DDSURFACEDESC aPrimary;
        std::memset(&aPrimary, 0, sizeof aPrimary);
        aPrimary.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
        aPrimary.dwFlags = DDSD_PIXELFORMAT;
        DWORD aBits = 0;
        if (SUCCEEDED(mPrimarySurface->GetSurfaceDesc(&aPrimary)))
        {
            const DDPIXELFORMAT& aFormat = aPrimary.ddpfPixelFormat;
            gDisplayRGBOrder = aFormat.dwBBitMask < aFormat.dwGBitMask && aFormat.dwGBitMask < aFormat.dwRBitMask;
            aBits = aFormat.dwRGBBitCount;
        }
        if (aBits != 16 && aBits != 32)
        {
            ReleaseInterface(*theSurface);
            return DDERR_INVALIDPIXELFORMAT;
        }
    }
    return aResult;
}

void DDInterface::ClearSurface(IDirectDrawSurface* theSurface)
{
    if (theSurface == nullptr)
        return;
    DDSURFACEDESC aDesc;
    std::memset(&aDesc, 0, sizeof aDesc);
    aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
    if (FAILED(theSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr)))
        return;
    unsigned char* aRow = static_cast<unsigned char*>(aDesc.lpSurface);
    size_t aBytes = static_cast<size_t>(aDesc.dwWidth) * (mBitsPerPixel / 8);
    for (DWORD y = 0; y < aDesc.dwHeight; ++y, aRow += aDesc.lPitch)
        std::memset(aRow, 0, aBytes);
    theSurface->Unlock(nullptr);
}

void DDInterface::BuildLayout(const DDSURFACEDESC& theDesc)
{
    const DDPIXELFORMAT& aFormat = theDesc.ddpfPixelFormat;
    mBitsPerPixel = static_cast<int32_t>(aFormat.dwRGBBitCount);
    mRedMask = aFormat.dwRBitMask;
    mGreenMask = aFormat.dwGBitMask;
    mBlueMask = aFormat.dwBBitMask;
    mRedShift = LowestBit(mRedMask);
    mGreenShift = LowestBit(mGreenMask);
    mBlueShift = LowestBit(mBlueMask);
    mRedWidth = HighestBit(mRedMask) - mRedShift + 1;
    mGreenWidth = HighestBit(mGreenMask) - mGreenShift + 1;
    mBlueWidth = HighestBit(mBlueMask) - mBlueShift + 1;
    delete[] mRedAddTable;
    delete[] mGreenAddTable;
    delete[] mBlueAddTable;
    mRedAddTable = MakeAddTable(mRedWidth);
    mGreenAddTable = MakeAddTable(mGreenWidth);
    mBlueAddTable = MakeAddTable(mBlueWidth);
}

void DDInterface::ReadAppOptions()
{
    if (mApp != nullptr)
        mApp->DescribeDisplay(mOptions);
}

void DDInterface::ReadOptions()
{
    if (mApp == nullptr)
        return;
    ReadAppOptions();
    mOptions.mDesktopWidth = GetSystemMetrics(SM_CXSCREEN);
    mOptions.mDesktopHeight = GetSystemMetrics(SM_CYSCREEN);
}

DisplayResult DDInterface::Initialise(HWND theWindow, bool isWindowed)
{
    CriticalLockGuard aGuard(mDisplayLock);
    mInitialized = false;
    Cleanup();
    ReadOptions();

    HRESULT aCreateResult = DD_OK;
    if (gDirectDrawCreateEx != nullptr)
    {
        if (StepFailed("DirectDrawCreateEx", gDirectDrawCreateEx(nullptr, reinterpret_cast<LPVOID*>(&mDirectDraw7),
                                                                 IID_IDirectDraw7, nullptr)))
            return RESULT_DD_CREATE_FAIL;
        aCreateResult = mDirectDraw7->QueryInterface(IID_IDirectDraw, reinterpret_cast<void**>(&mDirectDraw));
        if (StepFailed("QueryrInterface IID_IDirectDraw", aCreateResult))
            return RESULT_DD_CREATE_FAIL;
    }
    else if (gDirectDrawCreate != nullptr)
        aCreateResult = gDirectDrawCreate(nullptr, &mDirectDraw, nullptr);
    else
        // a module with neither entry point: no DirectDraw, rather than a
        // call through a null pointer
        aCreateResult = static_cast<HRESULT>(0x887600DEu); // DDERR_NODIRECTDRAWSUPPORT

    if (Run3DTest(theWindow) && mD3DTester->RanAfresh() && mApp != nullptr)
        mApp->On3DTestDone();

    mHWnd = theWindow;
    mWidth = mOptions.mWidth;
    mHeight = mOptions.mHeight;
    mAspect.SetReduced(mWidth, mHeight);
    mDesktopWidth = mOptions.mDesktopWidth;
    mDesktopHeight = mOptions.mDesktopHeight;
    mDesktopAspect.SetReduced(mDesktopWidth, mDesktopHeight);
    mDisplayWidth = mWidth;
    mDisplayHeight = mHeight;
    mDisplayAspect = mAspect;
    mPresentationRect = Rect(0, 0, mWidth, mHeight);
    mColorDepth = mOptions.mColorDepth;
    mIsWindowed = isWindowed;
    mCursorDrawn = false;
    // a full-screen run before must not leave this one letterboxed
    mLetterboxed = false;
    TraceOut("Application requests %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(mWidth),
             static_cast<unsigned long>(mHeight), mAspect.mNumerator, mAspect.mDenominator);

    if (StepFailed("DirectDrawCreate", aCreateResult))
        return RESULT_DD_CREATE_FAIL;

    if (!isWindowed)
    {
        TraceOut("Desktop is           %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(mDesktopWidth),
                 static_cast<unsigned long>(mDesktopHeight), mDesktopAspect.mNumerator, mDesktopAspect.mDenominator);
        if (mIs3D && (IsNarrowerAspect(mDesktopAspect, mAspect) || mDisplayHeight > mDesktopHeight))
        {
            mDisplayWidth = mDesktopWidth;
            mDisplayHeight = mDesktopHeight;
            mDisplayAspect = mDesktopAspect;
            mLetterboxed = true;
            if (mOptions.mResizableWindow)
            {
                mAspect = mDesktopAspect;
                mWidth = mDesktopAspect.mNumerator * mHeight / mDesktopAspect.mDenominator;
                mPresentationRect = Rect(0, 0, mDesktopWidth, mDesktopHeight);
            }
            else
            {
                int aShownWidth = mWidth * mDesktopHeight / mHeight;
                mPresentationRect = Rect((mDesktopWidth - aShownWidth) / 2, 0, aShownWidth, mDesktopHeight);
            }
        }
        TraceOut("Display is           %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(mDisplayWidth),
                 static_cast<unsigned long>(mDisplayHeight), mDisplayAspect.mNumerator, mDisplayAspect.mDenominator);
        if (StepFailed("SetCooperativeLevel FullScreen",
                       mDirectDraw->SetCooperativeLevel(theWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN)))
            return RESULT_EXCLUSIVE_FAIL;
        if (StepFailed("SetDisplayMode FullScreen",
                       mDirectDraw->SetDisplayMode(mDisplayWidth, mDisplayHeight, mColorDepth)))
            return RESULT_DISPCHANGE_FAIL;
        DDSURFACEDESC2 aPrimary = SurfaceDescription(0, 0, DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX |
                                                               (mIs3D ? DDSCAPS_3DDEVICE : 0));
        aPrimary.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        aPrimary.dwBackBufferCount = 1;
        if (StepFailed("CreateSurface FullScreen Primary", CreateSurface(&aPrimary, &mPrimarySurface)))
            return RESULT_SURFACE_FAIL;
        DDSCAPS aBackCaps = {DDSCAPS_BACKBUFFER};
        if (StepFailed("GetAttachedSurface", mPrimarySurface->GetAttachedSurface(&aBackCaps, &mSecondarySurface)))
            return RESULT_SURFACE_FAIL;
        if (mLetterboxed)
        {
            ClearSurface(mPrimarySurface);
            ClearSurface(mSecondarySurface);
        }
        DDSURFACEDESC2 aDraw = SurfaceDescription(
            mWidth, mHeight,
            DDSCAPS_OFFSCREENPLAIN | (mIs3D ? DDSCAPS_VIDEOMEMORY | DDSCAPS_3DDEVICE : DDSCAPS_SYSTEMMEMORY));
        if (StepFailed("CreateSurface FullScreen DrawSurface", CreateSurface(&aDraw, &mDrawSurface)))
            return RESULT_SURFACE_FAIL;
        IDirectDrawClipper* aClipper = nullptr;
        if (StepFailed("CreateClipper FullScreen", mDirectDraw->CreateClipper(0, &aClipper, nullptr)))
            return RESULT_FAIL;
        if (SUCCEEDED(aClipper->SetHWnd(0, theWindow)))
            mPrimarySurface->SetClipper(aClipper);
        aClipper->Release();
        if (!mOptions.mAllowPageFlip)
            mDirectDraw->FlipToGDISurface();
    }
    else
    {
        TraceOut("Hack aspect is                   [%2d:%2d]\n", mOptions.mTargetAspect.mNumerator,
                 mOptions.mTargetAspect.mDenominator);
        if (mOptions.mWidenToAspect && IsNarrowerAspect(mOptions.mTargetAspect, mAspect) &&
            mOptions.mTargetAspect.mDenominator != 0)
        {
            mLetterboxed = true;
            mDisplayWidth = mOptions.mTargetAspect.mNumerator * mHeight / mOptions.mTargetAspect.mDenominator;
            mDisplayHeight = mHeight;
            mDisplayAspect = mOptions.mTargetAspect;
            POINT aOrigin = {0, 0};
            ClientToScreen(theWindow, &aOrigin);
            RECT aRect = {aOrigin.x - (mDisplayWidth - mWidth) / 2, aOrigin.y,
                          aOrigin.x - (mDisplayWidth - mWidth) / 2 + mDisplayWidth, aOrigin.y + mDisplayHeight};
            AdjustWindowRectEx(&aRect, static_cast<DWORD>(GetWindowLongA(theWindow, -16)), FALSE,
                               static_cast<DWORD>(GetWindowLongA(theWindow, -20)));
            MoveWindow(theWindow, aRect.left < 0 ? 0 : aRect.left, aRect.top < 0 ? 0 : aRect.top,
                       aRect.right - aRect.left, aRect.bottom - aRect.top, FALSE);
            if (mOptions.mResizableWindow)
            {
                mWidth = mDisplayWidth;
                mHeight = mDisplayHeight;
                mAspect = mOptions.mTargetAspect;
                mPresentationRect = Rect(0, 0, mDisplayWidth, mDisplayHeight);
            }
            else
                mPresentationRect = Rect((mDisplayWidth - mWidth) / 2, 0, mWidth, mHeight);
        }
        TraceOut("Window is            %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(mDisplayWidth),
                 static_cast<unsigned long>(mDisplayHeight), mDisplayAspect.mNumerator, mDisplayAspect.mDenominator);
        mDirectDraw->SetCooperativeLevel(theWindow, DDSCL_NORMAL);
        DDSURFACEDESC2 aPrimary = SurfaceDescription(0, 0, DDSCAPS_PRIMARYSURFACE | (mIs3D ? DDSCAPS_3DDEVICE : 0));
        aPrimary.dwFlags = DDSD_CAPS;
        HRESULT aPrimaryResult = CreateSurface(&aPrimary, &mPrimarySurface);
        if (aPrimaryResult == DDERR_INVALIDPIXELFORMAT)
            return RESULT_INVALID_COLORDEPTH;
        if (StepFailed("CreateSurface Windowed Primary", aPrimaryResult))
            return RESULT_SURFACE_FAIL;
        DDSURFACEDESC2 aDraw = SurfaceDescription(
            mWidth, mHeight,
            DDSCAPS_OFFSCREENPLAIN | (mIs3D ? DDSCAPS_VIDEOMEMORY | DDSCAPS_3DDEVICE : DDSCAPS_SYSTEMMEMORY));
        if (StepFailed("CreateSurface Windowed DrawSurface", CreateSurface(&aDraw, &mDrawSurface)))
            return RESULT_SURFACE_FAIL;
        IDirectDrawClipper* aClipper = nullptr;
        if (StepFailed("CreateClipper Windowed", mDirectDraw->CreateClipper(0, &aClipper, nullptr)))
            return RESULT_FAIL;
        if (SUCCEEDED(aClipper->SetHWnd(0, theWindow)))
            mPrimarySurface->SetClipper(aClipper);
        aClipper->Release();
    }

    TraceOut("Draw buffer is       %4lu x %4lu [%2d:%2d]\n", static_cast<unsigned long>(mWidth),
             static_cast<unsigned long>(mHeight), mAspect.mNumerator, mAspect.mDenominator);

    DWORD aFrequency = 0;
    HRESULT aFrequencyResult = mDirectDraw->GetMonitorFrequency(&aFrequency);
    mRefreshRate = static_cast<int>(aFrequency);
    if (FAILED(aFrequencyResult) || mRefreshRate < 60)
        mRefreshRate = 60;
    else if (mRefreshRate > 100)
        mRefreshRate = 100;
    mMillisecondsPerFrame = 1000 / mRefreshRate;

    DDSURFACEDESC2 aArea = SurfaceDescription(mCursorWidth, mCursorHeight, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
    if (StepFailed("CreateSurface OldCursorArea", CreateSurface(&aArea, &mOldCursorArea)))
        return RESULT_SURFACE_FAIL;
    aArea = SurfaceDescription(mCursorWidth, mCursorHeight, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
    if (StepFailed("CreateSurface NewCursorArea", CreateSurface(&aArea, &mNewCursorArea)))
        return RESULT_SURFACE_FAIL;
    mOldCursorAreaImage = new DDImage(this);
    mOldCursorAreaImage->AttachSurface(mOldCursorArea);
    mOldCursorAreaImage->ForceAlphaFlags(false, false);
    mNewCursorAreaImage = new DDImage(this);
    mNewCursorAreaImage->AttachSurface(mNewCursorArea);
    mNewCursorAreaImage->ForceAlphaFlags(false, false);

    if (mPrimarySurface != nullptr)
    {
        DDSURFACEDESC aDesc;
        std::memset(&aDesc, 0, sizeof aDesc);
        aDesc.dwSize = DDSURFACEDESC_WINDOWS_SIZE;
        aDesc.dwFlags = DDSD_PIXELFORMAT | DDSD_WIDTH | DDSD_HEIGHT;
        mPrimarySurface->GetSurfaceDesc(&aDesc);
        DWORD aBits = aDesc.ddpfPixelFormat.dwRGBBitCount;
        if (aBits != 16 && aBits != 32)
            return RESULT_INVALID_COLORDEPTH;
        BuildLayout(aDesc);
    }

    UseVideoMemoryFrame(mVideoMemoryFrame);

    if (mIs3D && !mD3DInterface->Initialise(this))
    {
        mErrorText = "3D init error: " + mD3DInterface->mErrorText;
        return RESULT_3D_FAIL;
    }
    ++mInitCount;
    mInitialized = true;
    return RESULT_OK;
}

bool DDInterface::Run3DTest(HWND theWindow)
{
    if (mD3DTester != nullptr || (!mOptions.mAutoDetect3D && !mOptions.mTest3D))
        return false;
    mD3DTester = new D3DTester();
    mD3DTester->SetVidMemoryConstraints(mOptions.mMinVidMemory, mOptions.mRecVidMemory);
    mD3DTester->TestD3D(mApp, mDirectDraw7, theWindow);
    bool aFailed = !mD3DTester->mFailureReason.empty();
    bool aWarned = !mD3DTester->mWarning.empty();
    if (mOptions.mAutoDetect3D && !aFailed && !aWarned)
        mIs3D = true;
    if (aFailed)
        mIs3D = false;
    if (mD3DTester->RanAfresh() && (aFailed || aWarned))
        mIs3D = false;
    return true;
}

void DDInterface::ResizeWindowedOutput(int theWidth, int theHeight)
{
    for (IDirectDrawSurface*& aSurface : mStepDownSurfaces)
        ReleaseInterface(aSurface);
    if (!mIsWindowed || (theWidth == mWidth && theHeight == mHeight))
        return;
    DWORD aCaps = DDSCAPS_OFFSCREENPLAIN | (mIs3D ? DDSCAPS_VIDEOMEMORY | DDSCAPS_3DDEVICE : DDSCAPS_SYSTEMMEMORY);
    int aWidth = mWidth;
    int aHeight = mHeight;
    int aSlot = 0;
    while (aHeight > 2 * theHeight && aSlot < 3)
    {
        aWidth /= 2;
        aHeight /= 2;
        DDSURFACEDESC2 aDesc = SurfaceDescription(aWidth, aHeight, aCaps);
        if (StepFailed("CreateSurface Windowed DrawSurface", CreateSurface(&aDesc, &mStepDownSurfaces[aSlot])))
            return;
        ++aSlot;
    }
    DDSURFACEDESC2 aDesc = SurfaceDescription(theWidth, theHeight, aCaps);
    if (StepFailed("CreateSurface Windowed DrawSurface", CreateSurface(&aDesc, &mStepDownSurfaces[aSlot])))
        return;
    mPresentationRect = Rect(0, 0, theWidth, theHeight);
}

DDImage* DDInterface::CreateFrameLayer()
{
    CriticalLockGuard aGuard(mDisplayLock);
    if (mFrameImage == nullptr || mVideoMemoryFrame || mWidth <= 0 || mHeight <= 0)
        return nullptr;
    DDSURFACEDESC2 aDesc = SurfaceDescription(mWidth, mHeight, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
    IDirectDrawSurface* aSurface = nullptr;
    if (FAILED(CreateSurface(&aDesc, &aSurface)) || aSurface == nullptr)
        return nullptr;
    DDImage* anImage = new DDImage(this);
    anImage->AttachSurface(aSurface);
    aSurface->Release(); // the picture holds it
    anImage->ForceAlphaFlags(false, false);
    return anImage;
}

void DDInterface::UseVideoMemoryFrame(bool videoMemory)
{
    CriticalLockGuard aGuard(mDisplayLock);
    mVideoMemoryFrame = videoMemory;
    if (mSecondarySurface == nullptr)
    {
        DDSURFACEDESC2 aDesc = SurfaceDescription(mWidth, mHeight, DDSCAPS_VIDEOMEMORY);
        if (FAILED(CreateSurface(&aDesc, &mSecondarySurface)))
            mVideoMemoryFrame = false;
    }
    delete mFrameImage;
    mFrameImage = new DDImage(this);
    mFrameImage->AttachSurface(mVideoMemoryFrame ? mSecondarySurface : mDrawSurface);
    mFrameImage->mNoLock = mVideoMemoryFrame;
    mFrameImage->mWantVideoMemory = mVideoMemoryFrame;
    mFrameImage->ForceAlphaFlags(false, false);
}

void DDInterface::AddLiveImage(DDImage* theImage)
{
    CriticalLockGuard aGuard(mDisplayLock);
    mLiveImages.insert(theImage);
}

void DDInterface::RemoveLiveImage(DDImage* theImage)
{
    CriticalLockGuard aGuard(mDisplayLock);
    mLiveImages.erase(theImage);
}

void DDInterface::ForgetTexture(MemoryImage* theImage)
{
    mD3DInterface->ForgetTexture(theImage);
}
}
