// The one place the display reads the application's settings.
#include "framework/display/DDInterface.h"

#include "framework/app/VeskAppBase.h"

namespace Vesk
{
void DDInterface::ReadOptions()
{
    if (mApp == nullptr)
        return;
    mOptions.mWidth = mApp->mWidth;
    mOptions.mHeight = mApp->mHeight;
    mOptions.mColorDepth = mApp->mFullScreenBitDepth;
    mOptions.mDesktopWidth = GetSystemMetrics(SM_CXSCREEN);
    mOptions.mDesktopHeight = GetSystemMetrics(SM_CYSCREEN);
    mOptions.mAllowPageFlip = mApp->mFullScreenFlip;
    mOptions.mSystemBoxShown = mApp->mSystemBoxActive;
    mOptions.mWaitForVSync = mApp->mWaitForVSync;
    mOptions.mResizableWindow = mApp->mResizableWindow;
    mOptions.mAutoDetect3D = mApp->mAutoEnable3D;
    mOptions.mTest3D = mApp->mRun3DTest;
    mOptions.mPlayingDemo = mApp->mPlayingDemo;
    mOptions.mMinVidMemory = mApp->mMin3DVideoMemory;
    mOptions.mRecVidMemory = mApp->mRecommended3DVideoMemory;
}
}
