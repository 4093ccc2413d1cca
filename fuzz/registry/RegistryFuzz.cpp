// The stand-in's registry file over arbitrary bytes: read through the
// registry calls the framework makes, then written back by a change.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <windows.h>

namespace
{
// A configuration folder of this process's own, removed at exit.
const std::string& RegistryFile()
{
    static const std::string file = [] {
        const char* temp = std::getenv("TMPDIR");
        static std::string base = std::string(temp && *temp ? temp : "/tmp") + "/quobble-fuzz-" +
                                  std::to_string(getpid()) + "-config";
        mkdir(base.c_str(), 0700);
        mkdir((base + "/quobble").c_str(), 0700);
        setenv("XDG_CONFIG_HOME", base.c_str(), 1);
        std::atexit([] {
            std::remove((base + "/quobble/registry.txt").c_str());
            std::remove((base + "/quobble/registry.lock").c_str());
            rmdir((base + "/quobble").c_str());
            rmdir(base.c_str());
        });
        return base + "/quobble/registry.txt";
    }();
    return file;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(RegistryFile().c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Kelvex\\Quobble", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS)
    {
        BYTE value[64];
        for (const char* name : {"ScreenMode", "MusicVolume", "Is3D", ""})
        {
            DWORD type = 0, bytes = sizeof(value);
            RegQueryValueExA(key, name, nullptr, &type, value, &bytes);
        }
        DWORD one = 1;
        RegSetValueExA(key, "Fuzzed", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
        RegDeleteValueA(key, "MusicVolume");
        RegCloseKey(key);
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Kelvex\\Quobble\\Test3D");
    std::remove(RegistryFile().c_str());
    return 0;
}
