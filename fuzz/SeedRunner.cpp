// Replays every file of a seed folder (or each file named) through the
// target's LLVMFuzzerTestOneInput, so the corpus runs as a plain test in
// every build, with or without libFuzzer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static int RunFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 1;
}

int main(int argc, char** argv)
{
    int count = 0;
    for (int i = 1; i < argc; ++i)
    {
        std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg))
        {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    count += RunFile(entry.path());
        }
        else
            count += RunFile(arg);
    }
    std::printf("replayed %d seed files\n", count);
    if (count == 0)
    {
        std::fprintf(stderr, "no seed files found\n");
        return 1;
    }
    return 0;
}
