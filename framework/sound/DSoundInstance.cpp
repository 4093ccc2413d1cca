#include "framework/sound/DSoundInstance.h"

#include <cmath>

#include "framework/sound/DSoundManager.h"

namespace Vesk
{
DSoundInstance::DSoundInstance(DSoundManager* theManager, LPDIRECTSOUNDBUFFER theSourceBuffer)
    : mManager(theManager), mSourceBuffer(theSourceBuffer), mBuffer(nullptr), mAutoRelease(false),
      mHasPlayed(false), mReleased(false), mDefaultPan(0), mDefaultVolume(1.0), mPan(0), mVolume(1.0),
      mBaseFrequency(44100)
{
    if (mSourceBuffer != nullptr)
    {
        // a failed duplicate leaves the instance without a buffer: the
        // manager refuses it (DuplicateFailed) and the program goes on
        if (FAILED(mManager->mDirectSound->DuplicateSoundBuffer(mSourceBuffer, &mBuffer)))
            mBuffer = nullptr;
        else
            mBuffer->GetFrequency(&mBaseFrequency);
    }
    RefreshVolume();
}

bool DSoundInstance::DuplicateFailed() const
{
    return mSourceBuffer != nullptr && mBuffer == nullptr;
}

DSoundInstance::~DSoundInstance()
{
    if (mBuffer != nullptr)
        mBuffer->Release();
}

void DSoundInstance::RefreshVolume()
{
    if (mBuffer != nullptr)
        mBuffer->SetVolume(ToDirectSoundVolume(mVolume * mDefaultVolume * mManager->mMasterVolume));
}

void DSoundInstance::RefreshPan()
{
    if (mBuffer != nullptr)
        mBuffer->SetPan(mPan + mDefaultPan);
}

void DSoundInstance::Release()
{
    Stop();
    mReleased = true;
}

void DSoundInstance::SetDefaultVolume(double theVolume)
{
    mDefaultVolume = theVolume;
    RefreshVolume();
}

void DSoundInstance::SetDefaultPan(int thePan)
{
    mDefaultPan = thePan;
    RefreshPan();
}

void DSoundInstance::SetVolume(double theVolume)
{
    mVolume = theVolume;
    RefreshVolume();
}

void DSoundInstance::SetPan(int thePan)
{
    mPan = thePan;
    RefreshPan();
}

void DSoundInstance::ShiftPitch(double theSemitones)
{
    if (mBuffer == nullptr)
        return;
    double frequency = mBaseFrequency * std::pow(1.0594630943592953, theSemitones);
    if (frequency < DSBFREQUENCY_MIN)
        frequency = DSBFREQUENCY_MIN;
    if (frequency > DSBFREQUENCY_MAX)
        frequency = DSBFREQUENCY_MAX;
    mBuffer->SetFrequency(static_cast<DWORD>(frequency));
}

bool DSoundInstance::Play(bool theLooping, bool theAutoRelease)
{
    Stop();
    mHasPlayed = true;
    mAutoRelease = theAutoRelease;
    if (mBuffer == nullptr)
        return false;
    return SUCCEEDED(mBuffer->Play(0, 0, theLooping ? DSBPLAY_LOOPING : 0));
}

void DSoundInstance::Stop()
{
    if (mBuffer == nullptr)
        return;
    mBuffer->Stop();
    mBuffer->SetCurrentPosition(0);
    mAutoRelease = false;
}

bool DSoundInstance::IsPlaying()
{
    if (!mHasPlayed || mBuffer == nullptr)
        return false;
    DWORD status = 0;
    if (FAILED(mBuffer->GetStatus(&status)))
        return false;
    return (status & DSBSTATUS_PLAYING) != 0;
}

bool DSoundInstance::IsFinished()
{
    if (!mReleased && mAutoRelease && mHasPlayed && !IsPlaying())
        Release();
    return mReleased;
}

double DSoundInstance::GetVolume() { return mVolume; }
}
