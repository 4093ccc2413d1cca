// The 3D test's card lists over arbitrary bytes: the input is the list file,
// matched against a few card descriptions.
#include <cstdint>

#include "framework/display/D3DTester.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScratchFile list(data, size, "vhw.dat");
    if (!list.Written())
        return 0;
    Vesk::D3DTester tester;
    bool opened = false;
    for (const char* card : {"NVIDIA GeForce 4 MX", "Quobble software 3D device", ""})
        tester.ListMatches(list.Path().c_str(), card, opened);
    return 0;
}
