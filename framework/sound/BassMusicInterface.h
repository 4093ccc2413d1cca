// Music through the BASS library: module music and streamed .wav, .ogg and
// .mp3 files opened by name, with per-song volumes and fades computed here
// and set on each channel.
#pragma once

#include <windows.h>

#include <map>

#include "framework/sound/BassInstance.h"
#include "framework/sound/MusicInterface.h"

namespace Vesk
{
struct BassSong
{
    HMUSIC mMusicHandle = 0;
    HSTREAM mStreamHandle = 0;
    double mVolume = 0;
    double mFadeSpeed = 0;
    double mMaxVolume = 1.0;
    bool mStopWhenFaded = false;

    DWORD Channel() const { return mMusicHandle != 0 ? mMusicHandle : mStreamHandle; }
};

class BassMusicInterface : public MusicInterface
{
public:
    explicit BassMusicInterface(HWND theWindow);
    ~BassMusicInterface() override;

    bool LoadSong(int theSongId, const std::string& theFileName) override;
    void PlaySong(int theSongId, int theOffset, bool theNoLoop) override;
    void StopSong(int theSongId) override;
    void PauseSong(int theSongId) override;
    void ResumeSong(int theSongId) override;
    void StopAllSongs() override;
    void UnloadSong(int theSongId) override;
    void UnloadAllSongs() override;
    void PauseAllSongs() override;
    void ResumeAllSongs() override;
    void FadeInSong(int theSongId, int theOffset, double theSpeed, bool theNoLoop) override;
    void FadeOutSong(int theSongId, bool theStopSong, double theSpeed) override;
    void FadeOutAllSongs(bool theStopSong, double theSpeed) override;
    void SetSongLevel(int theSongId, double theVolume) override;
    void CapSongLevel(int theSongId, double theVolume) override;
    bool IsSongPlaying(int theSongId) override;
    void SetMusicLevel(double theVolume) override;
    void SetSongAmplification(int theSongId, double theAmplification) override;
    void StepFades() override;

    std::map<int, BassSong> mSongs;
    int mGlobalVolumeScale;
    // Some song may have a fade running: without one, a step has nothing
    // to visit.
    bool mFadesRunning = false;

private:
    BassSong* FindSong(int theSongId);
    void SetChannelVolume(const BassSong& theSong);
    // Starts module music at an order of its order list.
    void PlayModuleAt(const BassSong& theSong, int theOrder, DWORD theFlags);
    void PlayStream(const BassSong& theSong, int theOffset, bool theNoLoop);
    void FreeChannel(const BassSong& theSong);
};
}
