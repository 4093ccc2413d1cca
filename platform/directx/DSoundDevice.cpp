#include "platform/directx/DSoundDevice.h"

#include <atomic>
#include <memory>
#include <new>

#include "platform/directx/DSoundBuffer.h"
#include "platform/directx/mixer/AudioMixer.h"
#include "win32/HostModules.h"

namespace
{
constexpr DWORD kSmallestDescriptor = 20;

bool IsPlayableFormat(const WAVEFORMATEX* theFormat)
{
    return theFormat != nullptr && theFormat->wFormatTag == WAVE_FORMAT_PCM &&
           (theFormat->nChannels == 1 || theFormat->nChannels == 2) &&
           (theFormat->wBitsPerSample == 8 || theFormat->wBitsPerSample == 16) &&
           theFormat->nSamplesPerSec >= DSBFREQUENCY_MIN && theFormat->nSamplesPerSec <= DSBFREQUENCY_MAX &&
           theFormat->nBlockAlign == theFormat->nChannels * theFormat->wBitsPerSample / 8;
}

const Win32Host::ModuleExport gDSoundExports[] = {
    {"DirectSoundCreate", Win32Host::AsExport(&DirectSoundCreate)},
};

const bool gDSoundRegistered = (DSoundRegisterModule(), true);
}

void DSoundRegisterModule()
{
    static std::atomic<bool> registered{false};
    if (!registered.exchange(true))
        Win32Host::RegisterBuiltinModule("dsound.dll", gDSoundExports, 1);
}

DSoundDevice::DSoundDevice() = default;

DSoundDevice::~DSoundDevice() { AudioHost::ReleaseOutput(); }

ULONG DSoundDevice::AddRef()
{
    std::lock_guard<std::recursive_mutex> guard(AudioHost::MixLock());
    return ++mReferences;
}

ULONG DSoundDevice::Release()
{
    ULONG left;
    {
        std::lock_guard<std::recursive_mutex> guard(AudioHost::MixLock());
        left = --mReferences;
    }
    if (left == 0)
        delete this;
    return left;
}

HRESULT DSoundDevice::SetCooperativeLevel(HWND theWindow, DWORD theLevel)
{
    if (theWindow == nullptr || theLevel < DSSCL_NORMAL || theLevel > DSSCL_WRITEPRIMARY)
        return DSERR_INVALIDPARAM;
    mLevel = theLevel;
    return DS_OK;
}

HRESULT DSoundDevice::CreateSoundBuffer(LPCDSBUFFERDESC theDesc, LPDIRECTSOUNDBUFFER* theBuffer, LPUNKNOWN theOuter)
{
    if (theBuffer == nullptr)
        return DSERR_INVALIDPARAM;
    *theBuffer = nullptr;
    if (theDesc == nullptr || theDesc->dwSize < kSmallestDescriptor || theOuter != nullptr)
        return DSERR_INVALIDPARAM;
    if (mLevel == 0)
        return DSERR_UNINITIALIZED;
    if (theDesc->dwFlags & DSBCAPS_PRIMARYBUFFER)
    {
        if (theDesc->dwBufferBytes != 0 || theDesc->lpwfxFormat != nullptr)
            return DSERR_INVALIDPARAM;
        *theBuffer = new DSoundBuffer(this, theDesc->dwFlags, nullptr);
        return DS_OK;
    }
    if (!IsPlayableFormat(theDesc->lpwfxFormat))
        return DSERR_BADFORMAT;
    if (theDesc->dwBufferBytes < DSBSIZE_MIN || theDesc->dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;
    auto samples = std::make_shared<DSoundBuffer::Samples>();
    try
    {
        samples->mBytes.assign(theDesc->dwBufferBytes, 0);
    }
    catch (const std::bad_alloc&)
    {
        return DSERR_OUTOFMEMORY;
    }
    samples->mFormat = *theDesc->lpwfxFormat;
    samples->mFormat.cbSize = 0;
    *theBuffer = new DSoundBuffer(this, theDesc->dwFlags, std::move(samples));
    return DS_OK;
}

HRESULT DSoundDevice::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER theOriginal, LPDIRECTSOUNDBUFFER* theDuplicate)
{
    if (theOriginal == nullptr || theDuplicate == nullptr)
        return DSERR_INVALIDPARAM;
    DSoundBuffer* original = static_cast<DSoundBuffer*>(theOriginal);
    if (original->IsPrimary())
    {
        *theDuplicate = nullptr;
        return DSERR_INVALIDCALL;
    }
    *theDuplicate = original->Duplicate();
    return DS_OK;
}

HRESULT WINAPI DirectSoundCreate(LPCGUID theDevice, LPDIRECTSOUND* theDirectSound, LPUNKNOWN theOuter)
{
    if (theDirectSound == nullptr || theOuter != nullptr)
        return DSERR_INVALIDPARAM;
    *theDirectSound = nullptr;
    if (theDevice != nullptr)
        return DSERR_NODRIVER; // only the default device exists
    if (!AudioHost::AcquireOutput())
        return DSERR_NODRIVER;
    *theDirectSound = new DSoundDevice();
    return DS_OK;
}
