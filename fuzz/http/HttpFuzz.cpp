// The HTTP response reader over bytes handed out 256 at a time.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "framework/app/HTTPTransfer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vesk::HTTPTransfer transfer;
    transfer.mResult = Vesk::TRANSFER_RUNNING;
    size_t at = 0;
    transfer.ReadResponse([&](char* theBuffer, int theCount) {
        size_t n = size - at < (size_t)theCount ? size - at : (size_t)theCount;
        std::memcpy(theBuffer, data + at, n);
        at += n;
        return (int)n;
    });
    return 0;
}
