// The one place the display reads the application's settings.
#include "framework/app/VeskAppBase.h"
#include "framework/display/DDInterface.h"

namespace Vesk
{
void VeskAppBase::DescribeDisplay(DisplayOptions& theOptions)
{
    theOptions.mWidth = mWidth;
    theOptions.mHeight = mHeight;
    theOptions.mColorDepth = mFullScreenBitDepth;
    theOptions.mAllowPageFlip = mFullScreenFlip;
    theOptions.mSystemBoxShown = mSystemBoxActive;
    theOptions.mWaitForVSync = mWaitForVSync;
    theOptions.mResizableWindow = mResizableWindow;
    theOptions.mAutoDetect3D = mAutoEnable3D;
    theOptions.mTest3D = mRun3DTest;
    theOptions.mPlayingDemo = mPlayingDemo;
    theOptions.mMinVidMemory = mMin3DVideoMemory;
    theOptions.mRecVidMemory = mRecommended3DVideoMemory;
}
}
