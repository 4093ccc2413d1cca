// Reads a Buffer filled with the input through every fetch, in an order the
// input's first byte chooses, the way a recorded stream is read back.
#include <cstddef>
#include <cstdint>

#include "framework/services/Buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Vesk::Buffer buffer;
    buffer.Assign(data + 1, static_cast<int>(size - 1));
    uint8_t plan = data[0];
    uint8_t sink[64];
    for (int step = 0; step < 4096 && !buffer.IsAtEnd(); ++step)
    {
        switch ((plan + step) % 9)
        {
        case 0: buffer.FetchBits(1 + (step % 32), (step & 1) != 0); break;
        case 1: buffer.FetchByte(); break;
        case 2: buffer.FetchBool(); break;
        case 3: buffer.FetchInt16(); break;
        case 4: buffer.FetchInt32(); break;
        case 5: buffer.FetchText(); break;
        case 6: buffer.FetchTextLine(); break;
        case 7: buffer.FetchBytes(sink, step % 64); break;
        default: buffer.FetchBits(plan % 40, true); break;
        }
    }
    buffer.DecodeUtf8ToWide();
    buffer.RewindRead();
    buffer.PutBits(plan, plan % 33);
    buffer.FetchText();
    return 0;
}
