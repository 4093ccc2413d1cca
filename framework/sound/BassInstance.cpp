#include "framework/sound/BassInstance.h"

#include <string>

#include "framework/sound/MusicLibraryFailure.h"

namespace Vesk
{
BASS_INSTANCE* gBassInstance = nullptr;
LONG gBassUsers = 0;

namespace
{
template <class Function> bool Find(HMODULE theModule, Function& theEntry, const char* theName)
{
    FARPROC address = GetProcAddress(theModule, theName);
    theEntry = reinterpret_cast<Function>(reinterpret_cast<void*>(address));
    return address != nullptr;
}

template <class Function> void Bind(HMODULE theModule, Function& theEntry, const char* theName)
{
    if (!Find(theModule, theEntry, theName))
        MusicLibraryFailure(std::string(theName) + " function not found in bass.dll");
}
}

BASS_INSTANCE::BASS_INSTANCE()
{
    mModule = LoadLibraryA(".\\bass.dll");
    if (mModule == nullptr)
        MusicLibraryFailure("Can't find bass.dll.");

    mHasConfigApi = Find(mModule, mBASS_SetConfig, "BASS_SetConfig");
    if (mHasConfigApi)
    {
        Bind(mModule, mBASS_Init, "BASS_Init");
        Bind(mModule, mBASS_MusicLoad, "BASS_MusicLoad");
        mBASS_InitOld = nullptr;
        mBASS_MusicLoadOld = nullptr;
    }
    else
    {
        Bind(mModule, mBASS_InitOld, "BASS_Init");
        Bind(mModule, mBASS_MusicLoadOld, "BASS_MusicLoad");
        mBASS_Init = nullptr;
        mBASS_MusicLoad = nullptr;
    }
    Bind(mModule, mBASS_Free, "BASS_Free");
    Bind(mModule, mBASS_Stop, "BASS_Stop");
    Bind(mModule, mBASS_Start, "BASS_Start");
    Bind(mModule, mBASS_GetVolume, "BASS_GetVolume");
    Bind(mModule, mBASS_GetInfo, "BASS_GetInfo");
    Bind(mModule, mBASS_GetVersion, "BASS_GetVersion");
    Bind(mModule, mBASS_ChannelStop, "BASS_ChannelStop");
    Bind(mModule, mBASS_ChannelPlay, "BASS_ChannelPlay");
    Bind(mModule, mBASS_ChannelPause, "BASS_ChannelPause");
    Bind(mModule, mBASS_ChannelSetAttributes, "BASS_ChannelSetAttributes");
    Bind(mModule, mBASS_ChannelGetAttributes, "BASS_ChannelGetAttributes");
    Bind(mModule, mBASS_ChannelSetPosition, "BASS_ChannelSetPosition");
    Bind(mModule, mBASS_ChannelGetPosition, "BASS_ChannelGetPosition");
    Bind(mModule, mBASS_ChannelIsActive, "BASS_ChannelIsActive");
    Bind(mModule, mBASS_ChannelSetFlags, "BASS_ChannelSetFlags");
    Bind(mModule, mBASS_ChannelSlideAttributes, "BASS_ChannelSlideAttributes");
    Bind(mModule, mBASS_ChannelIsSliding, "BASS_ChannelIsSliding");
    Bind(mModule, mBASS_ChannelGetLevel, "BASS_ChannelGetLevel");
    Bind(mModule, mBASS_ChannelSetSync, "BASS_ChannelSetSync");
    Bind(mModule, mBASS_ChannelRemoveSync, "BASS_ChannelRemoveSync");
    Bind(mModule, mBASS_ChannelGetData, "BASS_ChannelGetData");
    Bind(mModule, mBASS_FXSetParameters, "BASS_FXSetParameters");
    Bind(mModule, mBASS_FXGetParameters, "BASS_FXGetParameters");
    Bind(mModule, mBASS_ChannelSetFX, "BASS_ChannelSetFX");
    Bind(mModule, mBASS_ChannelRemoveFX, "BASS_ChannelRemoveFX");
    Bind(mModule, mBASS_MusicFree, "BASS_MusicFree");
    Bind(mModule, mBASS_MusicGetAttribute, "BASS_MusicGetAttribute");
    Bind(mModule, mBASS_MusicSetAttribute, "BASS_MusicSetAttribute");
    Bind(mModule, mBASS_StreamCreateFile, "BASS_StreamCreateFile");
    Bind(mModule, mBASS_StreamFree, "BASS_StreamFree");
    Bind(mModule, mBASS_MusicGetOrders, "BASS_MusicGetOrders");
    Bind(mModule, mBASS_MusicGetOrderPosition, "BASS_MusicGetOrderPosition");
    Bind(mModule, mBASS_SampleLoad, "BASS_SampleLoad");
    Bind(mModule, mBASS_SampleFree, "BASS_SampleFree");
    Bind(mModule, mBASS_SampleSetInfo, "BASS_SampleSetInfo");
    Bind(mModule, mBASS_SampleGetInfo, "BASS_SampleGetInfo");
    Bind(mModule, mBASS_SampleGetChannel, "BASS_SampleGetChannel");
    Bind(mModule, mBASS_SampleStop, "BASS_SampleStop");
    Bind(mModule, mBASS_ErrorGetCode, "BASS_ErrorGetCode");

    bool hasGlobalVolumes = Find(mModule, mBASS_SetGlobalVolumes, "BASS_SetGlobalVolumes");
    bool hasVolume = Find(mModule, mBASS_SetVolume, "BASS_SetVolume");
    if (!hasGlobalVolumes && !hasVolume)
        MusicLibraryFailure("Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll");
    Find(mModule, mBASS_GetConfig, "BASS_GetConfig");
    mBASS_PluginLoad = nullptr;
    mBASS_ChannelGetLength = nullptr;
    mBASS_ChannelPreBuf = nullptr;
    if (mHasConfigApi)
    {
        Find(mModule, mBASS_PluginLoad, "BASS_PluginLoad");
        Find(mModule, mBASS_ChannelGetLength, "BASS_ChannelGetLength");
        Find(mModule, mBASS_ChannelPreBuf, "BASS_ChannelPreBuf");
    }
}

BASS_INSTANCE::~BASS_INSTANCE() { FreeLibrary(mModule); }

void BassInstanceAcquire()
{
    InterlockedIncrement(&gBassUsers);
    if (gBassInstance == nullptr)
        gBassInstance = new BASS_INSTANCE();
}

void BassInstanceRelease()
{
    if (gBassInstance != nullptr && InterlockedDecrement(&gBassUsers) <= 0)
    {
        delete gBassInstance;
        gBassInstance = nullptr;
    }
}
}
