#include "framework/sound/BassMusicInterface.h"

#include <mmsystem.h>

#include <cstring>

#include "framework/services/Common.h"
#include "framework/services/PakFile.h"

namespace Vesk
{
namespace
{
// The wave-out volume control of mixer device 0, kept across the library's
// initialisation so that starting music never changes the system volume.
class WaveOutVolume
{
public:
    WaveOutVolume()
    {
        mixerOpen(&mMixer, 0, 0, 0, MIXER_OBJECTF_MIXER);
        MIXERCAPSA caps;
        mixerGetDevCapsA(reinterpret_cast<UINT_PTR>(mMixer), &caps, sizeof(caps));
        MIXERLINEA line;
        std::memset(&line, 0, sizeof(line));
        line.cbStruct = sizeof(line);
        line.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
        mixerGetLineInfoA(Object(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE);
        MIXERCONTROLA control;
        std::memset(&control, 0, sizeof(control));
        control.cbStruct = sizeof(control);
        MIXERLINECONTROLSA controls;
        std::memset(&controls, 0, sizeof(controls));
        controls.cbStruct = sizeof(controls);
        controls.dwLineID = line.dwLineID;
        controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
        controls.cControls = 1;
        controls.cbmxctrl = sizeof(control);
        controls.pamxctrl = &control;
        mixerGetLineControlsA(Object(), &controls, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE);
        std::memset(&mDetails, 0, sizeof(mDetails));
        mDetails.cbStruct = sizeof(mDetails);
        mDetails.dwControlID = control.dwControlID;
        mDetails.cChannels = 1;
        mDetails.cbDetails = sizeof(mValue);
        mDetails.paDetails = &mValue;
        mixerGetControlDetailsA(Object(), &mDetails, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE);
    }
    void WriteBack() { mixerSetControlDetails(Object(), &mDetails, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE); }
    void Close() { mixerClose(mMixer); }

private:
    HMIXEROBJ Object() const { return reinterpret_cast<HMIXEROBJ>(mMixer); }

    HMIXER mMixer = nullptr;
    MIXERCONTROLDETAILS mDetails;
    MIXERCONTROLDETAILS_UNSIGNED mValue = {0};
};

bool IsStreamName(const std::string& theFileName)
{
    size_t dot = theFileName.rfind('.');
    std::string extension = dot == std::string::npos ? "" : LowercaseOf(theFileName.substr(dot + 1));
    return extension == "wav" || extension == "ogg" || extension == "mp3";
}

// Module music is looked for through the pak layer first, as data files are.
bool ModuleFileOpens(const std::string& theFileName)
{
    PakHandle* file = PakFileOpen(theFileName.c_str(), "rb");
    if (file == nullptr)
        return false;
    char block[4096];
    while (PakFileRead(block, 1, sizeof(block), file) > 0)
    {
    }
    PakFileClose(file);
    return true;
}
}

BassMusicInterface::BassMusicInterface(HWND theWindow)
{
    BassInstanceAcquire();
    BASS_INSTANCE& bass = *gBassInstance;
    WaveOutVolume kept;
    if (bass.mHasConfigApi)
    {
        bass.mBASS_Init(1, 44100, 0, theWindow, nullptr);
        bass.mBASS_SetConfig(BASS_CONFIG_BUFFER, 2000);
    }
    else
    {
        bass.mBASS_InitOld(-1, 44100, 0, theWindow);
    }
    kept.WriteBack();
    bass.mBASS_Start();
    kept.Close();
    mGlobalVolumeScale = 40;
}

BassMusicInterface::~BassMusicInterface()
{
    gBassInstance->mBASS_Stop();
    gBassInstance->mBASS_Free();
    BassInstanceRelease();
}

BassSong* BassMusicInterface::FindSong(int theSongId)
{
    auto found = mSongs.find(theSongId);
    return found == mSongs.end() ? nullptr : &found->second;
}

void BassMusicInterface::SetChannelVolume(const BassSong& theSong)
{
    gBassInstance->mBASS_ChannelSetAttributes(theSong.Channel(), -1, static_cast<int>(theSong.mVolume * 100), -101);
}

void BassMusicInterface::FreeChannel(const BassSong& theSong)
{
    if (theSong.mMusicHandle != 0)
        gBassInstance->mBASS_MusicFree(theSong.mMusicHandle);
    else
        gBassInstance->mBASS_StreamFree(theSong.mStreamHandle);
}

bool BassMusicInterface::LoadSong(int theSongId, const std::string& theFileName)
{
    BASS_INSTANCE& bass = *gBassInstance;
    BassSong song;
    if (IsStreamName(theFileName))
    {
        song.mStreamHandle = bass.mBASS_StreamCreateFile(FALSE, theFileName.c_str(), 0, 0, 0);
        if (song.mStreamHandle == 0)
            return false;
    }
    else
    {
        if (!ModuleFileOpens(theFileName))
            return false;
        if (bass.mHasConfigApi)
            song.mMusicHandle = bass.mBASS_MusicLoad(FALSE, theFileName.c_str(), 0, 0, BASS_MUSIC_RAMP | BASS_SAMPLE_LOOP, 0);
        else
            song.mMusicHandle = bass.mBASS_MusicLoadOld(FALSE, theFileName.c_str(), 0, 0, BASS_SAMPLE_LOOP);
        if (song.mMusicHandle == 0)
            return false;
    }
    // an id in use keeps its song; the new channel is freed, not leaked
    if (!mSongs.emplace(theSongId, song).second)
        FreeChannel(song);
    return true;
}

void BassMusicInterface::PlayModuleAt(const BassSong& theSong, int theOrder, DWORD theFlags)
{
    BASS_INSTANCE& bass = *gBassInstance;
    QWORD position = 0xFFFFFFFF00000000ull | 0x80000000u | (static_cast<DWORD>(theOrder) & 0xFFFF);
    bass.mBASS_ChannelStop(theSong.Channel());
    bass.mBASS_ChannelSetPosition(theSong.Channel(), position);
    bass.mBASS_ChannelSetFlags(theSong.Channel(), theFlags);
    bass.mBASS_ChannelPlay(theSong.Channel(), FALSE);
}

void BassMusicInterface::PlayStream(const BassSong& theSong, int theOffset, bool theNoLoop)
{
    BASS_INSTANCE& bass = *gBassInstance;
    bass.mBASS_ChannelSetFlags(theSong.Channel(), theNoLoop ? 0 : BASS_SAMPLE_LOOP);
    bass.mBASS_ChannelPlay(theSong.Channel(), theOffset == -1 ? FALSE : TRUE);
    if (theOffset > 0)
        bass.mBASS_ChannelSetPosition(theSong.Channel(), static_cast<QWORD>(theOffset));
}

void BassMusicInterface::PlaySong(int theSongId, int theOffset, bool theNoLoop)
{
    BassSong* song = FindSong(theSongId);
    if (song == nullptr)
        return;
    song->mVolume = song->mMaxVolume;
    song->mFadeSpeed = 0;
    song->mStopWhenFaded = theNoLoop;
    SetChannelVolume(*song);
    gBassInstance->mBASS_ChannelStop(song->Channel());
    if (song->mMusicHandle != 0)
    {
        DWORD flags = (theNoLoop ? 0 : BASS_SAMPLE_LOOP) | (gBassInstance->mHasConfigApi ? 33280 : 0);
        PlayModuleAt(*song, theOffset, flags);
    }
    else
    {
        PlayStream(*song, theOffset, theNoLoop);
    }
}

void BassMusicInterface::FadeInSong(int theSongId, int theOffset, double theSpeed, bool theNoLoop)
{
    BassSong* song = FindSong(theSongId);
    if (song == nullptr)
        return;
    song->mFadeSpeed = theSpeed;
    mFadesRunning = mFadesRunning || theSpeed != 0;
    song->mStopWhenFaded = theNoLoop;
    gBassInstance->mBASS_ChannelStop(song->Channel());
    SetChannelVolume(*song);
    if (song->mMusicHandle != 0)
    {
        if (theOffset == -1)
        {
            gBassInstance->mBASS_ChannelPlay(song->Channel(), TRUE);
        }
        else
        {
            DWORD flags = (theNoLoop ? 0 : BASS_SAMPLE_LOOP) | (gBassInstance->mHasConfigApi ? BASS_MUSIC_RAMP : 0);
            PlayModuleAt(*song, theOffset, flags);
        }
    }
    else
    {
        PlayStream(*song, theOffset, theNoLoop);
    }
}

void BassMusicInterface::FadeOutSong(int theSongId, bool theStopSong, double theSpeed)
{
    BassSong* song = FindSong(theSongId);
    if (song == nullptr)
        return;
    if (song->mVolume != 0)
    {
        song->mFadeSpeed = -theSpeed;
        mFadesRunning = mFadesRunning || theSpeed != 0;
    }
    song->mStopWhenFaded = theStopSong;
}

void BassMusicInterface::FadeOutAllSongs(bool theStopSong, double theSpeed)
{
    for (auto& entry : mSongs)
    {
        entry.second.mFadeSpeed = -theSpeed;
        entry.second.mStopWhenFaded = theStopSong;
    }
    mFadesRunning = mFadesRunning || theSpeed != 0;
}

void BassMusicInterface::StepFades()
{
    if (!mFadesRunning)
        return;
    mFadesRunning = false;
    for (auto& entry : mSongs)
    {
        BassSong& song = entry.second;
        if (song.mFadeSpeed == 0)
            continue;
        song.mVolume += song.mFadeSpeed;
        if (song.mVolume > song.mMaxVolume)
        {
            song.mVolume = song.mMaxVolume;
            song.mFadeSpeed = 0;
        }
        else if (song.mVolume < 0)
        {
            song.mVolume = 0;
            song.mFadeSpeed = 0;
            if (song.mStopWhenFaded)
                gBassInstance->mBASS_ChannelStop(song.Channel());
        }
        mFadesRunning = mFadesRunning || song.mFadeSpeed != 0;
        SetChannelVolume(song);
    }
}

void BassMusicInterface::StopSong(int theSongId)
{
    BassSong* song = FindSong(theSongId);
    if (song == nullptr)
        return;
    song->mVolume = 0;
    gBassInstance->mBASS_ChannelStop(song->Channel());
}

void BassMusicInterface::StopAllSongs()
{
    for (auto& entry : mSongs)
    {
        entry.second.mVolume = 0;
        gBassInstance->mBASS_ChannelStop(entry.second.Channel());
    }
}

void BassMusicInterface::PauseSong(int theSongId)
{
    if (BassSong* song = FindSong(theSongId))
        gBassInstance->mBASS_ChannelPause(song->Channel());
}

void BassMusicInterface::ResumeSong(int theSongId)
{
    if (BassSong* song = FindSong(theSongId))
        gBassInstance->mBASS_ChannelPlay(song->Channel(), FALSE);
}

void BassMusicInterface::PauseAllSongs()
{
    for (auto& entry : mSongs)
    {
        if (gBassInstance->mBASS_ChannelIsActive(entry.second.Channel()) == BASS_ACTIVE_PLAYING)
            gBassInstance->mBASS_ChannelPause(entry.second.Channel());
    }
}

void BassMusicInterface::ResumeAllSongs()
{
    for (auto& entry : mSongs)
    {
        if (gBassInstance->mBASS_ChannelIsActive(entry.second.Channel()) == BASS_ACTIVE_PAUSED)
            gBassInstance->mBASS_ChannelPlay(entry.second.Channel(), FALSE);
    }
}

void BassMusicInterface::UnloadSong(int theSongId)
{
    if (FindSong(theSongId) == nullptr)
        return;
    StopSong(theSongId);
    BassSong* song = FindSong(theSongId);
    if (song == nullptr)
        return;
    FreeChannel(*song);
    mSongs.erase(theSongId);
}

void BassMusicInterface::UnloadAllSongs()
{
    StopAllSongs();
    for (auto& entry : mSongs)
        FreeChannel(entry.second);
    mSongs.clear();
}

void BassMusicInterface::SetSongLevel(int theSongId, double theVolume)
{
    BassSong* song = FindSong(theSongId);
    if (song == nullptr)
        return;
    song->mVolume = theVolume;
    SetChannelVolume(*song);
}

void BassMusicInterface::CapSongLevel(int theSongId, double theVolume)
{
    BassSong* song = FindSong(theSongId);
    if (song == nullptr)
        return;
    song->mMaxVolume = theVolume;
    if (song->mVolume > theVolume)
        song->mVolume = theVolume;
    SetChannelVolume(*song);
}

bool BassMusicInterface::IsSongPlaying(int theSongId)
{
    BassSong* song = FindSong(theSongId);
    return song != nullptr && gBassInstance->mBASS_ChannelIsActive(song->Channel()) == BASS_ACTIVE_PLAYING;
}

void BassMusicInterface::SetMusicLevel(double theVolume)
{
    BASS_INSTANCE& bass = *gBassInstance;
    if (bass.mHasConfigApi)
    {
        DWORD value = static_cast<DWORD>(static_cast<int>(theVolume * 100));
        bass.mBASS_SetConfig(BASS_CONFIG_GVOL_MUSIC, value);
        bass.mBASS_SetConfig(BASS_CONFIG_GVOL_STREAM, value);
    }
    else if (bass.mBASS_SetGlobalVolumes != nullptr)
    {
        int value = static_cast<int>(mGlobalVolumeScale * theVolume);
        bass.mBASS_SetGlobalVolumes(value, value, value);
    }
}

void BassMusicInterface::SetSongAmplification(int theSongId, double theAmplification)
{
    if (BassSong* song = FindSong(theSongId))
        gBassInstance->mBASS_MusicSetAttribute(song->Channel(), 0, static_cast<DWORD>(static_cast<int>(theAmplification * 100)));
}
}
