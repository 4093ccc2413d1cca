// The DirectSound device object of the stand-in: holds the mixer's output
// open while it lives and makes the buffers.
#pragma once

#include <dsound.h>

class DSoundDevice : public IDirectSound
{
public:
    DSoundDevice();

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT CreateSoundBuffer(LPCDSBUFFERDESC theDesc, LPDIRECTSOUNDBUFFER* theBuffer, LPUNKNOWN theOuter) override;
    HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER theOriginal, LPDIRECTSOUNDBUFFER* theDuplicate) override;
    HRESULT SetCooperativeLevel(HWND theWindow, DWORD theLevel) override;

    DWORD CooperativeLevel() const { return mLevel; }

private:
    ~DSoundDevice() override;

    ULONG mReferences = 1;
    DWORD mLevel = 0;
};
