// One BASS channel (a stream or module music) as a voice of the process's
// mixer: play state, flags, volume, pan and frequency with their slides,
// resampled to the mixer's rate.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/directx/mixer/AudioMixer.h"
#include "platform/modules/bass/BassSource.h"

class BassChannel : public AudioHost::Voice
{
public:
    enum State
    {
        STOPPED = 0,
        PLAYING = 1,
        PAUSED = 3
    };

    // theGlobalVolume is the 0..100 global volume of the channel's kind,
    // read at every mix.
    BassChannel(std::unique_ptr<BassSource> theSource, uint32_t theFlags, const int* theGlobalVolume);
    ~BassChannel() override;

    void Mix(float* theOut, int theFrames) override;

    // All below are called with the mixer lock held.
    void Play(bool theRestart);
    void Stop();
    void Pause();
    State GetState() const { return mState; }
    void SetFlags(uint32_t theFlags);
    uint32_t Flags() const { return mFlags; }
    void SetAttributes(int theFrequency, int theVolume, int thePan);
    void GetAttributes(uint32_t& theFrequency, uint32_t& theVolume, int& thePan) const;
    void Slide(int theFrequency, int theVolume, int thePan, uint32_t theMilliseconds);
    uint32_t SlidingMask() const;
    bool SetBytePosition(uint64_t theBytes);
    uint64_t BytePosition() const;
    uint64_t ByteLength() const;
    uint32_t Level() const { return mLevel; }
    BassSource& Source() { return *mSource; }
    void SetAmplify(int theAmplify) { mAmplify = theAmplify; }
    int Amplify() const { return mAmplify; }

    // The master switch of BASS_Start and BASS_Stop.
    static void SetOutputRunning(bool theRunning);

private:
    struct Slider
    {
        double mValue = 0, mTarget = 0, mStep = 0;
        long mLeft = 0; // mixer frames left
    };
    bool Pull(float* theFrame);
    void Restart();
    static void Advance(Slider& theSlider);

    std::unique_ptr<BassSource> mSource;
    uint32_t mFlags;
    const int* mGlobalVolume;
    State mState = STOPPED;
    Slider mVolume, mPan, mFrequency;
    int mAmplify = 50;
    int16_t mBlock[2048];
    int mBlockFrames = 0, mBlockAt = 0;
    float mCurrent[2] = {0, 0}, mNext[2] = {0, 0};
    double mFraction = 0;
    bool mPrimed = false;
    uint32_t mLevel = 0;
};
