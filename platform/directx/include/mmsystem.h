// The multimedia calls the sound code makes: the PCM wave format and the
// wave-out volume of mixer device 0. The volume is the mixer's process-local
// master gain (platform/directx/mixer); the system's own mixer is never
// touched.
// Covers: mixerOpen (device 0), mixerClose, mixerGetDevCapsA,
// mixerGetLineInfoA by component type (the wave-out source only),
// mixerGetLineControlsA one by type (its volume control only),
// mixerGetControlDetailsA and mixerSetControlDetails (one unsigned value,
// 0..65535).
// Leaves out: other devices, lines and controls, mute, per-channel values,
// callbacks, wave-out and MIDI devices.
#pragma once

#include <windows.h>

#define WAVE_FORMAT_PCM 1

struct WAVEFORMATEX
{
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
typedef WAVEFORMATEX* LPWAVEFORMATEX;
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;

typedef UINT MMRESULT;
struct HMIXER__;
typedef HMIXER__* HMIXER;
typedef HMIXER* LPHMIXER;
typedef HMIXER__* HMIXEROBJ;

#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_INVALFLAG 10
#define MMSYSERR_INVALPARAM 11
#define MIXERR_INVALLINE 1024
#define MIXERR_INVALCONTROL 1025

#define MIXER_OBJECTF_MIXER 0x0
#define MIXER_OBJECTF_HMIXER 0x80000000
#define MIXER_GETLINEINFOF_COMPONENTTYPE 0x3
#define MIXER_GETLINECONTROLSF_ONEBYTYPE 0x2
#define MIXER_GETCONTROLDETAILSF_VALUE 0x0
#define MIXER_SETCONTROLDETAILSF_VALUE 0x0
#define MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT 0x1008
#define MIXERCONTROL_CONTROLTYPE_VOLUME 0x50030001
#define MAXPNAMELEN 32
#define MIXER_SHORT_NAME_CHARS 16
#define MIXER_LONG_NAME_CHARS 64

struct MIXERCAPSA
{
    WORD wMid;
    WORD wPid;
    UINT vDriverVersion;
    CHAR szPname[MAXPNAMELEN];
    DWORD fdwSupport;
    DWORD cDestinations;
};

struct MIXERLINEA
{
    DWORD cbStruct;
    DWORD dwDestination;
    DWORD dwSource;
    DWORD dwLineID;
    DWORD fdwLine;
    DWORD_PTR dwUser;
    DWORD dwComponentType;
    DWORD cChannels;
    DWORD cConnections;
    DWORD cControls;
    CHAR szShortName[MIXER_SHORT_NAME_CHARS];
    CHAR szName[MIXER_LONG_NAME_CHARS];
};

struct MIXERCONTROLA
{
    DWORD cbStruct;
    DWORD dwControlID;
    DWORD dwControlType;
    DWORD fdwControl;
    DWORD cMultipleItems;
    CHAR szShortName[MIXER_SHORT_NAME_CHARS];
    CHAR szName[MIXER_LONG_NAME_CHARS];
    DWORD dwMinimum;
    DWORD dwMaximum;
};

struct MIXERLINECONTROLSA
{
    DWORD cbStruct;
    DWORD dwLineID;
    DWORD dwControlType;
    DWORD cControls;
    DWORD cbmxctrl;
    MIXERCONTROLA* pamxctrl;
};

struct MIXERCONTROLDETAILS
{
    DWORD cbStruct;
    DWORD dwControlID;
    DWORD cChannels;
    HWND hwndOwner;
    DWORD cbDetails;
    LPVOID paDetails;
};

struct MIXERCONTROLDETAILS_UNSIGNED
{
    DWORD dwValue;
};

MMRESULT mixerOpen(LPHMIXER theMixer, UINT theDevice, DWORD_PTR theCallback, DWORD_PTR theInstance, DWORD theFlags);
MMRESULT mixerClose(HMIXER theMixer);
MMRESULT mixerGetDevCapsA(UINT_PTR theDevice, MIXERCAPSA* theCaps, UINT theSize);
MMRESULT mixerGetLineInfoA(HMIXEROBJ theMixer, MIXERLINEA* theLine, DWORD theFlags);
MMRESULT mixerGetLineControlsA(HMIXEROBJ theMixer, MIXERLINECONTROLSA* theControls, DWORD theFlags);
MMRESULT mixerGetControlDetailsA(HMIXEROBJ theMixer, MIXERCONTROLDETAILS* theDetails, DWORD theFlags);
MMRESULT mixerSetControlDetails(HMIXEROBJ theMixer, MIXERCONTROLDETAILS* theDetails, DWORD theFlags);
