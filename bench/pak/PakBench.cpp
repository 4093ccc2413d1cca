// Opening and reading every file of a 50 MB set: through the pak functions
// from one mapped archive, against fopen/fread of the same files loose on
// disk. Both sets are read once before timing, so both come from the page
// cache.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/services/PakFile.h"
#include "tools/pak/PakWriter.h"

namespace
{
const int FILE_COUNT = 400;
const int FILE_SIZE = 50 * 1024 * 1024 / FILE_COUNT;

struct Fixture
{
    std::string mFolder;
    std::vector<std::string> mNames;
    std::vector<char> mBuffer;

    Fixture()
    {
        mFolder = std::filesystem::temp_directory_path().string() + "/quobble-pakbench-" + std::to_string(getpid());
        std::filesystem::create_directories(mFolder + "/loose/images");
        PakWriter writer;
        uint32_t seed = 12345;
        std::string contents(FILE_SIZE, '\0');
        for (int i = 0; i < FILE_COUNT; ++i)
        {
            for (char& c : contents)
            {
                seed = seed * 1664525u + 1013904223u;
                c = static_cast<char>(seed >> 24);
            }
            std::string name = "images/file" + std::to_string(i) + ".bin";
            mNames.push_back(name);
            std::ofstream(mFolder + "/loose/" + name, std::ios::binary) << contents;
            std::string stored = name;
            stored[6] = '\\';
            writer.AddFile(stored, contents);
        }
        writer.WriteTo(mFolder + "/main.pak");
        gPakInterface.AddArchive(mFolder + "/main.pak");
        mBuffer.resize(FILE_SIZE);
    }
    ~Fixture() { std::filesystem::remove_all(mFolder); }
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

void BM_PakArchive(benchmark::State& theState)
{
    Fixture& fixture = TheFixture();
    int64_t bytes = 0;
    for (auto _ : theState)
    {
        for (const std::string& name : fixture.mNames)
        {
            PakHandle* handle = PakFileOpen(name.c_str(), "rb");
            bytes += PakFileRead(fixture.mBuffer.data(), 1, FILE_SIZE, handle);
            PakFileClose(handle);
        }
        benchmark::DoNotOptimize(fixture.mBuffer.data());
    }
    theState.SetBytesProcessed(bytes);
}

void BM_LooseFread(benchmark::State& theState)
{
    Fixture& fixture = TheFixture();
    std::vector<std::string> paths;
    for (const std::string& name : fixture.mNames)
        paths.push_back(fixture.mFolder + "/loose/" + name);
    int64_t bytes = 0;
    for (auto _ : theState)
    {
        for (const std::string& path : paths)
        {
            FILE* file = win_fopen(path.c_str(), "rb");
            bytes += static_cast<int64_t>(fread(fixture.mBuffer.data(), 1, FILE_SIZE, file));
            fclose(file);
        }
        benchmark::DoNotOptimize(fixture.mBuffer.data());
    }
    theState.SetBytesProcessed(bytes);
}
}

BENCHMARK(BM_PakArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LooseFread)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
