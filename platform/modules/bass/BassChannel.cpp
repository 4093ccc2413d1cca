#include "platform/modules/bass/BassChannel.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
const uint32_t kLoopFlag = 4;
std::atomic<bool> gOutputRunning{true};
}

void BassChannel::SetOutputRunning(bool theRunning) { gOutputRunning = theRunning; }

BassChannel::BassChannel(std::unique_ptr<BassSource> theSource, uint32_t theFlags, const int* theGlobalVolume)
    : mSource(std::move(theSource)), mFlags(theFlags), mGlobalVolume(theGlobalVolume)
{
    mVolume.mValue = 100;
    mFrequency.mValue = mSource->Rate();
    mSource->SetLooping((mFlags & kLoopFlag) != 0);
    AudioHost::AddVoice(this);
}

BassChannel::~BassChannel() { AudioHost::RemoveVoice(this); }

void BassChannel::Restart()
{
    if (mSource->IsModule())
        mSource->SetOrder(0, 0);
    else
        mSource->SeekFrame(0);
    mBlockFrames = mBlockAt = 0;
    mPrimed = false;
}

void BassChannel::Play(bool theRestart)
{
    if (theRestart)
        Restart();
    mState = PLAYING;
}

void BassChannel::Stop() { mState = STOPPED; }

void BassChannel::Pause()
{
    if (mState == PLAYING)
        mState = PAUSED;
}

void BassChannel::SetFlags(uint32_t theFlags)
{
    mFlags = theFlags;
    mSource->SetLooping((mFlags & kLoopFlag) != 0);
}

void BassChannel::SetAttributes(int theFrequency, int theVolume, int thePan)
{
    if (theFrequency == 0)
        mFrequency = Slider{static_cast<double>(mSource->Rate())};
    else if (theFrequency > 0)
        mFrequency = Slider{static_cast<double>(std::clamp(theFrequency, 100, 200000))};
    if (theVolume >= 0)
        mVolume = Slider{static_cast<double>(std::min(theVolume, 100))};
    if (thePan >= -100 && thePan <= 100)
        mPan = Slider{static_cast<double>(thePan)};
}

void BassChannel::GetAttributes(uint32_t& theFrequency, uint32_t& theVolume, int& thePan) const
{
    theFrequency = static_cast<uint32_t>(mFrequency.mValue);
    theVolume = static_cast<uint32_t>(std::lround(mVolume.mValue));
    thePan = static_cast<int>(std::lround(mPan.mValue));
}

void BassChannel::Slide(int theFrequency, int theVolume, int thePan, uint32_t theMilliseconds)
{
    long frames = std::max<long>(1, static_cast<long>(theMilliseconds) * AudioHost::kMixRate / 1000);
    auto start = [frames](Slider& theSlider, double theTarget) {
        theSlider.mTarget = theTarget;
        theSlider.mLeft = frames;
        theSlider.mStep = (theTarget - theSlider.mValue) / frames;
    };
    if (theFrequency > 0)
        start(mFrequency, std::clamp(theFrequency, 100, 200000));
    if (theVolume >= 0)
        start(mVolume, std::min(theVolume, 100));
    if (thePan >= -100 && thePan <= 100)
        start(mPan, thePan);
}

uint32_t BassChannel::SlidingMask() const
{
    return (mFrequency.mLeft > 0 ? 1u : 0u) | (mVolume.mLeft > 0 ? 2u : 0u) | (mPan.mLeft > 0 ? 4u : 0u);
}

void BassChannel::Advance(Slider& theSlider)
{
    if (theSlider.mLeft <= 0)
        return;
    theSlider.mValue += theSlider.mStep;
    if (--theSlider.mLeft == 0)
        theSlider.mValue = theSlider.mTarget;
}

bool BassChannel::SetBytePosition(uint64_t theBytes)
{
    uint64_t frame = theBytes / (mSource->Channels() * 2);
    if (frame > mSource->LengthFrames() && mSource->LengthFrames() != 0)
        return false;
    if (!mSource->SeekFrame(frame))
        return false;
    mBlockFrames = mBlockAt = 0;
    mPrimed = false;
    return true;
}

uint64_t BassChannel::BytePosition() const
{
    uint64_t buffered = static_cast<uint64_t>(mBlockFrames - mBlockAt);
    uint64_t frame = mSource->TellFrame();
    return (frame > buffered ? frame - buffered : 0) * mSource->Channels() * 2;
}

uint64_t BassChannel::ByteLength() const { return mSource->LengthFrames() * mSource->Channels() * 2; }

bool BassChannel::Pull(float* theFrame)
{
    if (mBlockAt == mBlockFrames)
    {
        int capacity = static_cast<int>(sizeof(mBlock) / sizeof(mBlock[0])) / mSource->Channels();
        mBlockFrames = mSource->Read(mBlock, capacity);
        if (mBlockFrames == 0 && (mFlags & kLoopFlag) && !mSource->IsModule())
        {
            mSource->SeekFrame(0);
            mBlockFrames = mSource->Read(mBlock, capacity);
        }
        mBlockAt = 0;
        if (mBlockFrames == 0)
            return false;
    }
    const int16_t* frame = mBlock + mBlockAt * mSource->Channels();
    theFrame[0] = frame[0] / 32768.0f;
    theFrame[1] = (mSource->Channels() == 2 ? frame[1] : frame[0]) / 32768.0f;
    ++mBlockAt;
    return true;
}

void BassChannel::Mix(float* theOut, int theFrames)
{
    if (mState != PLAYING || !gOutputRunning)
        return;
    if (!mPrimed)
    {
        if (!Pull(mCurrent) || !Pull(mNext))
        {
            mState = STOPPED;
            return;
        }
        mFraction = 0;
        mPrimed = true;
    }
    float peakLeft = 0, peakRight = 0;
    for (int i = 0; i < theFrames; ++i)
    {
        double gain = mVolume.mValue / 100.0 * *mGlobalVolume / 100.0;
        if (mSource->IsModule())
            gain *= mAmplify / 50.0;
        double left = gain * (mPan.mValue > 0 ? 1.0 - mPan.mValue / 100.0 : 1.0);
        double right = gain * (mPan.mValue < 0 ? 1.0 + mPan.mValue / 100.0 : 1.0);
        float weight = static_cast<float>(mFraction);
        float valueLeft = mCurrent[0] * (1 - weight) + mNext[0] * weight;
        float valueRight = mCurrent[1] * (1 - weight) + mNext[1] * weight;
        theOut[i * 2] += static_cast<float>(valueLeft * left);
        theOut[i * 2 + 1] += static_cast<float>(valueRight * right);
        peakLeft = std::max(peakLeft, std::fabs(static_cast<float>(valueLeft * left)));
        peakRight = std::max(peakRight, std::fabs(static_cast<float>(valueRight * right)));
        Advance(mVolume);
        Advance(mPan);
        Advance(mFrequency);
        mFraction += mFrequency.mValue / AudioHost::kMixRate;
        while (mFraction >= 1.0)
        {
            mFraction -= 1.0;
            mCurrent[0] = mNext[0];
            mCurrent[1] = mNext[1];
            if (!Pull(mNext))
            {
                mState = STOPPED;
                mPrimed = false;
                Restart();
                return;
            }
        }
    }
    auto level = [](float thePeak) { return static_cast<uint32_t>(std::min(thePeak, 1.0f) * 32768); };
    mLevel = level(peakLeft) | level(peakRight) << 16;
}
