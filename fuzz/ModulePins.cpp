// Linked into every fuzz program: the run-time modules beside the program
// (the music libraries, the JPEG 2000 codec) are opened once for good, so
// an application object that frees one at its shutdown never unloads it.
// An unloaded instrumented module would leave the fuzzer counting coverage
// in freed memory.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace
{
struct ModulePins
{
    ModulePins()
    {
        char program[PATH_MAX];
        ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
        if (length <= 0)
            return;
        std::string folder(program, static_cast<size_t>(length));
        folder.resize(folder.rfind('/') + 1);
        for (const char* module : {"j2k-codec.dll", "bass.dll", "fmod.dll"})
            dlopen((folder + module).c_str(), RTLD_NOW | RTLD_NODELETE);
    }
} gModulePins;
} // namespace
