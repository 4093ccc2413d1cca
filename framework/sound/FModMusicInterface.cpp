#include "framework/sound/FModMusicInterface.h"

#include <cstring>
#include <vector>

#include "framework/services/Common.h"

namespace Vesk
{
namespace
{
int BytesPerSample(unsigned int theMode) { return ((theMode & FSOUND_MONO) ? 1 : 2) * ((theMode & FSOUND_8BITS) ? 1 : 2); }

void PutU16(std::vector<BYTE>& theOut, uint32_t theValue)
{
    theOut.push_back(static_cast<BYTE>(theValue));
    theOut.push_back(static_cast<BYTE>(theValue >> 8));
}

void PutU32(std::vector<BYTE>& theOut, uint32_t theValue)
{
    PutU16(theOut, theValue & 0xFFFF);
    PutU16(theOut, theValue >> 16);
}

// A plain WAV copy of a decoded sample, written through a temporary file; a
// copy that cannot be written is skipped.
void WriteCachedCopy(FMOD_INSTANCE& theFmod, FSOUND_SAMPLE* theSample, const std::string& thePath)
{
    unsigned int mode = theFmod.mFSOUND_Sample_GetMode(theSample);
    int rate = 0, volume = 0, pan = 0, priority = 0;
    theFmod.mFSOUND_Sample_GetDefaults(theSample, &rate, &volume, &pan, &priority);
    uint32_t channels = (mode & FSOUND_MONO) ? 1 : 2;
    uint32_t bits = (mode & FSOUND_8BITS) ? 8 : 16;
    uint32_t block = bits * channels / 8;
    uint32_t length = theFmod.mFSOUND_Sample_GetLength(theSample) * block;
    void* part1 = nullptr;
    void* part2 = nullptr;
    unsigned int length1 = 0, length2 = 0;
    if (!theFmod.mFSOUND_Sample_Lock(theSample, 0, static_cast<int>(length), &part1, &part2, &length1, &length2))
        return;
    std::vector<BYTE> head;
    head.insert(head.end(), {'R', 'I', 'F', 'F'});
    PutU32(head, length + 36);
    head.insert(head.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(head, 16);
    PutU16(head, 1);
    PutU16(head, channels);
    PutU32(head, static_cast<uint32_t>(rate));
    PutU32(head, static_cast<uint32_t>(rate) * block);
    PutU16(head, block);
    PutU16(head, bits);
    head.insert(head.end(), {'d', 'a', 't', 'a'});
    PutU32(head, length);
    std::string temporary = thePath + ".tmp";
    if (FILE* file = win_fopen(temporary.c_str(), "wb"))
    {
        uint32_t data = length1 < length ? length1 : length;
        bool written = fwrite(head.data(), 1, head.size(), file) == head.size() &&
                       fwrite(part1, 1, data, file) == data;
        written = fclose(file) == 0 && written;
        if (!written || !MoveFileExA(temporary.c_str(), thePath.c_str(), MOVEFILE_REPLACE_EXISTING))
            DeleteFileA(temporary.c_str());
    }
    theFmod.mFSOUND_Sample_Unlock(theSample, part1, part2, length1, length2);
}
}

FSOUND_SAMPLE* FModLoadCachedSample(const std::string& theName)
{
    FMOD_INSTANCE& fmod = *gFmodInstance;
    std::string path = GetWritableDataFolder() + "cached\\" + FileStemOf(theName) + ".wav";
    MakeDirectoryPath(DirectoryPartOf(path));
    if (FSOUND_SAMPLE* cached = fmod.mFSOUND_Sample_Load(-1, path.c_str(), 0, 0))
        return cached;
    FSOUND_SAMPLE* sample = fmod.mFSOUND_Sample_Load(-1, (theName + ".ogg").c_str(), 0, 0);
    if (sample != nullptr)
        WriteCachedCopy(fmod, sample, path);
    return sample;
}

FModMusicInterface::FModMusicInterface(HWND)
{
    FmodInstanceAcquire();
    mMasterVolume = 1.0;
    mMusicVolumeScale = 100;
    mSampleVolumeScale = 100;
}

FModMusicInterface::~FModMusicInterface() { FmodInstanceRelease(); }

FModSong* FModMusicInterface::FindSong(int theSongId)
{
    auto found = mSongs.find(theSongId);
    return found == mSongs.end() ? nullptr : &found->second;
}

void FModMusicInterface::SendVolume(int theSongId, const FModSong& theSong)
{
    if (theSong.mModule != nullptr)
        gFmodInstance->mFMUSIC_SetMasterVolume(theSong.mModule,
                                               static_cast<int>(theSong.mVolume * mMasterVolume * mMusicVolumeScale));
    else
        gFmodInstance->mFSOUND_SetVolume(theSongId, static_cast<int>(mMasterVolume * theSong.mVolume * mSampleVolumeScale));
}

void FModMusicInterface::StopChannel(int theSongId, const FModSong& theSong)
{
    if (theSong.mModule != nullptr)
        gFmodInstance->mFMUSIC_StopSong(theSong.mModule);
    else
        gFmodInstance->mFSOUND_StopSound(theSongId);
}

void FModMusicInterface::StartSample(int theSongId, const FModSong& theSong)
{
    gFmodInstance->mFSOUND_PlaySound(theSongId, theSong.mSample);
    gFmodInstance->mFSOUND_SetLoopMode(theSongId, theSong.mLoop ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
}

bool FModMusicInterface::LoadSong(int theSongId, const std::string& theFileName)
{
    FMUSIC_MODULE* module = gFmodInstance->mFMUSIC_LoadSong(theFileName.c_str());
    if (module == nullptr)
        return false;
    FModSong song;
    song.mModule = module;
    mSongs.emplace(theSongId, song);
    return true;
}

bool FModMusicInterface::LoadSampleSongFile(int theSongId, const std::string& theFileName, bool theLoop)
{
    FSOUND_SAMPLE* sample = FModLoadCachedSample(theFileName);
    if (sample == nullptr)
        return false;
    FModSong song;
    song.mSample = sample;
    song.mLoop = theLoop;
    if (!mSongs.emplace(theSongId, song).second)
        gFmodInstance->mFSOUND_Sample_Free(sample);
    return true;
}

bool FModMusicInterface::LoadJoinedSampleSong(int theSongId, const std::string& theIntro, const std::string& theLoopFile,
                                              bool theLoop)
{
    FMOD_INSTANCE& fmod = *gFmodInstance;
    FSOUND_SAMPLE* intro = FModLoadCachedSample(theIntro);
    FSOUND_SAMPLE* loop = FModLoadCachedSample(theLoopFile);
    int introRate = 0, loopRate = 0, volume, pan, priority;
    if (intro != nullptr)
        fmod.mFSOUND_Sample_GetDefaults(intro, &introRate, &volume, &pan, &priority);
    if (loop != nullptr)
        fmod.mFSOUND_Sample_GetDefaults(loop, &loopRate, &volume, &pan, &priority);
    unsigned int mode = intro != nullptr ? fmod.mFSOUND_Sample_GetMode(intro) : 0;
    if (intro == nullptr || loop == nullptr || introRate != loopRate || mode != fmod.mFSOUND_Sample_GetMode(loop))
    {
        if (intro != nullptr)
            fmod.mFSOUND_Sample_Free(intro);
        if (loop != nullptr)
            fmod.mFSOUND_Sample_Free(loop);
        return false;
    }
    int introLength = static_cast<int>(fmod.mFSOUND_Sample_GetLength(intro));
    int loopLength = static_cast<int>(fmod.mFSOUND_Sample_GetLength(loop));
    FSOUND_SAMPLE* joined =
        fmod.mFSOUND_Sample_Alloc(-1, introLength + loopLength, mode | FSOUND_LOOP_NORMAL, introRate, 255, 128, 0);
    int bytesPerSample = BytesPerSample(mode);
    bool copied = false;
    void* part1;
    void* part2;
    unsigned int length1, length2;
    if (joined != nullptr &&
        fmod.mFSOUND_Sample_Lock(joined, 0, (introLength + loopLength) * bytesPerSample, &part1, &part2, &length1, &length2))
    {
        BYTE* target = static_cast<BYTE*>(part1);
        int offset = 0;
        for (FSOUND_SAMPLE* source : {intro, loop})
        {
            int bytes = static_cast<int>(fmod.mFSOUND_Sample_GetLength(source)) * bytesPerSample;
            void* from1;
            void* from2;
            unsigned int from1Length, from2Length;
            if (fmod.mFSOUND_Sample_Lock(source, 0, bytes, &from1, &from2, &from1Length, &from2Length))
            {
                std::memcpy(target + offset, from1, from1Length < static_cast<unsigned>(bytes) ? from1Length : bytes);
                fmod.mFSOUND_Sample_Unlock(source, from1, from2, from1Length, from2Length);
            }
            offset += bytes;
        }
        fmod.mFSOUND_Sample_Unlock(joined, part1, part2, length1, length2);
        copied = true;
    }
    fmod.mFSOUND_Sample_Free(intro);
    fmod.mFSOUND_Sample_Free(loop);
    if (!copied)
    {
        if (joined != nullptr)
            fmod.mFSOUND_Sample_Free(joined);
        return false;
    }
    // loop points are inclusive sample numbers: the loop part's first and last
    fmod.mFSOUND_Sample_SetLoopPoints(joined, introLength, introLength + loopLength - 1);
    FModSong song;
    song.mSample = joined;
    song.mLoop = theLoop;
    if (!mSongs.emplace(theSongId, song).second)
        fmod.mFSOUND_Sample_Free(joined);
    return true;
}

void FModMusicInterface::PlaySong(int theSongId, int theOffset, bool theNoLoop)
{
    FModSong* song = FindSong(theSongId);
    if (song == nullptr)
        return;
    song->mVolume = song->mMaxVolume;
    song->mFadeSpeed = 0;
    if (song->mModule != nullptr)
    {
        SendVolume(theSongId, *song);
        // the library's looping flag is a truth value
        gFmodInstance->mFMUSIC_SetLooping(song->mModule, theNoLoop ? 0 : 1);
        gFmodInstance->mFMUSIC_PlaySong(song->mModule);
        gFmodInstance->mFMUSIC_SetOrder(song->mModule, theOffset);
    }
    else
    {
        StartSample(theSongId, *song);
        SendVolume(theSongId, *song);
    }
}

void FModMusicInterface::FadeInSong(int theSongId, int theOffset, double theSpeed, bool theNoLoop)
{
    FModSong* song = FindSong(theSongId);
    if (song == nullptr)
        return;
    song->mFadeSpeed = theSpeed;
    if (song->mModule != nullptr)
    {
        SendVolume(theSongId, *song);
        gFmodInstance->mFMUSIC_SetLooping(song->mModule, theNoLoop ? 0 : 1);
        if (!gFmodInstance->mFMUSIC_IsPlaying(song->mModule))
            gFmodInstance->mFMUSIC_PlaySong(song->mModule);
        if (theOffset != -1)
            gFmodInstance->mFMUSIC_SetOrder(song->mModule, theOffset);
    }
    else
    {
        if (!gFmodInstance->mFSOUND_IsPlaying(theSongId))
            StartSample(theSongId, *song);
        SendVolume(theSongId, *song);
    }
}

void FModMusicInterface::FadeOutSong(int theSongId, bool theStopSong, double theSpeed)
{
    if (FModSong* song = FindSong(theSongId))
    {
        song->mFadeSpeed = -theSpeed;
        song->mStopWhenFaded = theStopSong;
    }
}

void FModMusicInterface::FadeOutAllSongs(bool theStopSong, double theSpeed)
{
    for (auto& entry : mSongs)
    {
        entry.second.mFadeSpeed = -theSpeed;
        entry.second.mStopWhenFaded = theStopSong;
    }
}

void FModMusicInterface::StepFades()
{
    for (auto& entry : mSongs)
    {
        FModSong& song = entry.second;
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
                StopChannel(entry.first, song);
        }
        SendVolume(entry.first, song);
    }
}

void FModMusicInterface::StopSong(int theSongId)
{
    if (FModSong* song = FindSong(theSongId))
    {
        song->mVolume = 0;
        StopChannel(theSongId, *song);
    }
}

void FModMusicInterface::StopAllSongs()
{
    for (auto& entry : mSongs)
    {
        entry.second.mVolume = 0;
        StopChannel(entry.first, entry.second);
    }
}

void FModMusicInterface::PauseSong(int theSongId)
{
    if (FModSong* song = FindSong(theSongId))
    {
        if (song->mModule != nullptr)
            gFmodInstance->mFMUSIC_SetPaused(song->mModule, 1);
        else
            gFmodInstance->mFSOUND_SetPaused(theSongId, 1);
    }
}

void FModMusicInterface::ResumeSong(int theSongId)
{
    if (FModSong* song = FindSong(theSongId))
    {
        if (song->mModule != nullptr)
            gFmodInstance->mFMUSIC_SetPaused(song->mModule, 0);
        else
            gFmodInstance->mFSOUND_SetPaused(theSongId, 0);
    }
}

void FModMusicInterface::UnloadSong(int) {}
void FModMusicInterface::UnloadAllSongs() {}
void FModMusicInterface::PauseAllSongs() {}
void FModMusicInterface::ResumeAllSongs() {}
void FModMusicInterface::CapSongLevel(int, double) {}
void FModMusicInterface::SetSongAmplification(int, double) {}

void FModMusicInterface::SetSongLevel(int theSongId, double theVolume)
{
    if (FModSong* song = FindSong(theSongId))
    {
        song->mVolume = theVolume;
        SendVolume(theSongId, *song);
    }
}

void FModMusicInterface::SetMusicLevel(double theVolume)
{
    mMasterVolume = theVolume;
    for (auto& entry : mSongs)
        SendVolume(entry.first, entry.second);
}

bool FModMusicInterface::IsSongPlaying(int theSongId)
{
    FModSong* song = FindSong(theSongId);
    if (song == nullptr)
        return false;
    if (song->mModule != nullptr)
        return gFmodInstance->mFMUSIC_IsPlaying(song->mModule) != 0;
    return gFmodInstance->mFSOUND_IsPlaying(theSongId) != 0;
}
}
