#include "platform/modules/bass/BassSource.h"

#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Streams larger than this are refused rather than held in memory.
const long kMaxFileBytes = 256L << 20;

bool ReadWholeFile(const std::string& thePath, std::vector<uint8_t>& theBytes)
{
    FILE* file = std::fopen(thePath.c_str(), "rb");
    if (file == nullptr)
        return false;
    bool read = std::fseek(file, 0, SEEK_END) == 0;
    long length = read ? std::ftell(file) : -1;
    read = length >= 0 && length <= kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (read)
    {
        theBytes.resize(static_cast<size_t>(length));
        read = std::fread(theBytes.data(), 1, theBytes.size(), file) == theBytes.size();
    }
    std::fclose(file);
    return read;
}

uint32_t LittleEndian(const uint8_t* theBytes, int theCount)
{
    uint32_t value = 0;
    for (int i = theCount - 1; i >= 0; --i)
        value = value << 8 | theBytes[i];
    return value;
}

// A PCM WAV file held whole; every chunk size is checked against the file.
class WavSource : public BassSource
{
public:
    bool Open(const std::string& thePath)
    {
        if (!ReadWholeFile(thePath, mFile) || mFile.size() < 12 || std::memcmp(mFile.data(), "RIFF", 4) != 0 ||
            std::memcmp(mFile.data() + 8, "WAVE", 4) != 0)
            return false;
        bool haveFormat = false;
        for (size_t at = 12; at + 8 <= mFile.size();)
        {
            const uint8_t* chunk = mFile.data() + at;
            uint32_t size = LittleEndian(chunk + 4, 4);
            if (size > mFile.size() - at - 8)
                return false;
            if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16)
            {
                if (LittleEndian(chunk + 8, 2) != 1)
                    return false;
                mChannels = static_cast<int>(LittleEndian(chunk + 10, 2));
                mRate = static_cast<int>(LittleEndian(chunk + 12, 4));
                mBits = static_cast<int>(LittleEndian(chunk + 22, 2));
                haveFormat = true;
            }
            else if (std::memcmp(chunk, "data", 4) == 0)
            {
                if (!haveFormat || (mChannels != 1 && mChannels != 2) || (mBits != 8 && mBits != 16) ||
                    mRate < 100 || mRate > 200000)
                    return false;
                mData = chunk + 8;
                mFrames = size / (mChannels * mBits / 8);
                return true;
            }
            at += 8 + size + (size & 1);
        }
        return false;
    }
    int Rate() const override { return mRate; }
    int Channels() const override { return mChannels; }
    int Read(int16_t* theFrames, int theCount) override
    {
        int count = static_cast<int>(std::min<uint64_t>(theCount, mFrames - mPosition));
        int samples = count * mChannels;
        size_t first = static_cast<size_t>(mPosition) * mChannels;
        for (int i = 0; i < samples; ++i)
        {
            if (mBits == 8)
                theFrames[i] = static_cast<int16_t>((mData[first + i] - 128) * 256); // unsigned 8-bit centred on 128
            else
                theFrames[i] = static_cast<int16_t>(LittleEndian(mData + (first + i) * 2, 2));
        }
        mPosition += count;
        return count;
    }
    bool SeekFrame(uint64_t theFrame) override
    {
        if (theFrame > mFrames)
            return false;
        mPosition = theFrame;
        return true;
    }
    uint64_t TellFrame() const override { return mPosition; }
    uint64_t LengthFrames() const override { return mFrames; }

private:
    std::vector<uint8_t> mFile;
    const uint8_t* mData = nullptr;
    int mChannels = 0, mRate = 0, mBits = 0;
    uint64_t mFrames = 0, mPosition = 0;
};

size_t FileRead(void* theBuffer, size_t theSize, size_t theCount, void* theFile)
{
    return std::fread(theBuffer, theSize, theCount, static_cast<FILE*>(theFile));
}
int FileSeek(void* theFile, ogg_int64_t theOffset, int theOrigin)
{
    return std::fseek(static_cast<FILE*>(theFile), static_cast<long>(theOffset), theOrigin);
}
int FileClose(void* theFile) { return std::fclose(static_cast<FILE*>(theFile)); }
long FileTell(void* theFile) { return std::ftell(static_cast<FILE*>(theFile)); }

class OggSource : public BassSource
{
public:
    ~OggSource() override
    {
        if (mOpen)
            ov_clear(&mFile);
    }
    bool Open(const std::string& thePath)
    {
        FILE* file = std::fopen(thePath.c_str(), "rb");
        if (file == nullptr)
            return false;
        ov_callbacks callbacks = {FileRead, FileSeek, FileClose, FileTell};
        if (ov_open_callbacks(file, &mFile, nullptr, 0, callbacks) != 0)
        {
            std::fclose(file);
            return false;
        }
        mOpen = true;
        vorbis_info* info = ov_info(&mFile, -1);
        if (info == nullptr || info->channels < 1 || info->channels > 2)
            return false;
        mChannels = info->channels;
        mRate = static_cast<int>(info->rate);
        ogg_int64_t total = ov_pcm_total(&mFile, -1);
        mFrames = total > 0 ? static_cast<uint64_t>(total) : 0;
        return true;
    }
    int Rate() const override { return mRate; }
    int Channels() const override { return mChannels; }
    int Read(int16_t* theFrames, int theCount) override
    {
        int wanted = theCount * mChannels * 2;
        int filled = 0;
        while (filled < wanted)
        {
            int section = 0;
            long read = ov_read(&mFile, reinterpret_cast<char*>(theFrames) + filled, wanted - filled, &section);
            if (read == OV_HOLE)
                continue;
            if (read <= 0)
                break;
            filled += static_cast<int>(read);
        }
        int frames = filled / (mChannels * 2);
        mPosition += frames;
        return frames;
    }
    bool SeekFrame(uint64_t theFrame) override
    {
        if (ov_pcm_seek(&mFile, static_cast<ogg_int64_t>(theFrame)) != 0)
            return false;
        mPosition = theFrame;
        return true;
    }
    uint64_t TellFrame() const override { return mPosition; }
    uint64_t LengthFrames() const override { return mFrames; }

private:
    OggVorbis_File mFile;
    bool mOpen = false;
    int mChannels = 0, mRate = 0;
    uint64_t mFrames = 0, mPosition = 0;
};

class Mp3Source : public BassSource
{
public:
    ~Mp3Source() override
    {
        if (mHandle != nullptr)
        {
            mpg123_close(mHandle);
            mpg123_delete(mHandle);
        }
    }
    bool Open(const std::string& thePath)
    {
        mHandle = mpg123_new(nullptr, nullptr);
        if (mHandle == nullptr || mpg123_open(mHandle, thePath.c_str()) != MPG123_OK)
            return false;
        long rate;
        int channels, encoding;
        if (mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK || channels < 1 || channels > 2)
            return false;
        mpg123_format_none(mHandle);
        if (mpg123_format(mHandle, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK)
            return false;
        mRate = static_cast<int>(rate);
        mChannels = channels;
        off_t length = mpg123_length(mHandle);
        mFrames = length > 0 ? static_cast<uint64_t>(length) : 0;
        return true;
    }
    int Rate() const override { return mRate; }
    int Channels() const override { return mChannels; }
    int Read(int16_t* theFrames, int theCount) override
    {
        size_t done = 0;
        int result = mpg123_read(mHandle, reinterpret_cast<unsigned char*>(theFrames),
                                 static_cast<size_t>(theCount) * mChannels * 2, &done);
        if (result != MPG123_OK && result != MPG123_DONE && result != MPG123_NEW_FORMAT)
            return 0;
        int frames = static_cast<int>(done / (mChannels * 2));
        mPosition += frames;
        return frames;
    }
    bool SeekFrame(uint64_t theFrame) override
    {
        if (mpg123_seek(mHandle, static_cast<off_t>(theFrame), SEEK_SET) < 0)
            return false;
        mPosition = theFrame;
        return true;
    }
    uint64_t TellFrame() const override { return mPosition; }
    uint64_t LengthFrames() const override { return mFrames; }

private:
    mpg123_handle* mHandle = nullptr;
    int mChannels = 0, mRate = 0;
    uint64_t mFrames = 0, mPosition = 0;
};

const int kModuleRate = 44100;

class ModuleSource : public BassSource
{
public:
    ~ModuleSource() override
    {
        if (mModule != nullptr)
            openmpt_module_destroy(mModule);
    }
    bool Open(const std::string& thePath)
    {
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(thePath, bytes) || bytes.empty())
            return false;
        mModule = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr);
        return mModule != nullptr;
    }
    int Rate() const override { return kModuleRate; }
    int Channels() const override { return 2; }
    int Read(int16_t* theFrames, int theCount) override
    {
        size_t frames = openmpt_module_read_interleaved_stereo(mModule, kModuleRate, theCount, theFrames);
        mPosition += frames;
        return static_cast<int>(frames);
    }
    bool SeekFrame(uint64_t theFrame) override
    {
        openmpt_module_set_position_seconds(mModule, static_cast<double>(theFrame) / kModuleRate);
        mPosition = theFrame;
        return true;
    }
    uint64_t TellFrame() const override { return mPosition; }
    uint64_t LengthFrames() const override
    {
        return static_cast<uint64_t>(openmpt_module_get_duration_seconds(mModule) * kModuleRate);
    }
    bool IsModule() const override { return true; }
    bool SetOrder(int theOrder, int theRow) override
    {
        if (theOrder < 0 || theOrder >= OrderCount())
            return false;
        double seconds = openmpt_module_set_position_order_row(mModule, theOrder, theRow);
        mPosition = static_cast<uint64_t>(seconds * kModuleRate);
        return true;
    }
    void GetOrder(int& theOrder, int& theRow) const override
    {
        theOrder = openmpt_module_get_current_order(mModule);
        theRow = openmpt_module_get_current_row(mModule);
    }
    int OrderCount() const override { return openmpt_module_get_num_orders(mModule); }
    void SetLooping(bool theLooping) override { openmpt_module_set_repeat_count(mModule, theLooping ? -1 : 0); }

private:
    openmpt_module* mModule = nullptr;
    uint64_t mPosition = 0;
};

template <class Source> std::unique_ptr<BassSource> Opened(const std::string& thePath)
{
    auto source = std::make_unique<Source>();
    if (!source->Open(thePath))
        return nullptr;
    return source;
}
}

std::unique_ptr<BassSource> OpenStreamSource(const std::string& theHostPath)
{
    size_t dot = theHostPath.rfind('.');
    std::string extension = dot == std::string::npos ? "" : theHostPath.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "wav")
        return Opened<WavSource>(theHostPath);
    if (extension == "ogg")
        return Opened<OggSource>(theHostPath);
    if (extension == "mp3")
        return Opened<Mp3Source>(theHostPath);
    return nullptr;
}

std::unique_ptr<BassSource> OpenModuleSource(const std::string& theHostPath)
{
    return Opened<ModuleSource>(theHostPath);
}
