// The decoders behind BASS channels: streamed .wav, .ogg (Tremor) and .mp3
// (libmpg123) files and module music (libopenmpt), each giving interleaved
// 16-bit frames at its own rate. Files are opened by host path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class BassSource
{
public:
    virtual ~BassSource() = default;

    virtual int Rate() const = 0;
    virtual int Channels() const = 0; // 1 or 2
    // Up to theCount frames into theFrames; 0 at the end.
    virtual int Read(int16_t* theFrames, int theCount) = 0;
    virtual bool SeekFrame(uint64_t theFrame) = 0;
    virtual uint64_t TellFrame() const = 0;
    virtual uint64_t LengthFrames() const = 0;

    // Module music only.
    virtual bool IsModule() const { return false; }
    virtual bool SetOrder(int, int) { return false; }
    virtual void GetOrder(int& theOrder, int& theRow) const { theOrder = theRow = 0; }
    virtual int OrderCount() const { return 0; }
    virtual void SetLooping(bool) {}
};

// A stream by file extension (.wav, .ogg, .mp3, without regard to case);
// null when the file does not open or decode.
std::unique_ptr<BassSource> OpenStreamSource(const std::string& theHostPath);
// Module music through libopenmpt; null when it does not load.
std::unique_ptr<BassSource> OpenModuleSource(const std::string& theHostPath);
