// Music through the FMOD library: module songs, and sample songs decoded
// whole into one library sample (optionally an intro joined to a loop),
// with decoded copies kept as WAV files under "cached\".
#pragma once

#include <windows.h>

#include <map>

#include "framework/sound/FmodInstance.h"
#include "framework/sound/MusicInterface.h"

namespace Vesk
{
struct FModSong
{
    FSOUND_SAMPLE* mSample = nullptr;
    FMUSIC_MODULE* mModule = nullptr;
    double mVolume = 0;
    double mFadeSpeed = 0;
    double mMaxVolume = 1.0;
    bool mStopWhenFaded = false;
    bool mLoop = false;
};

// The sample for a sample song: the cached WAV copy, else name + ".ogg"
// (whose copy is then written); null when neither loads.
FSOUND_SAMPLE* FModLoadCachedSample(const std::string& theName);

class FModMusicInterface : public MusicInterface
{
public:
    explicit FModMusicInterface(HWND theWindow);
    ~FModMusicInterface() override;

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

    virtual bool LoadJoinedSampleSong(int theSongId, const std::string& theIntro, const std::string& theLoopFile,
                                      bool theLoop);
    virtual bool LoadSampleSongFile(int theSongId, const std::string& theFileName, bool theLoop);

    std::map<int, FModSong> mSongs;
    double mMasterVolume;
    int mMusicVolumeScale;
    int mSampleVolumeScale;

private:
    FModSong* FindSong(int theSongId);
    void SendVolume(int theSongId, const FModSong& theSong);
    void StopChannel(int theSongId, const FModSong& theSong);
    void StartSample(int theSongId, const FModSong& theSong);
};
}
