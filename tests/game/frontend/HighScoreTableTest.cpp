// The high-score table: insertion rules on the default table, the 192-byte
// file round trip against bytes made here, short, long and hostile files,
// the write through a temporary file, and the table in a recorded and a
// played demo.
#include "tests/game/frontend/FrontEndFixture.h"

#include <signal.h>
#include <unistd.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "framework/services/Buffer.h"
#include "game/frontend/HighScore.h"
#include "game/frontend/MainMenu.h"
#include "game/shell/ObjString.h"

namespace
{
// One file row: little-endian score and a 20-byte name field.
std::string Row(int32_t theScore, const std::string& theNameField)
{
    std::string row(kHighScoreRowSize, '\0');
    for (int b = 0; b < 4; ++b)
        row[b] = (char)((uint32_t)theScore >> (8 * b));
    std::memcpy(&row[4], theNameField.data(), std::min<size_t>(theNameField.size(), kHighScoreNameSize));
    return row;
}

std::string FixtureFile()
{
    std::string bytes;
    const char* names[8] = {"Ada", "Bo", "Cyd", "Dee", "Eli", "Fox", "Gus", "Hal"};
    for (int i = 0; i < 8; ++i)
        bytes += Row(900000 - 100000 * i, names[i]);
    return bytes;
}

class HighScoreTable : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        HighScore::SetDefaultTable();
        gNewHighScoreRow = -1;
        gShowHighScores = false;
    }
    std::vector<std::pair<int, std::string>> Rows() const
    {
        std::vector<std::pair<int, std::string>> rows;
        for (const HighScoreEntry& e : gHighScores)
            rows.emplace_back(e.mScore, e.mName);
        return rows;
    }
};
} // namespace

TEST_F(HighScoreTable, InsertionRulesOnTheDefaultTable)
{
    struct Case
    {
        int mScore;
        const char* mName;
        int mRow;      // -1: no row taken
        const char* mKept;
    } cases[] = {
        {5000, "Late", -1, nullptr},                                 // not lower than the 5000 row
        {2500001, "Top", 0, "Top"},                                 // above all: row 0
        {2500000, "Tie", 1, "Tie"},                                 // an equal score goes below
        {6000, "ABCDEFGHIJKLMNOPQRST", 7, "ABCDEFGHIJKLMNOP"},      // 20 characters keep 16
        {-5, "Low", -1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mScore);
        HighScore::SetDefaultTable();
        gNewHighScoreRow = -1;
        gShowHighScores = false;
        DeleteFileA(GetUserDataPath("highscores.dat").c_str());
        auto before = Rows();

        HighScore::Insert(c.mScore, c.mName);

        EXPECT_EQ(ReadUserFile("highscores.dat").size(), 192u) << "written in every case";
        EXPECT_EQ(gNewHighScoreRow, c.mRow);
        EXPECT_EQ(gShowHighScores, c.mRow >= 0);
        if (c.mRow < 0)
        {
            EXPECT_EQ(Rows(), before);
            continue;
        }
        EXPECT_EQ(gHighScores[c.mRow].mScore, c.mScore);
        EXPECT_STREQ(gHighScores[c.mRow].mName, c.mKept);
        for (int i = 0; i < c.mRow; ++i)
            EXPECT_EQ(Rows()[i], before[i]);
        for (int i = c.mRow + 1; i < 8; ++i)
            EXPECT_EQ(Rows()[i], before[i - 1]) << "moved down one, row 7 dropped";
    }
}

TEST_F(HighScoreTable, FileRoundTripIsByteExact)
{
    std::string fixture = FixtureFile();
    ASSERT_EQ(fixture.size(), 192u);
    WriteUserFile("highscores.dat", fixture);
    HighScore::LoadTable();
    EXPECT_EQ(gHighScores[0].mScore, 900000);
    EXPECT_STREQ(gHighScores[0].mName, "Ada");
    EXPECT_EQ(gHighScores[7].mScore, 200000);
    EXPECT_STREQ(gHighScores[7].mName, "Hal");

    DeleteFileA(GetUserDataPath("highscores.dat").c_str());
    ASSERT_TRUE(HighScore::WriteTable());
    EXPECT_EQ(ReadUserFile("highscores.dat"), fixture);
    EXPECT_EQ(ReadUserFile("highscores.dat.tmp"), "") << "the temporary file is renamed away";
}

TEST_F(HighScoreTable, ShortLongAndHostileFiles)
{
    std::string fixture = FixtureFile();
    std::string hostile = Row(-1, std::string(20, 'X')) + Row(INT32_MAX, std::string(20, '\xff'));
    struct Case
    {
        const char* mWhat;
        bool mExists;
        std::string mBytes;
        int mFromFile; // rows taken from the file; 0: the default table
    } cases[] = {
        {"missing", false, "", 0},
        {"empty", true, "", 0},
        {"shorter than a row", true, fixture.substr(0, 23), 0},
        {"two rows and a half", true, fixture.substr(0, 60), 2},
        {"one byte short", true, fixture.substr(0, 191), 7},
        {"longer", true, fixture + std::string(500, 'Z'), 8},
        {"names without an end", true, hostile, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        DeleteFileA(GetUserDataPath("highscores.dat").c_str());
        if (c.mExists)
            WriteUserFile("highscores.dat", c.mBytes);
        std::memset(gHighScores, 0x55, sizeof gHighScores);

        HighScore::LoadTable();

        HighScoreEntry expected[8] = {};
        if (c.mFromFile == 0)
        {
            HighScore::SetDefaultTable();
            std::memcpy(expected, gHighScores, sizeof expected);
            HighScore::LoadTable();
            EXPECT_EQ(gHighScores[0].mScore, 2500000);
            EXPECT_STREQ(gHighScores[0].mName, "Mango");
            EXPECT_EQ(gHighScores[7].mScore, 5000);
            EXPECT_STREQ(gHighScores[7].mName, "Bramble");
        }
        else
            HighScore::DecodeTable((const uint8_t*)c.mBytes.data(), c.mBytes.size(), expected);
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_LT(std::strlen(gHighScores[i].mName), (size_t)kHighScoreNameSize) << "row " << i;
            EXPECT_EQ(gHighScores[i].mScore, expected[i].mScore) << "row " << i;
            EXPECT_STREQ(gHighScores[i].mName, expected[i].mName) << "row " << i;
        }
        if (c.mFromFile > 0 && c.mFromFile < 8)
        {
            EXPECT_EQ(gHighScores[c.mFromFile].mScore, 0) << "rows past a short file stay empty";
        }
    }
    WriteUserFile("highscores.dat", hostile);
    HighScore::LoadTable();
    EXPECT_EQ(gHighScores[0].mScore, -1);
    EXPECT_EQ(std::string(gHighScores[0].mName), std::string(19, 'X'));
}

TEST_F(HighScoreTable, AFailedWriteKeepsTheTableAndTheOldFileAndSaysWhere)
{
    std::string fixture = FixtureFile();
    WriteUserFile("highscores.dat", fixture);
    // Files may grow to 100 bytes only: the new table cannot be written whole.
    struct rlimit before = {};
    getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit small = before;
    small.rlim_cur = 100;
    sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    HighScore::SetDefaultTable();
    // stderr into a pipe, which the file-size limit does not hold back.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    std::fflush(stderr);
    int oldStderr = dup(2);
    dup2(pipeEnds[1], 2);
    HighScore::Insert(3000000, "Zed"); // saves the table
    bool written = HighScore::WriteTable();
    std::fflush(stderr);
    dup2(oldStderr, 2);
    close(oldStderr);
    close(pipeEnds[1]);
    std::string told;
    char chunk[512];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        told.append(chunk, (size_t)n);
    close(pipeEnds[0]);
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(gHighScores[0].mScore, 3000000) << "the table in memory keeps the change";
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadUserFile("highscores.dat"), fixture) << "the old file is untouched";
    size_t at = told.find("[message box] Could Not Save: The high scores could not be saved to\n");
    EXPECT_NE(at, std::string::npos) << told;
    EXPECT_EQ(told.find("[message box]", at + 1), std::string::npos) << "told once: " << told;
    EXPECT_NE(told.find("highscores.dat\n"), std::string::npos) << told;
    // Nothing half-written is left beside it.
    char folder[4096];
    ASSERT_GT(GetFullPathNameA(GetUserDataPath("").c_str(), sizeof folder, folder, nullptr), 0u);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// The table goes through the demo: a played demo reads the table its
// recording read, whatever the file holds now, and leaves the file alone.
TEST_F(HighScoreTable, APlayedDemoReadsTheRecordedTableAndWritesNothing)
{
    std::string fixture = FixtureFile();
    WriteUserFile("highscores.dat", fixture);
    mApp->mRecordingDemo = true;
    HighScore::LoadTable();
    mApp->mRecordingDemo = false;
    ASSERT_STREQ(gHighScores[0].mName, "Ada");

    std::string now = Row(7, "Now") + Row(6, "Later");
    WriteUserFile("highscores.dat", now);
    mApp->mDemoBuffer->RewindRead();
    mApp->mPlayingDemo = true;
    HighScore::LoadTable();
    EXPECT_STREQ(gHighScores[0].mName, "Ada") << "the recorded table";
    EXPECT_EQ(gHighScores[7].mScore, 200000);
    HighScore::Insert(3000000, "Zed");
    EXPECT_EQ(ReadUserFile("highscores.dat"), now) << "the played demo wrote the file";
    mApp->mPlayingDemo = false;
}

TEST_F(HighScoreTable, AnEnteredScoreIsShownAfterARestartAndPulsesOnce)
{
    HighScore::Insert(3000000, "Kiki");
    // A restart: the table in memory is gone and read back at start-up.
    std::memset(gHighScores, 0, sizeof gHighScores);
    gNewHighScoreRow = -1;
    HighScore::LoadTable();
    ASSERT_STREQ(gHighScores[0].mName, "Kiki");
    EXPECT_EQ(gHighScores[0].mScore, 3000000);
    EXPECT_STREQ(gHighScores[7].mName, "Nutmeg") << "Bramble dropped out";

    gNewHighScoreRow = 0;
    HighScore* window = new HighScore();
    EXPECT_EQ(std::string(window->mNames[0]->mText), "Kiki");
    EXPECT_EQ(std::string(window->mScores[0]->mText), "3,000,000");
    Tick(25);
    float green = window->mNames[0]->mBaseParams[PARAM_BLUE];
    Tick(25);
    EXPECT_NE(window->mNames[0]->mBaseParams[PARAM_BLUE], green) << "the new row pulses";
    SaveFrame("high-scores");
    delete window;
    EXPECT_EQ(gNewHighScoreRow, -1);

    window = new HighScore();
    Tick(30);
    EXPECT_FLOAT_EQ(window->mNames[0]->mBaseParams[PARAM_BLUE], 0.1f) << "the second window does not pulse";
    delete window;
}
