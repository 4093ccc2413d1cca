#include "framework/sound/MusicInterface.h"

namespace Vesk
{
bool MusicInterface::LoadSong(int, const std::string&) { return false; }
void MusicInterface::PlaySong(int, int, bool) {}
void MusicInterface::StopSong(int) {}
void MusicInterface::PauseSong(int) {}
void MusicInterface::ResumeSong(int) {}
void MusicInterface::StopAllSongs() {}
void MusicInterface::UnloadSong(int) {}
void MusicInterface::UnloadAllSongs() {}
void MusicInterface::PauseAllSongs() {}
void MusicInterface::ResumeAllSongs() {}
void MusicInterface::FadeInSong(int, int, double, bool) {}
void MusicInterface::FadeOutSong(int, bool, double) {}
void MusicInterface::FadeOutAllSongs(bool, double) {}
void MusicInterface::SetSongLevel(int, double) {}
void MusicInterface::CapSongLevel(int, double) {}
bool MusicInterface::IsSongPlaying(int) { return false; }
void MusicInterface::SetMusicLevel(double) {}
void MusicInterface::SetSongAmplification(int, double) {}
void MusicInterface::StepFades() {}
}
