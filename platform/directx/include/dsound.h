// DirectSound as the sound manager uses it, mixed by the process's one mixer
// (platform/directx/mixer). The module "dsound.dll" is built in; its one
// export is DirectSoundCreate.
// Covers: DirectSoundCreate (default device only), IDirectSound
// SetCooperativeLevel, CreateSoundBuffer (primary and static PCM secondary
// buffers), DuplicateSoundBuffer; IDirectSoundBuffer Lock/Unlock (with wrap
// and DSBLOCK_ENTIREBUFFER), Play (looping), Stop, Get/SetCurrentPosition,
// GetStatus, Get/SetVolume (-10000..0), Get/SetPan (-10000..10000),
// Get/SetFrequency (100..100000, 0 = original), Get/SetFormat (primary),
// AddRef/Release. Out-of-range values return DSERR_INVALIDPARAM and keep the
// old value.
// Leaves out: QueryInterface, 3D, effects, notifications, capture, streaming
// buffers' write cursor lead, hardware voices, device enumeration; the
// descriptor's dwSize is accepted at any value of at least the 20 bytes of
// the 32-bit layout.
#pragma once

#include <windows.h>

#include "mmsystem.h"

#define DS_OK 0
#define DSERR_ALLOCATED ((HRESULT)0x8878000A)
#define DSERR_CONTROLUNAVAIL ((HRESULT)0x8878001E)
#define DSERR_INVALIDPARAM ((HRESULT)0x80070057)
#define DSERR_INVALIDCALL ((HRESULT)0x88780032)
#define DSERR_GENERIC ((HRESULT)0x80004005)
#define DSERR_PRIOLEVELNEEDED ((HRESULT)0x88780046)
#define DSERR_OUTOFMEMORY ((HRESULT)0x8007000E)
#define DSERR_BADFORMAT ((HRESULT)0x88780064)
#define DSERR_UNSUPPORTED ((HRESULT)0x80004001)
#define DSERR_NODRIVER ((HRESULT)0x88780078)
#define DSERR_UNINITIALIZED ((HRESULT)0x887800AA)

#define DSSCL_NORMAL 0x1
#define DSSCL_PRIORITY 0x2
#define DSSCL_EXCLUSIVE 0x3
#define DSSCL_WRITEPRIMARY 0x4

#define DSBCAPS_PRIMARYBUFFER 0x1
#define DSBCAPS_STATIC 0x2
#define DSBCAPS_LOCHARDWARE 0x4
#define DSBCAPS_LOCSOFTWARE 0x8
#define DSBCAPS_CTRLFREQUENCY 0x20
#define DSBCAPS_CTRLPAN 0x40
#define DSBCAPS_CTRLVOLUME 0x80
#define DSBCAPS_STICKYFOCUS 0x4000
#define DSBCAPS_GLOBALFOCUS 0x8000
#define DSBCAPS_GETCURRENTPOSITION2 0x10000

#define DSBPLAY_LOOPING 0x1
#define DSBSTATUS_PLAYING 0x1
#define DSBSTATUS_BUFFERLOST 0x2
#define DSBSTATUS_LOOPING 0x4

#define DSBLOCK_FROMWRITECURSOR 0x1
#define DSBLOCK_ENTIREBUFFER 0x2

#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
#define DSBPAN_LEFT (-10000)
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000
#define DSBFREQUENCY_ORIGINAL 0
#define DSBFREQUENCY_MIN 100
#define DSBFREQUENCY_MAX 100000
#define DSBSIZE_MIN 4
#define DSBSIZE_MAX 0x0FFFFFFF


struct DSBUFFERDESC
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
};
typedef DSBUFFERDESC* LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

struct IUnknown;
typedef IUnknown* LPUNKNOWN;
typedef const GUID* LPCGUID;

struct IDirectSoundBuffer
{
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT GetCurrentPosition(LPDWORD thePlay, LPDWORD theWrite) = 0;
    virtual HRESULT GetFormat(LPWAVEFORMATEX theFormat, DWORD theSize, LPDWORD theWritten) = 0;
    virtual HRESULT GetVolume(LPLONG theVolume) = 0;
    virtual HRESULT GetPan(LPLONG thePan) = 0;
    virtual HRESULT GetFrequency(LPDWORD theFrequency) = 0;
    virtual HRESULT GetStatus(LPDWORD theStatus) = 0;
    virtual HRESULT Lock(DWORD theOffset, DWORD theBytes, LPVOID* thePart1, LPDWORD theBytes1, LPVOID* thePart2,
                         LPDWORD theBytes2, DWORD theFlags) = 0;
    virtual HRESULT Play(DWORD theReserved, DWORD thePriority, DWORD theFlags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD thePosition) = 0;
    virtual HRESULT SetFormat(LPCWAVEFORMATEX theFormat) = 0;
    virtual HRESULT SetVolume(LONG theVolume) = 0;
    virtual HRESULT SetPan(LONG thePan) = 0;
    virtual HRESULT SetFrequency(DWORD theFrequency) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Unlock(LPVOID thePart1, DWORD theBytes1, LPVOID thePart2, DWORD theBytes2) = 0;

protected:
    virtual ~IDirectSoundBuffer() = default;
};
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;

struct IDirectSound
{
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT CreateSoundBuffer(LPCDSBUFFERDESC theDesc, LPDIRECTSOUNDBUFFER* theBuffer, LPUNKNOWN theOuter) = 0;
    virtual HRESULT DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER theOriginal, LPDIRECTSOUNDBUFFER* theDuplicate) = 0;
    virtual HRESULT SetCooperativeLevel(HWND theWindow, DWORD theLevel) = 0;

protected:
    virtual ~IDirectSound() = default;
};
typedef IDirectSound* LPDIRECTSOUND;

HRESULT WINAPI DirectSoundCreate(LPCGUID theDevice, LPDIRECTSOUND* theDirectSound, LPUNKNOWN theOuter);
typedef HRESULT(WINAPI* LPDIRECTSOUNDCREATE)(LPCGUID theDevice, LPDIRECTSOUND* theDirectSound, LPUNKNOWN theOuter);

// Registers the built-in "dsound.dll"; the stand-in does it during static
// initialisation, and code that loads the module may call it again first.
void DSoundRegisterModule();
