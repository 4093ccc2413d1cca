// Applying archives against the physical work they imply, run on the same
// files in the same process: a change archive on a 200 MB installation of
// 2,000 files against copying (cp) and hashing (sha256sum) the touched
// files, and an archive adding 40,000 small files (spread over 400 folders,
// or all in one folder: argument 100 or 40000 files a folder) against
// copying and hashing that tree.
//   bench_updater --prepare FOLDER [PER-FOLDER]   writes FOLDER/files and
//                                                 FOLDER/add.pca
//   bench_updater --apply ARCHIVE TARGET   applies once (for timing whole
//                                          commands); exit 0 on success
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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

std::string Contents(int index, bool changed, size_t size = kFileSize)
{
    std::string text(size, '\0');
    uint32_t x = 2463534242u + uint32_t(index);
    for (char& c : text)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    if (changed)
        text.replace(size / 2, 16, "-- version 1.3 -");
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

// Times a copy command followed by sha256sum over the copy, the copy
// removed (untimed) before each run.
void TimeCopyAndHash(benchmark::State& state, const std::string& copyCommand, const std::string& copy)
{
    std::string command = copyCommand + " && find '" + copy + "' -type f -print0 | xargs -0 sha256sum > /dev/null";
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::remove_all(copy);
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("cp or sha256sum failed");
    }
}

void BM_CopyAndHashTouchedFiles(benchmark::State& state)
{
    Installation& inst = TheInstallation();
    std::string copy = (inst.mRoot / "copy").string();
    TimeCopyAndHash(state, "mkdir -p '" + copy + "' && xargs -a '" + (inst.mRoot / "touched.txt").string() + "' cp -t '" + copy + "'",
                    copy);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(inst.mTouched.size() * kFileSize));
}

const int kSmallFiles = 40000;
const int kSmallFilesPerFolder = 100;
const size_t kSmallFileSize = 2048;

std::string SmallName(int index, int perFolder)
{
    return "content/" + std::to_string(index / perFolder) + "/item" + std::to_string(index) + ".dat";
}

// Writes the 40,000-file tree under folder/files and the archive that adds
// all of it as folder/add.pca, perFolder files in each folder.
void PrepareSmallFiles(const fs::path& folder, int perFolder)
{
    fs::remove_all(folder);
    W::Archive archive;
    for (int i = 0; i < kSmallFiles; ++i)
    {
        std::string contents = Contents(i, false, kSmallFileSize);
        std::string narrow = SmallName(i, perFolder);
        fs::path path = folder / "files" / narrow;
        if (i % perFolder == 0)
            fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << contents;
        archive.mNew.push_back({uint32_t(i), 0x80, W::Digest(contents), std::u16string(narrow.begin(), narrow.end())});
        W::Instruction add;
        add.mTag = "ADD ";
        add.mNewId = uint32_t(i);
        add.mData = contents;
        archive.mInstructions.push_back(add);
    }
    std::ofstream(folder / "add.pca", std::ios::binary) << W::FileOf(W::Body(archive));
}

struct SmallFiles
{
    explicit SmallFiles(int perFolder)
        : mRoot(fs::temp_directory_path() / ("nimbrel-bench-small-" + std::to_string(perFolder)))
    {
        PrepareSmallFiles(mRoot, perFolder);
        std::u16string path = Wide((mRoot / "add.pca").string());
        if (!mArchive.Load(path))
            std::abort();
    }
    ~SmallFiles() { fs::remove_all(mRoot); }
    static std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

    fs::path mRoot;
    DiffArchive::PatchArchive mArchive;
};

SmallFiles& TheSmallFiles(int perFolder)
{
    static std::map<int, std::unique_ptr<SmallFiles>> files;
    std::unique_ptr<SmallFiles>& found = files[perFolder];
    if (!found)
        found.reset(new SmallFiles(perFolder));
    return *found;
}

void BM_ApplyAddArchiveOf40000Files(benchmark::State& state)
{
    SmallFiles& files = TheSmallFiles(int(state.range(0)));
    fs::path target = files.mRoot / "inst";
    for (auto _ : state)
    {
        state.PauseTiming();
        fs::remove_all(target);
        fs::create_directories(target);
        state.ResumeTiming();
        if (files.mArchive.Apply(SmallFiles::Wide(target.string())) != DiffArchive::APPLY_OK)
            state.SkipWithError("apply failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSmallFiles);
}

void BM_CopyAndHash40000Files(benchmark::State& state)
{
    SmallFiles& files = TheSmallFiles(int(state.range(0)));
    std::string copy = (files.mRoot / "copy").string();
    TimeCopyAndHash(state, "cp -r '" + (files.mRoot / "files").string() + "' '" + copy + "'", copy);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSmallFiles);
}
} // namespace

BENCHMARK(BM_ApplyChangeArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_CopyAndHashTouchedFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ApplyAddArchiveOf40000Files)
    ->Arg(kSmallFilesPerFolder)
    ->Arg(kSmallFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(5.0);
BENCHMARK(BM_CopyAndHash40000Files)
    ->Arg(kSmallFilesPerFolder)
    ->Arg(kSmallFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(5.0);

int main(int argc, char** argv)
{
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--prepare")
    {
        PrepareSmallFiles(argv[2], argc == 4 ? std::max(1, std::atoi(argv[3])) : kSmallFilesPerFolder);
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--apply")
    {
        DiffArchive::PatchArchive archive;
        return archive.Load(SmallFiles::Wide(argv[2])) && archive.Apply(SmallFiles::Wide(argv[3])) == DiffArchive::APPLY_OK
                   ? 0
                   : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
