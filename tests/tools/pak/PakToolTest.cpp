#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/services/PakInterface.h"
#include "tools/pak/PakWriter.h"

namespace fs = std::filesystem;

namespace
{
struct RunResult
{
    int mStatus;
    std::string mOutput;
};

RunResult RunPak(const std::string& theArguments)
{
    std::string command = std::string(QUOBBLE_BINARY_DIR) + "/bin/pak " + theArguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    RunResult result{-1, ""};
    if (pipe == nullptr)
        return result;
    char buffer[256];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.mOutput.append(buffer, got);
    int status = pclose(pipe);
    result.mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ReadFile(const fs::path& thePath)
{
    std::ifstream in(thePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& thePath, const std::string& theContents)
{
    fs::create_directories(thePath.parent_path());
    std::ofstream(thePath, std::ios::binary) << theContents;
}

class PakToolTest : public ::testing::Test
{
protected:
    PakToolTest()
    {
        std::string pattern = fs::temp_directory_path().string() + "/quobble-paktool-XXXXXX";
        mRoot = mkdtemp(&pattern[0]);
        std::string binary(300, '\0');
        for (size_t i = 0; i < binary.size(); ++i)
            binary[i] = static_cast<char>(i * 7);
        mFiles = {{"Images/Logo.png", binary}, {"images2/sub/deep/a.txt", "line\r\nnext\n"},
                  {"empty.dat", ""}, {"properties/resources.xml", "<ResourceManifest/>"}};
        for (const auto& file : mFiles)
            WriteFile(mRoot / "tree" / file.first, file.second);
    }
    ~PakToolTest() override { fs::remove_all(mRoot); }

    fs::path mRoot;
    std::vector<std::pair<std::string, std::string>> mFiles;
};
}

TEST_F(PakToolTest, TreeRoundTripsByteForByte)
{
    ASSERT_EQ(RunPak("build " + (mRoot / "tree").string() + " " + (mRoot / "main.pak").string()).mStatus, 0);
    EXPECT_FALSE(fs::exists(mRoot / "main.pak.tmp"));

    RunResult list = RunPak("list " + (mRoot / "main.pak").string());
    ASSERT_EQ(list.mStatus, 0);
    EXPECT_EQ(list.mOutput, "       300  Images\\Logo.png\n"
                            "         0  empty.dat\n"
                            "        11  images2\\sub\\deep\\a.txt\n"
                            "        19  properties\\resources.xml\n");

    ASSERT_EQ(RunPak("extract " + (mRoot / "main.pak").string() + " " + (mRoot / "out").string()).mStatus, 0);
    for (const auto& file : mFiles)
        EXPECT_EQ(ReadFile(mRoot / "out" / file.first), file.second) << file.first;
    size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(mRoot / "out"))
        count += entry.is_regular_file();
    EXPECT_EQ(count, mFiles.size());
}

TEST_F(PakToolTest, ArchiveServesNamesInAnyCaseAndLooseFilesBeside)
{
    fs::create_directories(mRoot / "game");
    ASSERT_EQ(RunPak("build " + (mRoot / "tree").string() + " " + (mRoot / "game/main.pak").string()).mStatus, 0);
    WriteFile(mRoot / "game/empty.dat", "loose copy");
    WriteFile(mRoot / "game/only-loose.txt", "loose only");
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr);
    ASSERT_EQ(chdir((mRoot / "game").c_str()), 0);

    PakInterface pak;
    ASSERT_TRUE(pak.AddArchive("main.pak"));
    auto read = [&](const char* theName, const char* theMode) {
        PakHandle* handle = pak.Open(theName, theMode);
        if (handle == nullptr)
            return std::string("<none>");
        std::string out;
        char buffer[128];
        int got;
        while ((got = pak.Read(buffer, 1, sizeof(buffer), handle)) > 0)
            out.append(buffer, got);
        pak.Close(handle);
        return out;
    };
    EXPECT_EQ(read("IMAGES/LOGO.PNG", "rb"), mFiles[0].second);
    EXPECT_EQ(read("images\\logo.png", "r"), mFiles[0].second);
    EXPECT_EQ(read("Images2\\Sub//deep/A.TXT", "rt"), mFiles[1].second);
    EXPECT_EQ(read((mRoot / "game/properties/resources.xml").c_str(), "rb"), mFiles[3].second);
    // the archive wins for read modes; other modes and unknown names go to the disk
    EXPECT_EQ(read("empty.dat", "rb"), "");
    EXPECT_EQ(read("empty.dat", "r+b"), "loose copy");
    EXPECT_EQ(read("Only-Loose.txt", "rb"), "loose only");
    EXPECT_EQ(read("missing.txt", "rb"), "<none>");
    ASSERT_EQ(chdir(saved), 0);
}

TEST_F(PakToolTest, ExtractWritesNothingOutsideTheTarget)
{
    PakWriter writer;
    for (const char* name : {"..\\escaped.txt", "\\rooted.txt", "a\\..\\..\\up.txt", "C:\\drive.txt", "ok\\kept.txt"})
        writer.AddFile(name, "x");
    ASSERT_TRUE(writer.WriteTo((mRoot / "hostile.pak").string()));
    fs::create_directories(mRoot / "jail/out");
    RunResult result = RunPak("extract " + (mRoot / "hostile.pak").string() + " " + (mRoot / "jail/out").string());
    EXPECT_EQ(result.mStatus, 1);
    EXPECT_EQ(ReadFile(mRoot / "jail/out/ok/kept.txt"), "x");
    size_t count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(mRoot))
        count += entry.is_regular_file();
    EXPECT_EQ(count, mFiles.size() + 2); // the tree, the archive and the one safe file
}

TEST_F(PakToolTest, DamagedArchiveAndBadUsageFail)
{
    WriteFile(mRoot / "bad.pak", "not an archive");
    RunResult result = RunPak("list " + (mRoot / "bad.pak").string());
    EXPECT_EQ(result.mStatus, 1);
    EXPECT_NE(result.mOutput.find("not a valid archive"), std::string::npos);
    EXPECT_EQ(RunPak("list " + (mRoot / "none.pak").string()).mStatus, 1);
    EXPECT_EQ(RunPak("frobnicate").mStatus, 2);
    EXPECT_EQ(RunPak("build " + (mRoot / "no-such-folder").string() + " " + (mRoot / "x.pak").string()).mStatus, 1);
    EXPECT_FALSE(fs::exists(mRoot / "x.pak"));
}
