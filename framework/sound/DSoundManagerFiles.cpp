// The sound manager's readers of the load order (WAV, Ogg Vorbis, Sun .au,
// FMOD samples), the cached-WAV writer and the asset-cache records. Every
// size read from a file is checked against the file before it is used.
#include <windows.h>

#include <tremor/ivorbisfile.h>

#include <cstring>
#include <vector>

#include "framework/services/AssetCacheLink.h"
#include "framework/services/Common.h"
#include "framework/services/PakFile.h"
#include "framework/sound/DSoundManager.h"
#include "framework/sound/FmodInstance.h"

namespace Vesk
{
namespace
{
// Decoded sound effects larger than this are refused: a hostile file cannot
// make the loader allocate without bound.
const DWORD kMaxSoundBytes = 64u << 20;

// A file opened through the pak layer, closed on every path.
class SoundFile
{
public:
    explicit SoundFile(const std::string& thePath) : mHandle(PakFileOpen(thePath.c_str(), "rb"))
    {
        if (mHandle == nullptr)
            return;
        PakFileSeek(mHandle, 0, SEEK_END);
        mLength = PakFileTell(mHandle);
        PakFileSeek(mHandle, 0, SEEK_SET);
    }
    ~SoundFile() { Close(); }
    void Close()
    {
        if (mHandle != nullptr)
            PakFileClose(mHandle);
        mHandle = nullptr;
    }
    PakHandle* Release()
    {
        PakHandle* handle = mHandle;
        mHandle = nullptr;
        return handle;
    }
    bool IsOpen() const { return mHandle != nullptr; }
    long Length() const { return mLength; }
    long Position() const { return PakFileTell(mHandle); }
    long Remaining() const { return mLength - Position(); }
    bool Seek(long thePosition)
    {
        return thePosition >= 0 && thePosition <= mLength && PakFileSeek(mHandle, thePosition, SEEK_SET) == 0;
    }
    bool Read(void* theBuffer, int theBytes) { return PakFileRead(theBuffer, 1, theBytes, mHandle) == theBytes; }
    int ReadSome(void* theBuffer, int theBytes) { return PakFileRead(theBuffer, 1, theBytes, mHandle); }
    bool ReadU16(uint16_t& theValue)
    {
        uint8_t bytes[2];
        if (!Read(bytes, 2))
            return false;
        theValue = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
        return true;
    }
    bool ReadU32(uint32_t& theValue)
    {
        uint8_t bytes[4];
        if (!Read(bytes, 4))
            return false;
        theValue = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
        return true;
    }
    bool ReadU32BigEndian(uint32_t& theValue)
    {
        uint8_t bytes[4];
        if (!Read(bytes, 4))
            return false;
        theValue = static_cast<uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
        return true;
    }
    bool ReadTag(const char* theTag)
    {
        char tag[4];
        return Read(tag, 4) && std::memcmp(tag, theTag, 4) == 0;
    }

private:
    PakHandle* mHandle;
    long mLength = 0;
};

// The slot's whole buffer, locked for the scope; Unlock reports the result.
class BufferLock
{
public:
    explicit BufferLock(LPDIRECTSOUNDBUFFER theBuffer, DWORD theBytes) : mBuffer(theBuffer)
    {
        if (mBuffer != nullptr &&
            FAILED(mBuffer->Lock(0, theBytes, &mData, &mBytes, nullptr, nullptr, 0)))
            mData = nullptr;
    }
    ~BufferLock() { Unlock(); }
    bool Unlock()
    {
        if (mData == nullptr)
            return false;
        bool unlocked = SUCCEEDED(mBuffer->Unlock(mData, mBytes, nullptr, 0));
        mData = nullptr;
        return unlocked;
    }
    BYTE* Data() const { return static_cast<BYTE*>(mData); }
    DWORD Bytes() const { return mBytes; }

private:
    LPDIRECTSOUNDBUFFER mBuffer;
    LPVOID mData = nullptr;
    DWORD mBytes = 0;
};

// The last-write time the "dep " chunk compares: an archive entry's own time
// for a file inside a pak archive, else the file's; zero when neither opens.
FILETIME GetFileWriteTime(const std::string& theName)
{
    FILETIME time = {0, 0};
    if (PakHandle* handle = PakFileOpen(theName.c_str(), "rb"))
    {
        bool inArchive = handle->mEntry != nullptr;
        if (inArchive)
            time = handle->mEntry->mFileTime;
        PakFileClose(handle);
        if (inArchive)
            return time;
    }
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(theName.c_str(), GetFileExInfoStandard, &data))
        time = data.ftLastWriteTime;
    return time;
}

int16_t MuLawSample(uint8_t theByte)
{
    int sign = theByte >= 128 ? 1 : -1;
    int w = theByte | 128;
    int a;
    if (w >= 240)
        a = (255 - w) * 2;
    else if (w >= 224)
        a = (247 - w) * 4;
    else if (w >= 208)
        a = (235 - w) * 8;
    else if (w >= 192)
        a = (221 - w) * 16;
    else if (w >= 176)
        a = (206 - w) * 32;
    else if (w >= 160)
        a = 12192 - 64 * w;
    else if (w >= 144)
        a = 22368 - 128 * w;
    else if (w >= 129)
        a = 40672 - 256 * w;
    else
        a = 255;
    return static_cast<int16_t>(a * sign * 4);
}

size_t OggRead(void* theBuffer, size_t theSize, size_t theCount, void* theFile)
{
    int read = PakFileRead(theBuffer, static_cast<int>(theSize), static_cast<int>(theCount), static_cast<PakHandle*>(theFile));
    return read < 0 ? 0 : static_cast<size_t>(read);
}

int OggSeekCallback(void* theFile, ogg_int64_t theOffset, int theOrigin)
{
    if (theFile == nullptr)
        return -1;
    return PakFileSeek(static_cast<PakHandle*>(theFile), static_cast<long>(theOffset), theOrigin);
}

int OggClose(void* theFile) { return PakFileClose(static_cast<PakHandle*>(theFile)); }

long OggTell(void* theFile) { return PakFileTell(static_cast<PakHandle*>(theFile)); }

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

void PutTag(std::vector<BYTE>& theOut, const char* theTag) { theOut.insert(theOut.end(), theTag, theTag + 4); }

// Writes through a temporary file and a rename, so a failed write never
// leaves a half cached file behind.
bool WriteFileReplacing(const std::string& thePath, const std::vector<BYTE>& theHead, const BYTE* theData,
                        DWORD theDataSize, BYTE theScramble)
{
    std::string temporary = thePath + ".tmp";
    FILE* file = win_fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = fwrite(theHead.data(), 1, theHead.size(), file) == theHead.size();
    std::vector<BYTE> block;
    for (DWORD done = 0; written && done < theDataSize;)
    {
        DWORD count = theDataSize - done < 65536 ? theDataSize - done : 65536;
        block.assign(theData + done, theData + done + count);
        for (BYTE& value : block)
            value ^= theScramble;
        written = fwrite(block.data(), 1, count, file) == count;
        done += count;
    }
    written = fclose(file) == 0 && written;
    if (written && MoveFileExA(temporary.c_str(), thePath.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}
}

bool DSoundManager::LoadWavFile(unsigned int theSlot, const std::string& thePath)
{
    SoundFile file(thePath);
    if (!file.IsOpen())
        return false;
    uint32_t riffSize;
    if (!file.ReadTag("RIFF") || !file.ReadU32(riffSize) || !file.ReadTag("WAVE"))
        return false;

    WAVEFORMATEX format;
    std::memset(&format, 0, sizeof(format));
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    uint8_t scramble = 0;
    for (;;)
    {
        char id[4];
        uint32_t size;
        if (!file.Read(id, 4) || !file.ReadU32(size))
            return false;
        long chunkStart = file.Position();
        if (size > static_cast<uint32_t>(file.Remaining()))
            return false; // a chunk running past the end of the file
        if (std::memcmp(id, "fmt ", 4) == 0)
        {
            uint16_t tag, channels, blockAlign, bits;
            uint32_t rate, average;
            if (size < 16 || !file.ReadU16(tag) || !file.ReadU16(channels) || !file.ReadU32(rate) ||
                !file.ReadU32(average) || !file.ReadU16(blockAlign) || !file.ReadU16(bits) || tag != WAVE_FORMAT_PCM)
                return false;
            format.nChannels = channels;
            format.nSamplesPerSec = rate;
            format.wBitsPerSample = bits;
            if (!IsPlayableFormat(format))
                return false;
        }
        else if (std::memcmp(id, "dep ", 4) == 0)
        {
            uint16_t length;
            if (!file.ReadU16(length))
                return false;
            if (length > 255)
                length = 255;
            char name[256];
            FILETIME stored;
            uint32_t low, high;
            if (size < 2u + length + 8u || !file.Read(name, length) || !file.ReadU32(low) || !file.ReadU32(high))
                return false;
            stored.dwLowDateTime = low;
            stored.dwHighDateTime = high;
            FILETIME current = GetFileWriteTime(std::string(name, length));
            if (current.dwLowDateTime != stored.dwLowDateTime || current.dwHighDateTime != stored.dwHighDateTime)
                return false; // the source changed since this copy was made
        }
        else if (std::memcmp(id, "xor ", 4) == 0)
        {
            if (size < 1 || !file.Read(&scramble, 1))
                return false;
        }
        else if (std::memcmp(id, "data", 4) == 0)
        {
            if (size > kMaxSoundBytes || !CreateSlotBuffer(theSlot, format, size))
                return false;
            BufferLock lock(mSourceBuffers[theSlot], size);
            if (lock.Data() == nullptr)
                return false;
            bool read = file.Read(lock.Data(), static_cast<int>(size));
            file.Close();
            for (DWORD i = 0; i < size; ++i)
                lock.Data()[i] ^= scramble;
            lock.Unlock();
            return read;
        }
        if (!file.Seek(chunkStart + static_cast<long>(size)))
            return false;
    }
}

bool DSoundManager::LoadAuFile(unsigned int theSlot, const std::string& thePath)
{
    SoundFile file(thePath);
    if (!file.IsOpen() || !file.ReadTag(".snd"))
        return false;
    uint32_t offset, size, encoding, rate, channels;
    if (!file.ReadU32BigEndian(offset) || !file.ReadU32BigEndian(size) || !file.ReadU32BigEndian(encoding) ||
        !file.ReadU32BigEndian(rate) || !file.ReadU32BigEndian(channels))
        return false;
    if (offset > static_cast<uint32_t>(file.Length()) || !file.Seek(static_cast<long>(offset)))
        return false;
    if (size > static_cast<uint32_t>(file.Remaining()) || size > kMaxSoundBytes / 2)
        return false;
    int bits;
    if (encoding == 1)
        bits = 16;
    else if (encoding == 2)
        bits = 8;
    else
        return false;
    if (channels == 0 || channels > 2)
        return false;

    WAVEFORMATEX format;
    std::memset(&format, 0, sizeof(format));
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = static_cast<WORD>(bits);
    DWORD bytes = bits * size / 8;
    if (!CreateSlotBuffer(theSlot, format, bytes))
        return false;
    BufferLock lock(mSourceBuffers[theSlot], bytes);
    if (lock.Data() == nullptr)
        return false;
    std::vector<uint8_t> encoded(size);
    bool read = file.Read(encoded.data(), static_cast<int>(size));
    file.Close();
    if (encoding == 2)
    {
        std::memcpy(lock.Data(), encoded.data(), size);
    }
    else
    {
        for (uint32_t i = 0; i < size; ++i)
        {
            int16_t sample = MuLawSample(encoded[i]);
            std::memcpy(lock.Data() + i * 2, &sample, 2);
        }
    }
    lock.Unlock();
    return read;
}

bool DSoundManager::LoadOggFile(unsigned int theSlot, const std::string& thePath)
{
    SoundFile file(thePath);
    if (!file.IsOpen())
        return false;
    PakHandle* handle = file.Release();
    ov_callbacks callbacks = {OggRead, OggSeekCallback, OggClose, OggTell};
    OggVorbis_File stream;
    if (ov_open_callbacks(handle, &stream, nullptr, 0, callbacks) != 0)
    {
        PakFileClose(handle);
        return false;
    }
    vorbis_info* info = ov_info(&stream, -1);
    ogg_int64_t frames = ov_pcm_total(&stream, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2 || frames <= 0 ||
        frames > static_cast<ogg_int64_t>(kMaxSoundBytes / (info->channels * 2)))
    {
        ov_clear(&stream);
        return false;
    }
    WAVEFORMATEX format;
    std::memset(&format, 0, sizeof(format));
    format.nChannels = static_cast<WORD>(info->channels);
    format.nSamplesPerSec = static_cast<DWORD>(info->rate);
    format.wBitsPerSample = 16;
    DWORD bytes = static_cast<DWORD>(frames) * format.nChannels * 2;
    if (!CreateSlotBuffer(theSlot, format, bytes))
    {
        ov_clear(&stream);
        return false;
    }
    DWORD filled = 0;
    {
        BufferLock lock(mSourceBuffers[theSlot], bytes);
        if (lock.Data() != nullptr)
        {
            int section = 0;
            while (filled < bytes)
            {
                long read = ov_read(&stream, reinterpret_cast<char*>(lock.Data() + filled),
                                    static_cast<int>(bytes - filled < 4096 ? bytes - filled : 4096), &section);
                if (read <= 0)
                    break;
                filled += static_cast<DWORD>(read);
            }
        }
    }
    ov_clear(&stream);
    return filled == bytes;
}

bool DSoundManager::LoadFmodFile(unsigned int theSlot, const std::string& thePath)
{
    if (gFmodInstance == nullptr)
        return false;
    FMOD_INSTANCE& fmod = *gFmodInstance;
    FSOUND_SAMPLE* sample = fmod.mFSOUND_Sample_Load(-1, thePath.c_str(), 0, 0);
    if (sample == nullptr)
        return false;
    unsigned int mode = fmod.mFSOUND_Sample_GetMode(sample);
    int rate = 0, volume = 0, pan = 0, priority = 0;
    fmod.mFSOUND_Sample_GetDefaults(sample, &rate, &volume, &pan, &priority);
    WAVEFORMATEX format;
    std::memset(&format, 0, sizeof(format));
    format.nChannels = (mode & FSOUND_MONO) ? 1 : 2;
    format.wBitsPerSample = (mode & FSOUND_8BITS) ? 8 : 16;
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    DWORD blockAlign = format.nChannels * format.wBitsPerSample / 8;
    uint64_t bytes = static_cast<uint64_t>(fmod.mFSOUND_Sample_GetLength(sample)) * blockAlign;
    bool created = bytes <= kMaxSoundBytes && CreateSlotBuffer(theSlot, format, static_cast<DWORD>(bytes));
    if (created)
    {
        BufferLock lock(mSourceBuffers[theSlot], static_cast<DWORD>(bytes));
        void* part1 = nullptr;
        void* part2 = nullptr;
        unsigned int length1 = 0, length2 = 0;
        if (lock.Data() != nullptr &&
            fmod.mFSOUND_Sample_Lock(sample, 0, static_cast<int>(bytes), &part1, &part2, &length1, &length2))
        {
            std::memcpy(lock.Data(), part1, length1 < bytes ? length1 : bytes);
            fmod.mFSOUND_Sample_Unlock(sample, part1, part2, length1, length2);
        }
    }
    fmod.mFSOUND_Sample_Free(sample);
    return created;
}

bool DSoundManager::SaveCachedWav(const std::string& thePath, unsigned int theSlot, const std::string& theSourceName)
{
    if (thePath.empty() || theSlot >= MAX_SOURCE_SOUNDS || mSourceBuffers[theSlot] == nullptr)
        return false;
    DWORD size = static_cast<DWORD>(mSoundDataSizes[theSlot]);
    BufferLock lock(mSourceBuffers[theSlot], size);
    if (lock.Data() == nullptr)
        return false;
    WAVEFORMATEX format;
    mSourceBuffers[theSlot]->GetFormat(&format, sizeof(format), nullptr);
    std::string name = theSourceName.substr(0, 65535);
    FILETIME time = GetFileWriteTime(theSourceName);

    std::vector<BYTE> head;
    PutTag(head, "RIFF");
    PutU32(head, size + 36);
    PutTag(head, "WAVE");
    PutTag(head, "fmt ");
    PutU32(head, 16);
    PutU16(head, WAVE_FORMAT_PCM);
    PutU16(head, format.nChannels);
    PutU32(head, format.nSamplesPerSec);
    PutU32(head, format.nBlockAlign * format.nSamplesPerSec);
    PutU16(head, format.nBlockAlign);
    PutU16(head, format.wBitsPerSample);
    PutTag(head, "dep ");
    PutU32(head, static_cast<uint32_t>(name.size() + 10));
    PutU16(head, static_cast<uint32_t>(name.size()));
    head.insert(head.end(), name.begin(), name.end());
    PutU32(head, time.dwLowDateTime);
    PutU32(head, time.dwHighDateTime);
    PutTag(head, "xor ");
    PutU32(head, 1);
    head.push_back(CACHED_WAV_SCRAMBLE);
    PutTag(head, "data");
    PutU32(head, size);
    if (!WriteFileReplacing(thePath, head, lock.Data(), size, CACHED_WAV_SCRAMBLE))
        return false;
    return lock.Unlock();
}

bool DSoundManager::StoreSoundInCache(unsigned int theSlot, const std::string& theName)
{
    if (!mCacheLink->IsConnected() || theName.empty() || theSlot >= MAX_SOURCE_SOUNDS ||
        mSourceBuffers[theSlot] == nullptr)
        return false;
    std::string key = AbsolutePathOf(theName);
    DWORD size = static_cast<DWORD>(mSoundDataSizes[theSlot]);
    BYTE* payload = static_cast<BYTE*>(mCacheLink->Prepare("Sound", key, size + 18));
    if (payload == nullptr)
        return false;
    BufferLock lock(mSourceBuffers[theSlot], size);
    if (lock.Data() == nullptr)
    {
        mCacheLink->ReleasePrepared(payload);
        return false;
    }
    WAVEFORMATEX format;
    mSourceBuffers[theSlot]->GetFormat(&format, sizeof(format), nullptr);
    std::vector<BYTE> head;
    PutU32(head, size);
    PutU16(head, format.nChannels);
    PutU32(head, format.nSamplesPerSec);
    PutU16(head, format.wBitsPerSample);
    PutU16(head, format.nBlockAlign);
    PutU32(head, format.nAvgBytesPerSec);
    std::memcpy(payload, head.data(), head.size());
    std::memcpy(payload + head.size(), lock.Data(), size);
    bool committed = mCacheLink->Commit(payload);
    mCacheLink->ReleasePrepared(payload);
    bool unlocked = lock.Unlock();
    if (!committed || !unlocked)
        return false;
    mCacheLink->StoreText(key + ".*", key, "Sound");
    return true;
}

bool DSoundManager::LoadSoundFromCache(unsigned int theSlot, const std::string& theName)
{
    void* data = nullptr;
    uint32_t size = 0;
    if (!mCacheLink->IsConnected() || !mCacheLink->Get("Sound", AbsolutePathOf(theName), data, size))
        return false;
    const BYTE* record = static_cast<const BYTE*>(data);
    auto u16 = [record](int at) { return static_cast<uint32_t>(record[at] | record[at + 1] << 8); };
    auto u32 = [&u16](int at) { return u16(at) | u16(at + 2) << 16; };
    bool loaded = false;
    if (size >= 18 && u32(0) <= size - 18)
    {
        DWORD bytes = u32(0);
        WAVEFORMATEX format;
        std::memset(&format, 0, sizeof(format));
        format.nChannels = static_cast<WORD>(u16(4));
        format.nSamplesPerSec = u32(6);
        format.wBitsPerSample = static_cast<WORD>(u16(10));
        if (IsPlayableFormat(format) && CreateSlotBuffer(theSlot, format, bytes))
        {
            BufferLock lock(mSourceBuffers[theSlot], bytes);
            if (lock.Data() != nullptr)
            {
                std::memcpy(lock.Data(), record + 18, bytes);
                mCacheLink->Release(data);
                data = nullptr;
                loaded = lock.Unlock();
            }
        }
    }
    if (data != nullptr)
        mCacheLink->Release(data);
    return loaded;
}
}
