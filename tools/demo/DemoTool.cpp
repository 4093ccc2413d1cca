// demo dump <file>: the header of a demo file and every record of its
// stream, one line each, with the update each belongs to.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/DemoFile.h"
#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"

namespace
{
int Dump(const char* thePath)
{
    std::vector<uint8_t> bytes;
    Vesk::DemoFileResult result = Vesk::ReadDemoFileBytes(thePath, bytes);
    if (result == Vesk::DEMO_FILE_MISSING)
    {
        std::fprintf(stderr, "demo: Demo file not found: %s\n", thePath);
        return 1;
    }
    if (result == Vesk::DEMO_FILE_TOO_LARGE)
    {
        std::fprintf(stderr, "demo: %s: Invalid demo file. (over %lld bytes, the most a demo holds)\n",
                     thePath, (long long)Vesk::kMaxDemoFileBytes);
        return 1;
    }
    Vesk::DemoFileContents contents;
    if (result != Vesk::DEMO_FILE_OK ||
        Vesk::ParseDemoFile(std::move(bytes), contents, nullptr) != Vesk::DEMO_FILE_OK)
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
