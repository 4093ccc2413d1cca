// Covers: the one mapping between a client frame and the SDL window showing
// it, for the presenter, the pointer's position and its warp. Leaves out:
// nothing.
#include "win32/HostFrameFit.h"

#include <cstdint>

namespace Win32Host
{
namespace
{
int Clamp(int theValue, int theLow, int theHigh)
{
    return theValue < theLow ? theLow : (theValue > theHigh ? theHigh : theValue);
}
}

RECT ShownFrameRect(int theFrameWidth, int theFrameHeight, int theOutWidth, int theOutHeight)
{
    if (theFrameWidth <= 0 || theFrameHeight <= 0 || theOutWidth <= 0 || theOutHeight <= 0)
        return RECT{0, 0, theOutWidth > 0 ? theOutWidth : 0, theOutHeight > 0 ? theOutHeight : 0};
    int aShownWidth = theOutWidth;
    int aShownHeight = static_cast<int>(static_cast<int64_t>(theFrameHeight) * theOutWidth / theFrameWidth);
    if (aShownHeight > theOutHeight)
    {
        aShownHeight = theOutHeight;
        aShownWidth = static_cast<int>(static_cast<int64_t>(theFrameWidth) * theOutHeight / theFrameHeight);
    }
    int aLeft = (theOutWidth - aShownWidth) / 2;
    int aTop = (theOutHeight - aShownHeight) / 2;
    return RECT{aLeft, aTop, aLeft + aShownWidth, aTop + aShownHeight};
}

namespace
{
// The shown part of the output and the sizes the pixel maps divide by;
// false when there is nothing to map between.
struct Fit
{
    RECT mShown;
    int64_t mShownWidth, mShownHeight, mFrameWidth, mFrameHeight;
};

bool FitOf(int theFrameWidth, int theFrameHeight, int theOutWidth, int theOutHeight, Fit& theFit)
{
    theFit.mShown = ShownFrameRect(theFrameWidth, theFrameHeight, theOutWidth, theOutHeight);
    theFit.mShownWidth = theFit.mShown.right - theFit.mShown.left;
    theFit.mShownHeight = theFit.mShown.bottom - theFit.mShown.top;
    theFit.mFrameWidth = theFrameWidth;
    theFit.mFrameHeight = theFrameHeight;
    return theFit.mShownWidth > 0 && theFit.mShownHeight > 0 && theFrameWidth > 0 && theFrameHeight > 0;
}
} // namespace

POINT OutputToFramePixel(POINT theOutput, int theFrameWidth, int theFrameHeight, int theOutWidth,
                         int theOutHeight)
{
    Fit aFit;
    if (!FitOf(theFrameWidth, theFrameHeight, theOutWidth, theOutHeight, aFit))
        return theOutput;
    // the presenter shows frame column (x - left) * frame width / shown width at output column x
    const RECT& aShown = aFit.mShown;
    int64_t aX = Clamp(theOutput.x, aShown.left, aShown.right - 1) - aShown.left;
    int64_t aY = Clamp(theOutput.y, aShown.top, aShown.bottom - 1) - aShown.top;
    return POINT{static_cast<LONG>(aX * aFit.mFrameWidth / aFit.mShownWidth),
                 static_cast<LONG>(aY * aFit.mFrameHeight / aFit.mShownHeight)};
}

POINT FrameToOutputPixel(POINT theFrame, int theFrameWidth, int theFrameHeight, int theOutWidth,
                         int theOutHeight)
{
    Fit aFit;
    if (!FitOf(theFrameWidth, theFrameHeight, theOutWidth, theOutHeight, aFit))
        return theFrame;
    // rounded up, the first output pixel that shows this frame pixel
    int64_t aX = Clamp(theFrame.x, 0, theFrameWidth - 1);
    int64_t aY = Clamp(theFrame.y, 0, theFrameHeight - 1);
    return POINT{
        static_cast<LONG>(aFit.mShown.left + (aX * aFit.mShownWidth + aFit.mFrameWidth - 1) / aFit.mFrameWidth),
        static_cast<LONG>(aFit.mShown.top + (aY * aFit.mShownHeight + aFit.mFrameHeight - 1) / aFit.mFrameHeight)};
}
}
