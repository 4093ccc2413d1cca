// The music module's decoders over arbitrary bytes: the first byte picks the
// kind (a .wav, .ogg or .mp3 stream, or module music), the rest is the file.
// Every frame is read, then the stream is sought and read again.
#include <cstdint>
#include <memory>

#include "fuzz/ScratchFile.h"
#include "platform/modules/bass/BassSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kNames[] = {"stream.wav", "stream.ogg", "stream.mp3", "module.mod"};
    int kind = data[0] % 4;
    ScratchFile file(data + 1, size - 1, kNames[kind]);
    if (!file.Written())
        return 0;
    std::unique_ptr<BassSource> source = kind == 3 ? OpenModuleSource(file.Path()) : OpenStreamSource(file.Path());
    if (!source)
        return 0;
    int16_t frames[2 * 1024];
    // Bounded: a module can loop, a stream claims any length.
    for (int i = 0; i < 512 && source->Read(frames, 1024) > 0; ++i)
    {
    }
    source->SeekFrame(source->LengthFrames() / 2);
    source->Read(frames, 1024);
    source->TellFrame();
    if (source->IsModule())
    {
        int order = 0, row = 0;
        source->SetOrder(1, 0);
        source->GetOrder(order, row);
    }
    return 0;
}
