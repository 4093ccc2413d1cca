// Applying a change archive to a 200 MB installation of 2,000 files, against
// the physical work it implies: copying the touched files (cp) and hashing
// them (sha256sum), run on the same files in the same process.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/pca/PatchArchiveWriter.h"
#include "updater/PatchArchive.h"

namespace fs = std::filesystem;
namespace W = PatchArchiveWriter;

namespace
{
const int kFiles = 2000;
const size_t kFileSize = 100 * 1024; // 2,000 x 100 KB = 200 MB
const int kTouchedEvery = 10;         // every tenth file changes: 20 MB

std::string Contents(int index, bool changed)
{
    std::string text(kFileSize, '\0');
    uint32_t x = 2463534242u + uint32_t(index);
    for (char& c : text)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    if (changed)
        text.replace(kFileSize / 2, 16, "-- version 1.3 -");
    return text;
}

std::string NameOf(int index)
{
    return "data/" + std::to_string(index / 100) + "/file" + std::to_string(index) + ".bin";
}

struct Installation
{
    Installation()
    {
        mRoot = fs::temp_directory_path() / "nimbrel-bench";
        fs::remove_all(mRoot);
        W::Archive archive;
        for (int i = 0; i < kFiles; ++i)
        {
            fs::path path = mRoot / "inst" / NameOf(i);
            fs::create_directories(path.parent_path());
            std::string old = Contents(i, false);
            std::ofstream(path, std::ios::binary) << old;
            if (i % kTouchedEvery != 0)
                continue;
            std::string now = Contents(i, true);
            std::string narrowName = NameOf(i);
            std::u16string name(narrowName.begin(), narrowName.end());
            archive.mOld.push_back({uint32_t(i), 0x80, W::Digest(old), name});
            archive.mNew.push_back({uint32_t(i), 0x80, W::Digest(now), name});
            W::Instruction change;
            change.mTag = "CHNG";
            change.mOldId = change.mNewId = uint32_t(i);
            change.mBlocks.push_back({uint32_t(kFileSize / 2), 16, 0, "-- version 1.3 -"});
            archive.mInstructions.push_back(change);
            mTouched.push_back(path.string());
        }
        std::string file = W::FileOf(W::Body(archive));
        mArchive.LoadBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
        std::ofstream list(mRoot / "touched.txt");
        for (const std::string& path : mTouched)
            list << path << "\n";
    }
    ~Installation() { fs::remove_all(mRoot); }

    void ResetTouched()
    {
        for (int i = 0; i < kFiles; i += kTouchedEvery)
            std::ofstream(mRoot / "inst" / NameOf(i), std::ios::binary | std::ios::trunc) << Contents(i, false);
    }

    fs::path mRoot;
    std::vector<std::string> mTouched;
    DiffArchive::PatchArchive mArchive;
};

Installation& TheInstallation()
{
    static Installation installation;
    return installation;
}

void BM_ApplyChangeArchive(benchmark::State& state)
{
    Installation& inst = TheInstallation();
    std::string target = (inst.mRoot / "inst").string();
    std::u16string wideTarget(target.begin(), target.end());
    for (auto _ : state)
    {
        state.PauseTiming();
        inst.ResetTouched();
        state.ResumeTiming();
        if (inst.mArchive.Apply(wideTarget) != DiffArchive::APPLY_OK)
            state.SkipWithError("apply failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(inst.mTouched.size() * kFileSize));
}

void BM_CopyAndHashTouchedFiles(benchmark::State& state)
{
    Installation& inst = TheInstallation();
    std::string copy = (inst.mRoot / "copy").string();
    std::string command = "mkdir -p '" + copy + "' && xargs -a '" + (inst.mRoot / "touched.txt").string() +
                          "' cp -t '" + copy + "' && find '" + copy +
                          "' -type f -print0 | xargs -0 sha256sum > /dev/null";
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::remove_all(copy);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cp or sha256sum failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(inst.mTouched.size() * kFileSize));
}
} // namespace

BENCHMARK(BM_ApplyChangeArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CopyAndHashTouchedFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_MAIN();
