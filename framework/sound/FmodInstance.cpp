#include "framework/sound/FmodInstance.h"

#include <string>

#include "framework/sound/MusicLibraryFailure.h"

namespace Vesk
{
FMOD_INSTANCE* gFmodInstance = nullptr;
LONG gFmodUsers = 0;

namespace
{
template <class Function> void Bind(HMODULE theModule, Function& theEntry, const char* theName)
{
    FARPROC address = GetProcAddress(theModule, theName);
    if (address == nullptr)
        MusicLibraryFailure(std::string(theName) + " function not found in fmod.dll");
    theEntry = reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}
}

FMOD_INSTANCE::FMOD_INSTANCE()
{
    mModule = LoadLibraryA("fmod.dll");
    if (mModule == nullptr)
        MusicLibraryFailure("Can't find fmod.dll.");
    Bind(mModule, mFSOUND_SetBufferSize, "_FSOUND_SetBufferSize@4");
    Bind(mModule, mFSOUND_SetHWND, "_FSOUND_SetHWND@4");
    Bind(mModule, mFSOUND_Init, "_FSOUND_Init@12");
    Bind(mModule, mFSOUND_Close, "_FSOUND_Close@0");
    Bind(mModule, mFSOUND_Sample_Load, "_FSOUND_Sample_Load@16");
    Bind(mModule, mFSOUND_Sample_Alloc, "_FSOUND_Sample_Alloc@28");
    Bind(mModule, mFSOUND_Sample_Free, "_FSOUND_Sample_Free@4");
    Bind(mModule, mFSOUND_Sample_Lock, "_FSOUND_Sample_Lock@28");
    Bind(mModule, mFSOUND_Sample_Unlock, "_FSOUND_Sample_Unlock@20");
    Bind(mModule, mFSOUND_Sample_SetLoopPoints, "_FSOUND_Sample_SetLoopPoints@12");
    Bind(mModule, mFSOUND_Sample_GetLength, "_FSOUND_Sample_GetLength@4");
    Bind(mModule, mFSOUND_Sample_GetDefaults, "_FSOUND_Sample_GetDefaults@20");
    Bind(mModule, mFSOUND_Sample_GetMode, "_FSOUND_Sample_GetMode@4");
    Bind(mModule, mFSOUND_PlaySound, "_FSOUND_PlaySound@8");
    Bind(mModule, mFSOUND_StopSound, "_FSOUND_StopSound@4");
    Bind(mModule, mFSOUND_SetVolume, "_FSOUND_SetVolume@8");
    Bind(mModule, mFSOUND_SetPaused, "_FSOUND_SetPaused@8");
    Bind(mModule, mFSOUND_SetLoopMode, "_FSOUND_SetLoopMode@8");
    Bind(mModule, mFSOUND_IsPlaying, "_FSOUND_IsPlaying@4");
    Bind(mModule, mFSOUND_Stream_OpenFile, "_FSOUND_Stream_OpenFile@12");
    Bind(mModule, mFSOUND_Stream_Close, "_FSOUND_Stream_Close@4");
    Bind(mModule, mFSOUND_Stream_Play, "_FSOUND_Stream_Play@8");
    Bind(mModule, mFMUSIC_LoadSong, "_FMUSIC_LoadSong@4");
    Bind(mModule, mFMUSIC_PlaySong, "_FMUSIC_PlaySong@4");
    Bind(mModule, mFMUSIC_StopSong, "_FMUSIC_StopSong@4");
    Bind(mModule, mFMUSIC_SetLooping, "_FMUSIC_SetLooping@8");
    Bind(mModule, mFMUSIC_SetOrder, "_FMUSIC_SetOrder@8");
    Bind(mModule, mFMUSIC_SetPaused, "_FMUSIC_SetPaused@8");
    Bind(mModule, mFMUSIC_SetMasterVolume, "_FMUSIC_SetMasterVolume@8");
    Bind(mModule, mFMUSIC_IsPlaying, "_FMUSIC_IsPlaying@4");
}

FMOD_INSTANCE::~FMOD_INSTANCE() { FreeLibrary(mModule); }

void FmodInstanceAcquire()
{
    InterlockedIncrement(&gFmodUsers);
    if (gFmodInstance == nullptr)
        gFmodInstance = new FMOD_INSTANCE();
}

void FmodInstanceRelease()
{
    if (gFmodInstance != nullptr && InterlockedDecrement(&gFmodUsers) <= 0)
    {
        delete gFmodInstance;
        gFmodInstance = nullptr;
    }
}
}
