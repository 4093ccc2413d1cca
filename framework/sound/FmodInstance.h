// The FMOD library loaded from "fmod.dll" and bound by its decorated entry
// names; one instance shared by the FMOD music back end and the sound
// manager's MP3 loader through a reference count.
#pragma once

#include <windows.h>

namespace Vesk
{
struct FSOUND_SAMPLE;
struct FSOUND_STREAM;
struct FMUSIC_MODULE;

const unsigned int FSOUND_LOOP_OFF = 0x01;
const unsigned int FSOUND_LOOP_NORMAL = 0x02;
const unsigned int FSOUND_8BITS = 0x08;
const unsigned int FSOUND_MONO = 0x20;

struct FMOD_INSTANCE
{
    FMOD_INSTANCE();
    ~FMOD_INSTANCE();

    HMODULE mModule;
    signed char (*mFSOUND_SetBufferSize)(int theMilliseconds);
    signed char (*mFSOUND_SetHWND)(void* theWindow);
    signed char (*mFSOUND_Init)(int theRate, int theChannels, unsigned int theFlags);
    void (*mFSOUND_Close)();
    FSOUND_SAMPLE* (*mFSOUND_Sample_Load)(int theIndex, const char* theName, unsigned int theMode, int theLength);
    FSOUND_SAMPLE* (*mFSOUND_Sample_Alloc)(int theIndex, int theLength, unsigned int theMode, int theRate,
                                           int theVolume, int thePan, int thePriority);
    void (*mFSOUND_Sample_Free)(FSOUND_SAMPLE* theSample);
    signed char (*mFSOUND_Sample_Lock)(FSOUND_SAMPLE* theSample, int theOffset, int theLength, void** thePart1,
                                       void** thePart2, unsigned int* theLength1, unsigned int* theLength2);
    signed char (*mFSOUND_Sample_Unlock)(FSOUND_SAMPLE* theSample, void* thePart1, void* thePart2,
                                         unsigned int theLength1, unsigned int theLength2);
    signed char (*mFSOUND_Sample_SetLoopPoints)(FSOUND_SAMPLE* theSample, int theStart, int theEnd);
    unsigned int (*mFSOUND_Sample_GetLength)(FSOUND_SAMPLE* theSample);
    signed char (*mFSOUND_Sample_GetDefaults)(FSOUND_SAMPLE* theSample, int* theRate, int* theVolume, int* thePan,
                                              int* thePriority);
    unsigned int (*mFSOUND_Sample_GetMode)(FSOUND_SAMPLE* theSample);
    int (*mFSOUND_PlaySound)(int theChannel, FSOUND_SAMPLE* theSample);
    signed char (*mFSOUND_StopSound)(int theChannel);
    signed char (*mFSOUND_SetVolume)(int theChannel, int theVolume);
    signed char (*mFSOUND_SetPaused)(int theChannel, signed char thePaused);
    signed char (*mFSOUND_SetLoopMode)(int theChannel, unsigned int theMode);
    signed char (*mFSOUND_IsPlaying)(int theChannel);
    FSOUND_STREAM* (*mFSOUND_Stream_OpenFile)(const char* theName, unsigned int theMode, int theLength);
    signed char (*mFSOUND_Stream_Close)(FSOUND_STREAM* theStream);
    int (*mFSOUND_Stream_Play)(int theChannel, FSOUND_STREAM* theStream);
    FMUSIC_MODULE* (*mFMUSIC_LoadSong)(const char* theName);
    signed char (*mFMUSIC_PlaySong)(FMUSIC_MODULE* theModule);
    signed char (*mFMUSIC_StopSong)(FMUSIC_MODULE* theModule);
    signed char (*mFMUSIC_SetLooping)(FMUSIC_MODULE* theModule, signed char theLooping);
    signed char (*mFMUSIC_SetOrder)(FMUSIC_MODULE* theModule, int theOrder);
    signed char (*mFMUSIC_SetPaused)(FMUSIC_MODULE* theModule, signed char thePaused);
    signed char (*mFMUSIC_SetMasterVolume)(FMUSIC_MODULE* theModule, int theVolume);
    signed char (*mFMUSIC_IsPlaying)(FMUSIC_MODULE* theModule);
};

extern FMOD_INSTANCE* gFmodInstance;
extern LONG gFmodUsers;

void FmodInstanceAcquire();
void FmodInstanceRelease();
}
