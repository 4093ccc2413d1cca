// demo dump <file>: the header of a demo file and every record of its
// stream, one line each, with the update each belongs to.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/app/DemoFile.h"
#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"

namespace
{
bool ReadFile(const char* thePath, std::vector<uint8_t>& theBytes)
{
    FILE* file = win_fopen(thePath, "rb");
    if (!file)
        return false;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        theBytes.insert(theBytes.end(), chunk, chunk + got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

int Dump(const char* thePath)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(thePath, bytes))
    {
        std::fprintf(stderr, "demo: cannot read %s\n", thePath);
        return 1;
    }
    Vesk::DemoFileContents contents;
    if (Vesk::ParseDemoFile(bytes, contents, nullptr) != Vesk::DEMO_FILE_OK)
    {
        std::fprintf(stderr, "demo: %s: Invalid demo file.\n", thePath);
        return 1;
    }
    std::printf("version %u seed %u product '%s' length %d updates, %zu markers, %zu stream bytes\n",
                contents.mVersion, contents.mSeed, contents.mProductVersion.c_str(), contents.mLength,
                contents.mMarkers.size(), contents.mStream.size());
    for (const Vesk::DemoMarker& marker : contents.mMarkers)
        std::printf("marker %d '%s'\n", marker.mUpdate, marker.mName.c_str());

    Vesk::Buffer stream;
    stream.Assign(contents.mStream.data(), (int)contents.mStream.size());
    int update = 0;
    Vesk::DemoRecord record;
    while (Vesk::ReadDemoHeader(stream, record))
    {
        update += record.mDelta;
        bool whole = Vesk::ReadDemoPayload(stream, record);
        std::printf("%s%s\n", Vesk::DescribeDemoRecord(record, update).c_str(), whole ? "" : " (cut short)");
        if (!whole)
            break;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0)
        return Dump(argv[2]);
    std::fprintf(stderr, "usage: demo dump <file.dmo>\n");
    return 2;
}
