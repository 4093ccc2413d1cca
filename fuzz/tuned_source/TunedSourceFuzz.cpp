// The tuned-value source reader over arbitrary bytes: the input replaces the
// source file of the tests' marked constants ("tuned-sites.cpp" in a folder
// of this process's own), which a reload then reads. Message boxes are
// answered at once (logged).
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "framework/services/TunedValues.h"

int TunedInt();
double TunedDouble();
const char* TunedText();
int TunedPair();

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static long stamp = [] {
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
        const char* temp = std::getenv("TMPDIR");
        static std::string folder = std::string(temp && *temp ? temp : "/tmp") + "/quobble-fuzz-" +
                                    std::to_string(getpid()) + "-tuned";
        mkdir(folder.c_str(), 0700);
        if (chdir(folder.c_str()) != 0)
            std::abort();
        std::atexit([] {
            std::remove((folder + "/tuned-sites.cpp").c_str());
            rmdir(folder.c_str());
        });
        // The sites register when they first run.
        TunedInt();
        TunedDouble();
        TunedText();
        TunedPair();
        return static_cast<long>(std::time(nullptr)) + 60;
    }();
    FILE* file = std::fopen("tuned-sites.cpp", "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    // Each input is newer than the last, so every reload reads it.
    ++stamp;
    utimbuf later = {stamp, stamp};
    utime("tuned-sites.cpp", &later);
    Vesk::ReloadTunedValues();
    return 0;
}
