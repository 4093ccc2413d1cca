// The generator itself: a second run gives the same bytes as the build's,
// and the contact sheet is a picture.
#include "ContentFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
int RunProgram(const std::vector<std::string>& theArguments)
{
    pid_t child = fork();
    if (child == 0)
    {
        std::vector<char*> argv;
        for (const std::string& a : theArguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const std::filesystem::path& thePath)
{
    std::string bytes;
    FILE* file = std::fopen(thePath.c_str(), "rb");
    if (file == nullptr)
        return bytes;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

class GeneratorRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/contentgen-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mFolder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }
    std::filesystem::path mFolder;
};

TEST_F(GeneratorRun, SecondRunGivesTheSameBytes)
{
    ASSERT_EQ(RunProgram({CONTENTGEN_PROGRAM, "--out", mFolder.string()}), 0);
    ASSERT_EQ(RunProgram({CONTENTGEN_MUSIC_PROGRAM, "--out", mFolder.string()}), 0);
    std::filesystem::path built = ContentFixture::ProgramFolder();
    std::string pak = Slurp(mFolder / "main.pak");
    ASSERT_FALSE(pak.empty());
    EXPECT_TRUE(pak == Slurp(built / "main.pak")) << "main.pak differs between runs";
    size_t tracks = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder / "sounds"))
    {
        ++tracks;
        EXPECT_TRUE(Slurp(entry.path()) == Slurp(built / "sounds" / entry.path().filename()))
            << entry.path().filename() << " differs between runs";
    }
    EXPECT_EQ(tracks, 11u);
    // Files are replaced through temporaries: none is left behind.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(mFolder))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(GeneratorRun, ContactSheetIsAPicture)
{
    std::string sheet = (mFolder / "sheet.png").string();
    ASSERT_EQ(RunProgram({CONTENTGEN_PROGRAM, "--sheet", sheet, "images/levels"}), 0);
    std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(sheet));
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->mWidth, 200);
    EXPECT_NE(RunProgram({CONTENTGEN_PROGRAM, "--sheet", sheet, "images/no-such-picture"}), 0);
}

TEST_F(GeneratorRun, RefusesAnUnknownArgument)
{
    EXPECT_EQ(RunProgram({CONTENTGEN_PROGRAM, "--bogus"}), 2);
    EXPECT_EQ(RunProgram({CONTENTGEN_PROGRAM}), 2);
    EXPECT_EQ(RunProgram({CONTENTGEN_MUSIC_PROGRAM, "--bogus", mFolder.string()}), 2);
    EXPECT_FALSE(std::filesystem::exists(mFolder / "main.pak"));
}
} // namespace
