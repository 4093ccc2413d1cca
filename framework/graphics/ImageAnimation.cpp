#include "framework/graphics/ImageAnimation.h"

namespace Vesk
{

ImageAnimation::ImageAnimation()
    : mKind(ANIM_NONE), mFrameDelay(1), mFrameCount(1), mTotalTime(0)
{
}

void ImageAnimation::SetFrameDelay(int theIndex, int theDelay)
{
    if (theIndex < 0)
        return;
    if (static_cast<int>(mPerFrameDelays.size()) < theIndex + 1)
        mPerFrameDelays.resize(theIndex + 1, 0);
    mPerFrameDelays[theIndex] = theDelay;
}

void ImageAnimation::Setup(int theFrameCount, int theBeginDelay, int theEndDelay)
{
    mFrameCount = theFrameCount > 0 ? theFrameCount : 1;
    if (mFrameDelay <= 0)
        mFrameDelay = 1;

    if (mKind == ANIM_PINGPONG && mFrameCount > 1)
    {
        mFrameMap.clear();
        for (int i = 0; i < mFrameCount; i++)
            mFrameMap.push_back(i);
        for (int i = mFrameCount - 2; i >= 1; i--)
            mFrameMap.push_back(i);
    }
    if (!mFrameMap.empty())
        mFrameCount = static_cast<int>(mFrameMap.size());

    if (theBeginDelay > 0)
        SetFrameDelay(0, theBeginDelay);
    if (theEndDelay > 0)
        SetFrameDelay(mFrameCount - 1, theEndDelay);

    if (!mPerFrameDelays.empty())
    {
        mPerFrameDelays.resize(mFrameCount, 0);
        mTotalTime = 0;
        for (int& aDelay : mPerFrameDelays)
        {
            if (aDelay < 1)
                aDelay = mFrameDelay;
            mTotalTime += aDelay;
        }
    }
    else
    {
        mTotalTime = mFrameCount * mFrameDelay;
    }
}

} // namespace Vesk
