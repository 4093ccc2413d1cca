// Music addressed by song id: load, play, fade and volume. This base class
// is a complete silent player; BassMusicInterface and FModMusicInterface
// play through a music library.
#pragma once

#include <string>

namespace Vesk
{
class MusicInterface
{
public:
    virtual ~MusicInterface() {}

    virtual bool LoadSong(int theSongId, const std::string& theFileName);
    virtual void PlaySong(int theSongId, int theOffset, bool theNoLoop);
    virtual void StopSong(int theSongId);
    virtual void PauseSong(int theSongId);
    virtual void ResumeSong(int theSongId);
    virtual void StopAllSongs();
    virtual void UnloadSong(int theSongId);
    virtual void UnloadAllSongs();
    virtual void PauseAllSongs();
    virtual void ResumeAllSongs();
    virtual void FadeInSong(int theSongId, int theOffset, double theSpeed, bool theNoLoop);
    virtual void FadeOutSong(int theSongId, bool theStopSong, double theSpeed);
    virtual void FadeOutAllSongs(bool theStopSong, double theSpeed);
    virtual void SetSongLevel(int theSongId, double theVolume);
    virtual void CapSongLevel(int theSongId, double theVolume);
    virtual bool IsSongPlaying(int theSongId);
    virtual void SetMusicLevel(double theVolume);
    virtual void SetSongAmplification(int theSongId, double theAmplification);
    virtual void StepFades();
};
}
