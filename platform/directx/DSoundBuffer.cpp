#include "platform/directx/DSoundBuffer.h"

#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/directx/DSoundDevice.h"

namespace
{
std::recursive_mutex& Guard() { return AudioHost::MixLock(); }

// hundredths of a decibel to a linear factor; the minimum is silence
float Attenuation(LONG theHundredths)
{
    if (theHundredths <= DSBVOLUME_MIN)
        return 0.0f;
    return static_cast<float>(std::pow(10.0, theHundredths / 2000.0));
}
}

DSoundBuffer::DSoundBuffer(DSoundDevice* theDevice, DWORD theFlags, std::shared_ptr<Samples> theSamples)
    : mDevice(theDevice), mFlags(theFlags), mSamples(std::move(theSamples))
{
    mDevice->AddRef();
    // the primary buffer's format until SetFormat: 22050 Hz, 8-bit stereo
    mPrimaryFormat = WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 22050, 44100, 2, 8, 0};
}

DSoundBuffer::~DSoundBuffer() { mDevice->Release(); }

DSoundBuffer* DSoundBuffer::Duplicate()
{
    std::lock_guard<std::recursive_mutex> guard(Guard());
    DSoundBuffer* copy = new DSoundBuffer(mDevice, mFlags, mSamples);
    copy->mVolume = mVolume;
    copy->mPan = mPan;
    copy->mFrequency = mFrequency;
    return copy;
}

ULONG DSoundBuffer::AddRef()
{
    std::lock_guard<std::recursive_mutex> guard(Guard());
    return ++mReferences;
}

ULONG DSoundBuffer::Release()
{
    ULONG left;
    {
        std::lock_guard<std::recursive_mutex> guard(Guard());
        left = --mReferences;
        if (left == 0)
            StopPlaying();
    }
    if (left == 0)
        delete this;
    return left;
}

void DSoundBuffer::StopPlaying()
{
    if (mPlaying)
        AudioHost::RemoveVoice(this);
    mPlaying = false;
}

HRESULT DSoundBuffer::GetCurrentPosition(LPDWORD thePlay, LPDWORD theWrite)
{
    if (IsPrimary())
        return DSERR_INVALIDCALL;
    std::lock_guard<std::recursive_mutex> guard(Guard());
    DWORD bytes = static_cast<DWORD>(mPosition) * mSamples->mFormat.nBlockAlign;
    if (thePlay)
        *thePlay = bytes;
    if (theWrite)
        *theWrite = bytes;
    return DS_OK;
}

HRESULT DSoundBuffer::GetFormat(LPWAVEFORMATEX theFormat, DWORD theSize, LPDWORD theWritten)
{
    const WAVEFORMATEX& format = IsPrimary() ? mPrimaryFormat : mSamples->mFormat;
    if (theFormat == nullptr)
    {
        if (theWritten == nullptr)
            return DSERR_INVALIDPARAM;
        *theWritten = sizeof(WAVEFORMATEX);
        return DS_OK;
    }
    DWORD size = theSize < sizeof(WAVEFORMATEX) ? theSize : sizeof(WAVEFORMATEX);
    std::memcpy(theFormat, &format, size);
    if (theWritten)
        *theWritten = size;
    return DS_OK;
}

HRESULT DSoundBuffer::GetVolume(LPLONG theVolume)
{
    if (theVolume == nullptr)
        return DSERR_INVALIDPARAM;
    if (!(mFlags & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    *theVolume = mVolume;
    return DS_OK;
}

HRESULT DSoundBuffer::GetPan(LPLONG thePan)
{
    if (thePan == nullptr)
        return DSERR_INVALIDPARAM;
    if (!(mFlags & DSBCAPS_CTRLPAN))
        return DSERR_CONTROLUNAVAIL;
    *thePan = mPan;
    return DS_OK;
}

HRESULT DSoundBuffer::GetFrequency(LPDWORD theFrequency)
{
    if (theFrequency == nullptr)
        return DSERR_INVALIDPARAM;
    if (IsPrimary() || !(mFlags & DSBCAPS_CTRLFREQUENCY))
        return DSERR_CONTROLUNAVAIL;
    *theFrequency = mFrequency != 0 ? mFrequency : mSamples->mFormat.nSamplesPerSec;
    return DS_OK;
}

HRESULT DSoundBuffer::GetStatus(LPDWORD theStatus)
{
    if (theStatus == nullptr)
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> guard(Guard());
    *theStatus = (mPlaying ? DSBSTATUS_PLAYING : 0) | (mPlaying && mLooping ? DSBSTATUS_LOOPING : 0);
    return DS_OK;
}

HRESULT DSoundBuffer::Lock(DWORD theOffset, DWORD theBytes, LPVOID* thePart1, LPDWORD theBytes1, LPVOID* thePart2,
                           LPDWORD theBytes2, DWORD theFlags)
{
    if (IsPrimary())
        return DSERR_INVALIDCALL;
    if (thePart1 == nullptr || theBytes1 == nullptr)
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> guard(Guard());
    DWORD size = static_cast<DWORD>(mSamples->mBytes.size());
    if (theFlags & DSBLOCK_FROMWRITECURSOR)
        theOffset = static_cast<DWORD>(mPosition) * mSamples->mFormat.nBlockAlign;
    if (theFlags & DSBLOCK_ENTIREBUFFER)
        theBytes = size;
    if (theOffset >= size || theBytes == 0 || theBytes > size)
        return DSERR_INVALIDPARAM;
    DWORD first = size - theOffset < theBytes ? size - theOffset : theBytes;
    *thePart1 = mSamples->mBytes.data() + theOffset;
    *theBytes1 = first;
    if (thePart2 != nullptr)
        *thePart2 = first < theBytes ? mSamples->mBytes.data() : nullptr;
    if (theBytes2 != nullptr)
        *theBytes2 = theBytes - first;
    else if (first < theBytes)
        return DSERR_INVALIDPARAM;
    return DS_OK;
}

HRESULT DSoundBuffer::Unlock(LPVOID thePart1, DWORD theBytes1, LPVOID, DWORD)
{
    if (IsPrimary())
        return DSERR_INVALIDCALL;
    BYTE* start = mSamples->mBytes.data();
    BYTE* part = static_cast<BYTE*>(thePart1);
    if (part < start || part + theBytes1 > start + mSamples->mBytes.size())
        return DSERR_INVALIDPARAM;
    return DS_OK;
}

HRESULT DSoundBuffer::Play(DWORD, DWORD, DWORD theFlags)
{
    if (IsPrimary())
        return DS_OK; // the mix runs whenever the device is open
    std::lock_guard<std::recursive_mutex> guard(Guard());
    mLooping = (theFlags & DSBPLAY_LOOPING) != 0;
    if (!mPlaying)
        AudioHost::AddVoice(this);
    mPlaying = true;
    return DS_OK;
}

HRESULT DSoundBuffer::SetCurrentPosition(DWORD thePosition)
{
    if (IsPrimary())
        return DSERR_INVALIDCALL;
    std::lock_guard<std::recursive_mutex> guard(Guard());
    if (thePosition >= mSamples->mBytes.size())
        return DSERR_INVALIDPARAM;
    mPosition = thePosition / mSamples->mFormat.nBlockAlign;
    return DS_OK;
}

HRESULT DSoundBuffer::SetFormat(LPCWAVEFORMATEX theFormat)
{
    if (!IsPrimary())
        return DSERR_INVALIDCALL;
    if (theFormat == nullptr || theFormat->wFormatTag != WAVE_FORMAT_PCM)
        return DSERR_BADFORMAT;
    if (mDevice->CooperativeLevel() < DSSCL_PRIORITY)
        return DSERR_PRIOLEVELNEEDED;
    mPrimaryFormat = *theFormat;
    mPrimaryFormat.cbSize = 0;
    return DS_OK;
}

HRESULT DSoundBuffer::SetVolume(LONG theVolume)
{
    if (!(mFlags & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    if (theVolume < DSBVOLUME_MIN || theVolume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> guard(Guard());
    mVolume = theVolume;
    return DS_OK;
}

HRESULT DSoundBuffer::SetPan(LONG thePan)
{
    if (!(mFlags & DSBCAPS_CTRLPAN))
        return DSERR_CONTROLUNAVAIL;
    if (thePan < DSBPAN_LEFT || thePan > DSBPAN_RIGHT)
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> guard(Guard());
    mPan = thePan;
    return DS_OK;
}

HRESULT DSoundBuffer::SetFrequency(DWORD theFrequency)
{
    if (IsPrimary() || !(mFlags & DSBCAPS_CTRLFREQUENCY))
        return DSERR_CONTROLUNAVAIL;
    if (theFrequency != DSBFREQUENCY_ORIGINAL && (theFrequency < DSBFREQUENCY_MIN || theFrequency > DSBFREQUENCY_MAX))
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::recursive_mutex> guard(Guard());
    mFrequency = theFrequency;
    return DS_OK;
}

HRESULT DSoundBuffer::Stop()
{
    std::lock_guard<std::recursive_mutex> guard(Guard());
    StopPlaying();
    return DS_OK;
}

float DSoundBuffer::SampleAt(size_t theFrame, int theChannel) const
{
    const WAVEFORMATEX& format = mSamples->mFormat;
    const BYTE* frame = mSamples->mBytes.data() + theFrame * format.nBlockAlign;
    int channel = format.nChannels == 1 ? 0 : theChannel;
    if (format.wBitsPerSample == 8)
        return (static_cast<int>(frame[channel]) - 128) / 128.0f;
    int16_t value;
    std::memcpy(&value, frame + channel * 2, 2);
    return value / 32768.0f;
}

void DSoundBuffer::Mix(float* theOut, int theFrames)
{
    const WAVEFORMATEX& format = mSamples->mFormat;
    size_t frames = mSamples->mBytes.size() / format.nBlockAlign;
    if (frames == 0)
    {
        StopPlaying();
        return;
    }
    double rate = mFrequency != 0 ? mFrequency : format.nSamplesPerSec;
    double step = rate / AudioHost::kMixRate;
    float gain = Attenuation(mVolume);
    float left = gain * (mPan > 0 ? Attenuation(-mPan) : 1.0f);
    float right = gain * (mPan < 0 ? Attenuation(mPan) : 1.0f);
    for (int i = 0; i < theFrames; ++i)
    {
        if (mPosition >= frames)
        {
            if (!mLooping)
            {
                // a finished buffer rests at its start, as after Stop
                mPosition = 0;
                StopPlaying();
                return;
            }
            mPosition = std::fmod(mPosition, static_cast<double>(frames));
        }
        size_t at = static_cast<size_t>(mPosition);
        size_t next = at + 1 < frames ? at + 1 : (mLooping ? 0 : at);
        float weight = static_cast<float>(mPosition - at);
        for (int channel = 0; channel < 2; ++channel)
        {
            float value = SampleAt(at, channel) * (1 - weight) + SampleAt(next, channel) * weight;
            theOut[i * 2 + channel] += value * (channel == 0 ? left : right);
        }
        mPosition += step;
    }
}
