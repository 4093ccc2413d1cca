// The game application started on hostile user data: "profiles.dat" and
// "highscores.dat" truncated, extended, with every field at its extremes,
// random bytes, empty, a folder, a link to itself or a pipe in their place.
// The game reaches the menu and shows the high scores, keeps the records that
// are whole and within range, and writes sound files back when a profile is
// made and a score entered. The fixtures are written, and the files read
// back, by the files' own layouts here.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

#include "game/frontend/HighScore.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/PauseWin.h"
#include "game/frontend/Transition.h"
#include "game/level/Player.h"
#include "game/shell/GameApp.h"
#include "tests/game/shell/GameAppFixture.h"

namespace
{
using Bytes = std::string;

// profiles.dat: eight 144-byte records, each a 32-byte name and 28 32-bit
// little-endian numbers in this order.
enum ProfileField
{
    F_CURRENT, F_IN_USE, F_IN_VILLAGE, F_OFFER0, F_OFFER1, F_OFFER2, F_LEVEL, F_LIVES, F_SKILL, F_BANANAS,
    F_SCORE, F_TUTORIAL_DONE, F_COMPLETED, F_PRIZE0, F_BUILDING0 = F_PRIZE0 + 5, F_FIELDS = F_BUILDING0 + 10
};
const int kRecordSize = 144;
const int kProfileFileSize = 8 * kRecordSize;

struct Profile
{
    std::string mName;
    int32_t mFields[F_FIELDS] = {};
};

void PutInt(Bytes& theBytes, size_t theAt, int32_t theValue)
{
    for (int i = 0; i < 4; ++i)
        theBytes[theAt + i] = (char)((uint32_t)theValue >> (8 * i));
}

int32_t GetInt(const Bytes& theBytes, size_t theAt)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= (uint32_t)(uint8_t)theBytes[theAt + i] << (8 * i);
    return (int32_t)value;
}

Profile Used(const std::string& theName)
{
    Profile p;
    p.mName = theName;
    p.mFields[F_IN_USE] = 1;
    p.mFields[F_OFFER0] = p.mFields[F_OFFER1] = p.mFields[F_OFFER2] = -1;
    p.mFields[F_LIVES] = 6;
    p.mFields[F_SKILL] = 2;
    return p;
}

Profile Free(int theSlot)
{
    Profile p = Used("Player" + std::to_string(theSlot + 1));
    p.mFields[F_IN_USE] = 0;
    return p;
}

Bytes ProfileFile(const std::vector<Profile>& theProfiles)
{
    Bytes bytes(kProfileFileSize, '\0');
    for (size_t i = 0; i < theProfiles.size(); ++i)
    {
        const Profile& p = theProfiles[i];
        std::memcpy(&bytes[i * kRecordSize], p.mName.data(), std::min<size_t>(p.mName.size(), 32));
        for (int f = 0; f < F_FIELDS; ++f)
            PutInt(bytes, i * kRecordSize + 32 + 4 * f, p.mFields[f]);
    }
    return bytes;
}

std::vector<Profile> ReadProfileFile(const Bytes& theBytes)
{
    std::vector<Profile> profiles;
    for (size_t at = 0; at + kRecordSize <= theBytes.size(); at += kRecordSize)
    {
        Profile p;
        p.mName = std::string(theBytes.c_str() + at, strnlen(theBytes.c_str() + at, 32));
        for (int f = 0; f < F_FIELDS; ++f)
            p.mFields[f] = GetInt(theBytes, at + 32 + 4 * f);
        profiles.push_back(p);
    }
    return profiles;
}

// Every field at the extremes play can give it: the highest level, numbers
// at the top of their type, each building at its highest level, a name that
// fills its whole field (the game keeps 31 characters of it).
Profile Extreme()
{
    Profile p = Used("Abcdefghijklmnopqrstuvwxyz012345");
    p.mFields[F_CURRENT] = 1;
    p.mFields[F_IN_VILLAGE] = 1;
    p.mFields[F_OFFER0] = 26;
    p.mFields[F_OFFER1] = 0;
    p.mFields[F_LEVEL] = 476;
    p.mFields[F_LIVES] = INT_MAX;
    p.mFields[F_SKILL] = 8;
    p.mFields[F_BANANAS] = INT_MAX;
    p.mFields[F_SCORE] = INT_MAX;
    p.mFields[F_TUTORIAL_DONE] = p.mFields[F_COMPLETED] = 1;
    for (int i = 0; i < 5; ++i)
        p.mFields[F_PRIZE0 + i] = 1;
    const int highest[10] = {2, 3, 3, 3, 2, 3, 3, 3, 3, 3};
    for (int i = 0; i < 10; ++i)
        p.mFields[F_BUILDING0 + i] = highest[i];
    return p;
}

// One field just outside its range.
Profile Beyond(const std::string& theName, int theField, int32_t theValue)
{
    Profile p = Used(theName);
    p.mFields[theField] = theValue;
    return p;
}

std::vector<Profile> GoodProfiles()
{
    Profile kiki = Used("Kiki");
    kiki.mFields[F_CURRENT] = 1;
    kiki.mFields[F_LEVEL] = 30;
    kiki.mFields[F_SCORE] = 123456;
    kiki.mFields[F_BANANAS] = 40;
    std::vector<Profile> profiles = {kiki, Used("Mango")};
    for (int i = 2; i < 8; ++i)
        profiles.push_back(Free(i));
    return profiles;
}

std::vector<Profile> ExtremeProfiles()
{
    return {Extreme(),
            Used("Kiki"),
            Beyond("Level", F_LEVEL, 477),
            Beyond("Skill", F_SKILL, 9),
            Beyond("Offer", F_OFFER2, 27),
            Beyond("Flag", F_TUTORIAL_DONE, 2),
            Beyond("Lives", F_LIVES, -1),
            Beyond("Score", F_SCORE, INT_MIN)};
}

// highscores.dat: eight 24-byte rows, a 32-bit little-endian score and a
// 20-byte name.
const int kRowSize = 24;

struct Row
{
    int32_t mScore;
    std::string mName;
    bool operator==(const Row& o) const { return mScore == o.mScore && mName == o.mName; }
};

Bytes ScoreFile(const std::vector<Row>& theRows)
{
    Bytes bytes(theRows.size() * kRowSize, '\0');
    for (size_t i = 0; i < theRows.size(); ++i)
    {
        PutInt(bytes, i * kRowSize, theRows[i].mScore);
        std::memcpy(&bytes[i * kRowSize + 4], theRows[i].mName.data(), std::min<size_t>(theRows[i].mName.size(), 20));
    }
    return bytes;
}

std::vector<Row> ReadScoreFile(const Bytes& theBytes)
{
    std::vector<Row> rows;
    for (size_t at = 0; at + kRowSize <= theBytes.size(); at += kRowSize)
        rows.push_back({GetInt(theBytes, at), std::string(theBytes.c_str() + at + 4, strnlen(theBytes.c_str() + at + 4, 19))});
    return rows;
}

std::vector<Row> GoodRows()
{
    std::vector<Row> rows;
    for (int i = 0; i < 8; ++i)
        rows.push_back({900000 - 100000 * i, "Row" + std::to_string(i)});
    return rows;
}

// Scores at the top and bottom of their type and names filling the field.
std::vector<Row> ExtremeRows()
{
    return {{INT_MAX, "Abcdefghijklmnopqrst"}, {INT_MAX, ""},  {1, "\x7f\x80\xff\x01"},  {0, "Zero"},
            {-1, "Minus"},                     {INT_MIN, "Min"}, {INT_MIN, "ABCDEFGHIJKLMNOPQRST"}, {5, "Unsorted"}};
}

Bytes RandomBytes(size_t theSize, unsigned theSeed)
{
    std::mt19937 generator(theSeed);
    Bytes bytes(theSize, '\0');
    for (char& c : bytes)
        c = (char)(generator() & 0xFF);
    return bytes;
}

// What takes the file's place.
enum Kind
{
    KIND_FILE,
    KIND_FOLDER,
    KIND_LINK_TO_ITSELF,
    KIND_PIPE,
};

struct HostileCase
{
    const char* mName;
    const char* mFile;
    Kind mKind;
    Bytes mBytes;
    // Profiles: the names of the slots kept in use; high scores: the rows
    // kept (empty for the default table).
    std::vector<std::string> mKeptProfiles;
    std::vector<Row> mKeptRows;
};

std::vector<Row> FirstRows(const std::vector<Row>& theRows, size_t theCount)
{
    std::vector<Row> rows(theRows.begin(), theRows.begin() + theCount);
    rows.resize(8, Row{0, ""});
    return rows;
}

std::vector<Row> Cut(std::vector<Row> theRows)
{
    for (Row& row : theRows)
        row.mName = row.mName.substr(0, 19);
    return theRows;
}

std::vector<HostileCase> Cases()
{
    Bytes good = ProfileFile(GoodProfiles());
    Bytes scores = ScoreFile(GoodRows());
    return {
        {"SoundProfiles", "profiles.dat", KIND_FILE, good, {"Kiki", "Mango"}, {}},
        {"ProfilesAtTheirExtremes", "profiles.dat", KIND_FILE, ProfileFile(ExtremeProfiles()),
         {"Abcdefghijklmnopqrstuvwxyz01234", "Kiki"}, {}},
        {"TruncatedProfiles", "profiles.dat", KIND_FILE, good.substr(0, good.size() - 1), {}, {}},
        {"ProfilesCutInsideARecord", "profiles.dat", KIND_FILE, good.substr(0, 200), {}, {}},
        {"ExtendedProfiles", "profiles.dat", KIND_FILE, good + "x", {}, {}},
        {"EmptyProfiles", "profiles.dat", KIND_FILE, "", {}, {}},
        {"RandomProfiles", "profiles.dat", KIND_FILE, RandomBytes(kProfileFileSize, 1), {}, {}},
        {"ProfilesFolder", "profiles.dat", KIND_FOLDER, "", {}, {}},
        {"ProfilesLinkedToItself", "profiles.dat", KIND_LINK_TO_ITSELF, "", {}, {}},
        {"ProfilesPipe", "profiles.dat", KIND_PIPE, "", {}, {}},
        {"SoundScores", "highscores.dat", KIND_FILE, scores, {"Kiki", "Mango"}, GoodRows()},
        {"ScoresAtTheirExtremes", "highscores.dat", KIND_FILE, ScoreFile(ExtremeRows()), {"Kiki", "Mango"}, Cut(ExtremeRows())},
        {"ScoresCutInsideARow", "highscores.dat", KIND_FILE, scores.substr(0, 100), {"Kiki", "Mango"}, FirstRows(GoodRows(), 4)},
        {"ScoresWithoutAWholeRow", "highscores.dat", KIND_FILE, scores.substr(0, 23), {"Kiki", "Mango"}, {}},
        {"ExtendedScores", "highscores.dat", KIND_FILE, scores + RandomBytes(1000, 2), {"Kiki", "Mango"}, GoodRows()},
        {"EmptyScores", "highscores.dat", KIND_FILE, "", {"Kiki", "Mango"}, {}},
        {"RandomScores", "highscores.dat", KIND_FILE, RandomBytes(192, 3), {"Kiki", "Mango"}, Cut(ReadScoreFile(RandomBytes(192, 3)))},
        {"ScoresFolder", "highscores.dat", KIND_FOLDER, "", {"Kiki", "Mango"}, {}},
        {"ScoresLinkedToItself", "highscores.dat", KIND_LINK_TO_ITSELF, "", {"Kiki", "Mango"}, {}},
        {"ScoresPipe", "highscores.dat", KIND_PIPE, "", {"Kiki", "Mango"}, {}},
    };
}

class HostileUserData : public GameAppFixture, public testing::WithParamInterface<HostileCase>
{
protected:
    // Where the game keeps the file (made below the working folder here).
    std::string UserData(const char* theFile) const
    {
        std::string path = GetUserDataPath(theFile);
        std::replace(path.begin(), path.end(), '\\', '/');
        return path[0] == '/' ? path : Path("work/" + path);
    }
    void Place(const HostileCase& theCase)
    {
        // The score cases start with two sound profiles, so the menu opens
        // without the new-player window.
        if (theCase.mFile != std::string("profiles.dat"))
            std::ofstream(UserData("profiles.dat"), std::ios::binary) << ProfileFile(GoodProfiles());
        std::string path = UserData(theCase.mFile);
        switch (theCase.mKind)
        {
        case KIND_FILE: std::ofstream(path, std::ios::binary) << theCase.mBytes; break;
        case KIND_FOLDER: ASSERT_EQ(mkdir(path.c_str(), 0700), 0); break;
        case KIND_LINK_TO_ITSELF: ASSERT_EQ(symlink(path.c_str(), path.c_str()), 0); break;
        case KIND_PIPE: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
        }
    }
    // Booted and run until the menu takes clicks.
    void Start()
    {
        gPauseWindow = nullptr;
        gPauseInForce = false;
        gPausingEnabled = false;
        gShowHighScores = false;
        gNewHighScoreRow = -1;
        std::memset(gHighScores, 0, sizeof gHighScores);
        MakeApp();
        Boot();
        ASSERT_NE(mApp->mGameWidget, nullptr);
        GameWidget* widget = mApp->mGameWidget;
        int frames = 0;
        while (!(widget->mState == STATE_MENU && Transition::GetState() == TRANSITION_IDLE) && frames < 3000)
            Frame(), ++frames;
        ASSERT_LT(frames, 3000) << "the menu was never reached";
        for (int i = 0; i < 200; ++i)
            Frame();
        ASSERT_NE(widget->mMainMenu, nullptr);
    }
    void TearDown() override
    {
        gCurrentPlayer = nullptr;
        GameAppFixture::TearDown();
    }
};
} // namespace

TEST_P(HostileUserData, TheGameStartsKeepsTheGoodRecordsAndWritesSoundFiles)
{
    const HostileCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Place(c));
    HighScore::SetDefaultTable();
    std::vector<Row> defaults;
    for (const HighScoreEntry& entry : gHighScores)
        defaults.push_back({entry.mScore, entry.mName});
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(mApp->mErrors.empty()) << mApp->mErrors.front();

    // What the game holds now.
    std::vector<std::string> kept;
    for (Player* p : gPlayers)
        if (p && p->mInUse)
            kept.push_back(p->mName);
    EXPECT_EQ(kept, c.mKeptProfiles);
    std::vector<Row> table;
    for (const HighScoreEntry& entry : gHighScores)
        table.push_back({entry.mScore, std::string(entry.mName, strnlen(entry.mName, kHighScoreNameSize))});
    EXPECT_TRUE(table == (c.mKeptRows.empty() ? defaults : c.mKeptRows));

    // The high scores shown, whatever their names hold.
    MainMenu* menu = mApp->mGameWidget->mMainMenu;
    if (menu->mNewUser == nullptr)
    {
        ASSERT_TRUE(menu->OnClick(menu->mButtons[2]));
        EXPECT_NE(menu->mHighScore, nullptr);
        for (int i = 0; i < 100; ++i)
            Frame();
    }

    // A new profile and a score entered: both files written back.
    ASSERT_GE(CreateProfile(-1, "Soak"), 0);
    gCurrentPlayer->mScore = 2000000;
    SubmitHighScore();
    std::vector<std::string> inUse = kept;
    inUse.push_back("Soak");
    for (const char* file : {"profiles.dat", "highscores.dat"})
    {
        struct stat info = {};
        std::string path = UserData(file);
        if (file == std::string(c.mFile) && c.mKind == KIND_FOLDER)
        {
            // A folder is never replaced: the game runs without the file.
            EXPECT_EQ(lstat(path.c_str(), &info), 0);
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            continue;
        }
        ASSERT_EQ(lstat(path.c_str(), &info), 0) << file;
        ASSERT_TRUE(S_ISREG(info.st_mode)) << file << " is a plain file again";
        std::ifstream in(path, std::ios::binary);
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (file == std::string("profiles.dat"))
        {
            ASSERT_EQ(bytes.size(), (size_t)kProfileFileSize);
            std::vector<std::string> names;
            for (const Profile& p : ReadProfileFile(bytes))
            {
                EXPECT_TRUE(p.mFields[F_IN_USE] == 0 || p.mFields[F_IN_USE] == 1) << p.mName;
                if (p.mFields[F_IN_USE])
                    names.push_back(p.mName);
            }
            EXPECT_EQ(names, inUse) << "the profiles in use come first, in their slots' order";
        }
        else
        {
            ASSERT_EQ(bytes.size(), (size_t)(8 * kRowSize));
            std::vector<Row> rows = ReadScoreFile(bytes);
            std::vector<Row> expected = c.mKeptRows.empty() ? defaults : c.mKeptRows;
            size_t row = 0;
            while (row < expected.size() && expected[row].mScore >= 2000000)
                ++row;
            expected.insert(expected.begin() + row, Row{2000000, "Soak"});
            expected.resize(8);
            EXPECT_TRUE(rows == expected) << "the table with the new score in its place";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileUserData, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<HostileCase>& theInfo) { return theInfo.param.mName; });
