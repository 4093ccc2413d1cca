// An apply's commit journal over arbitrary bytes, left in a scratch
// installation as a killed apply would leave it; recovery reads it and rolls
// back what it names, which must stay inside the installation.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "updater/InstallationState.h"
#include "updater/WideCommon.h"
#include "win32/Utf16Text.h"

namespace
{
void WriteBytes(const std::string& thePath, const uint8_t* theData, size_t theSize)
{
    if (FILE* file = std::fopen(thePath.c_str(), "wb"))
    {
        std::fwrite(theData, 1, theSize, file);
        std::fclose(file);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* temp = std::getenv("TMPDIR");
    static const std::string root = std::string(temp && *temp ? temp : "/tmp") + "/quobble-fuzz-" +
                                    std::to_string(getpid()) + "-install";
    mkdir(root.c_str(), 0700);
    mkdir((root + "/Data").c_str(), 0700);
    WriteBytes(root + "/Data/file.txt", reinterpret_cast<const uint8_t*>("old"), 3);
    {
        DiffArchive::InstallationState state(
            DiffArchive::InstallationState::CanonicalFolder(Win32Host::WideFromUtf8(root.c_str())));
        if (state.Acquire(false))
        {
            std::string entry = Win32Host::Utf8FromWide(state.Entry().c_str());
            std::string backup = Win32Host::Utf8FromWide(state.BackupFolder().c_str());
            mkdir(backup.c_str(), 0700);
            WriteBytes(backup + "/1", reinterpret_cast<const uint8_t*>("backup"), 6);
            WriteBytes(entry + "/journal", data, size);
            state.Recover();
            state.Release();
        }
    }
    VeskCommon::DeleteFolderTree(Win32Host::WideFromUtf8(root.c_str()));
    return 0;
}
