// The BASS library loaded from ".\bass.dll" and bound by name; one instance
// shared through a reference count. The presence of BASS_SetConfig tells the
// library generations apart, and selects the forms of BASS_Init and
// BASS_MusicLoad that are called.
#pragma once

#include <windows.h>

#include <cstdint>

namespace Vesk
{
typedef DWORD HMUSIC;
typedef DWORD HSTREAM;
typedef uint64_t QWORD;

const DWORD BASS_SAMPLE_LOOP = 4;
const DWORD BASS_MUSIC_RAMP = 512;
const DWORD BASS_MUSIC_POSRESET = 32768;
const DWORD BASS_ACTIVE_PLAYING = 1;
const DWORD BASS_ACTIVE_PAUSED = 3;
const DWORD BASS_CONFIG_BUFFER = 0;
const DWORD BASS_CONFIG_GVOL_STREAM = 5;
const DWORD BASS_CONFIG_GVOL_MUSIC = 6;

struct BASS_INSTANCE
{
    BASS_INSTANCE();
    ~BASS_INSTANCE();

    HMODULE mModule;
    bool mHasConfigApi;

    // The two generations' forms of the calls whose arguments differ.
    BOOL (*mBASS_Init)(int theDevice, DWORD theRate, DWORD theFlags, HWND theWindow, const GUID* theClass);
    BOOL (*mBASS_InitOld)(int theDevice, DWORD theRate, DWORD theFlags, HWND theWindow);
    HMUSIC (*mBASS_MusicLoad)(BOOL theMemory, const void* theFile, DWORD theOffset, DWORD theLength, DWORD theFlags,
                              DWORD theRate);
    HMUSIC (*mBASS_MusicLoadOld)(BOOL theMemory, const void* theFile, DWORD theOffset, DWORD theLength,
                                 DWORD theFlags);

    BOOL (*mBASS_Free)();
    BOOL (*mBASS_Stop)();
    BOOL (*mBASS_Start)();
    int (*mBASS_GetVolume)();
    BOOL (*mBASS_GetInfo)(void* theInfo);
    DWORD (*mBASS_GetVersion)();
    BOOL (*mBASS_ChannelStop)(DWORD theChannel);
    BOOL (*mBASS_ChannelPlay)(DWORD theChannel, BOOL theRestart);
    BOOL (*mBASS_ChannelPause)(DWORD theChannel);
    BOOL (*mBASS_ChannelSetAttributes)(DWORD theChannel, int theRate, int theVolume, int thePan);
    BOOL (*mBASS_ChannelGetAttributes)(DWORD theChannel, DWORD* theRate, DWORD* theVolume, int* thePan);
    BOOL (*mBASS_ChannelSetPosition)(DWORD theChannel, QWORD thePosition);
    QWORD (*mBASS_ChannelGetPosition)(DWORD theChannel);
    DWORD (*mBASS_ChannelIsActive)(DWORD theChannel);
    BOOL (*mBASS_ChannelSetFlags)(DWORD theChannel, DWORD theFlags);
    BOOL (*mBASS_ChannelSlideAttributes)(DWORD theChannel, int theRate, int theVolume, int thePan, DWORD theTime);
    DWORD (*mBASS_ChannelIsSliding)(DWORD theChannel);
    DWORD (*mBASS_ChannelGetLevel)(DWORD theChannel);
    DWORD (*mBASS_ChannelSetSync)(DWORD theChannel, DWORD theType, QWORD theParam, void* theProc, DWORD theUser);
    BOOL (*mBASS_ChannelRemoveSync)(DWORD theChannel, DWORD theSync);
    DWORD (*mBASS_ChannelGetData)(DWORD theChannel, void* theBuffer, DWORD theLength);
    BOOL (*mBASS_FXSetParameters)(DWORD theEffect, void* theParameters);
    BOOL (*mBASS_FXGetParameters)(DWORD theEffect, void* theParameters);
    DWORD (*mBASS_ChannelSetFX)(DWORD theChannel, DWORD theType, int thePriority);
    BOOL (*mBASS_ChannelRemoveFX)(DWORD theChannel, DWORD theEffect);
    BOOL (*mBASS_MusicFree)(HMUSIC theMusic);
    DWORD (*mBASS_MusicGetAttribute)(DWORD theMusic, DWORD theAttribute);
    void (*mBASS_MusicSetAttribute)(DWORD theMusic, DWORD theAttribute, DWORD theValue);
    HSTREAM (*mBASS_StreamCreateFile)(BOOL theMemory, const void* theFile, QWORD theOffset, QWORD theLength,
                                      DWORD theFlags);
    void (*mBASS_StreamFree)(HSTREAM theStream);
    DWORD (*mBASS_MusicGetOrders)(HMUSIC theMusic);
    DWORD (*mBASS_MusicGetOrderPosition)(HMUSIC theMusic);
    DWORD (*mBASS_SampleLoad)(BOOL theMemory, const void* theFile, QWORD theOffset, DWORD theLength, DWORD theMax,
                              DWORD theFlags);
    BOOL (*mBASS_SampleFree)(DWORD theSample);
    BOOL (*mBASS_SampleSetInfo)(DWORD theSample, void* theInfo);
    BOOL (*mBASS_SampleGetInfo)(DWORD theSample, void* theInfo);
    DWORD (*mBASS_SampleGetChannel)(DWORD theSample, BOOL theOnlyNew);
    BOOL (*mBASS_SampleStop)(DWORD theSample);
    int (*mBASS_ErrorGetCode)();

    BOOL (*mBASS_SetGlobalVolumes)(int theMusic, int theSamples, int theStreams);
    BOOL (*mBASS_SetVolume)(DWORD theVolume);
    DWORD (*mBASS_SetConfig)(DWORD theOption, DWORD theValue);
    DWORD (*mBASS_GetConfig)(DWORD theOption);
    DWORD (*mBASS_PluginLoad)(const char* theFile, DWORD theFlags);
    QWORD (*mBASS_ChannelGetLength)(DWORD theChannel);
    BOOL (*mBASS_ChannelPreBuf)(DWORD theChannel, DWORD theLength);
};

extern BASS_INSTANCE* gBassInstance;
extern LONG gBassUsers;

void BassInstanceAcquire();
void BassInstanceRelease();
}
