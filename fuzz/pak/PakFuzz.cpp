// Feeds arbitrary bytes to the pak directory reader as a whole archive file,
// then reads every entry it registered through the ordinary handle calls.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/services/PakInterface.h"

namespace
{
// The archive sits alone in a folder of its own, which is also the working
// folder, so the search's disk part stays small.
const std::string& ArchivePath()
{
    static const std::string path = [] {
        const char* temp = getenv("TMPDIR");
        std::string folder = std::string(temp != nullptr ? temp : "/tmp") + "/quobble-pakfuzz-" +
                             std::to_string(getpid());
        mkdir(folder.c_str(), 0700);
        if (chdir(folder.c_str()) != 0)
            return folder + ".pak";
        static std::string sFolder = folder;
        std::atexit([] { rmdir(sFolder.c_str()); });
        return folder + "/fuzz.pak";
    }();
    return path;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* theData, size_t theSize)
{
    std::vector<PakRecord> records;
    PakInterface::ReadDirectory(theData, theSize, records);

    FILE* file = fopen(ArchivePath().c_str(), "wb");
    if (file == nullptr)
        return 0;
    fwrite(theData, 1, theSize, file);
    fclose(file);

    PakInterface pak;
    pak.AddArchive(ArchivePath());
    for (auto& entry : pak.mEntryMap)
    {
        PakHandle* handle = pak.Open(entry.first.c_str(), "rb");
        if (handle == nullptr)
            continue;
        char buffer[512];
        while (pak.Read(buffer, 3, sizeof(buffer) / 3, handle) > 0)
        {
        }
        pak.Seek(handle, -7, SEEK_END);
        while (pak.ReadLine(buffer, sizeof(buffer), handle) != nullptr)
        {
        }
        pak.Seek(handle, 1, SEEK_SET);
        pak.UnreadChar('x', handle);
        while (pak.ReadChar(handle) >= 0)
        {
        }
        pak.Close(handle);
    }
    WIN32_FIND_DATAA data;
    HANDLE search = pak.FindFirst("*", data);
    if (search != INVALID_HANDLE_VALUE)
    {
        for (int i = 0; i < 64 && pak.FindNext(search, data); ++i)
        {
        }
        pak.FindEnd(search);
    }
    // The interface keeps its archives mapped until the process ends; here
    // every run would pile them up.
    for (PakArchive& archive : pak.mArchiveList)
    {
        UnmapViewOfFile(archive.mData);
        CloseHandle(archive.mMappingHandle);
        CloseHandle(archive.mFileHandle);
    }
    unlink(ArchivePath().c_str());
    return 0;
}
