#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "LevelTestScene.h"
#include "ProfileFileWriter.h"
#include "game/level/Player.h"
#include "game/level/ProfileRecord.h"

namespace
{
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Two used profiles (the second current) and six free slots as the game
// leaves them: reset, name kept, current 0.
void CanonicalRecords(ProfileFields (&r)[8])
{
    for (int i = 0; i < 8; ++i)
        r[i].mName = "Player" + std::to_string(i + 1);
    r[0].mName = "Kiki";
    r[0].mInUse = 1;
    r[0].mLevel = 9;
    r[0].mLives = 3;
    r[0].mSkill = 3;
    r[0].mRavuvos = 250;
    r[0].mScore = 45678;
    r[0].mTutorialDone = 1;
    r[0].mHasCompletedLevel = 1;
    r[0].mPrizeDisabled[0] = 1;
    r[0].mPrizeDisabled[4] = 1;
    int buildings[10] = {2, 3, 1, 2, 2, 1, 3, 3, 2, 1};
    for (int k = 0; k < 10; ++k)
        r[0].mBuildings[k] = buildings[k];
    r[1].mName = "Bo";
    r[1].mInUse = 1;
    r[1].mCurrent = 1;
    r[1].mInMetaGame = 1;
    r[1].mOffers[0] = 0;
    r[1].mOffers[1] = 26;
    r[1].mLevel = 476;
    r[1].mLives = 0;
    r[1].mSkill = 8;
    r[5].mTutorialDone = 1;
    r[6].mHasCompletedLevel = 1;
    r[7].mPrizeDisabled[2] = 1;
}

class Profiles : public LevelTestScene
{
protected:
    std::filesystem::path mDir;
    std::filesystem::path mFile;
    std::filesystem::path mOldDir;

    void SetUp() override
    {
        LevelTestScene::SetUp();
        mDir = std::filesystem::temp_directory_path() /
               ("quobble-profiles-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mDir);
        std::filesystem::create_directories(mDir / "userdata");
        mOldDir = std::filesystem::current_path();
        // The user-data folder is relative to the working folder here.
        std::filesystem::current_path(mDir);
        mFile = mDir / "userdata" / "profiles.dat";
        CreateProfiles();
    }

    void TearDown() override
    {
        for (Player*& p : gPlayers)
        {
            delete p;
            p = nullptr;
        }
        gCurrentPlayer = nullptr;
        gCurrentPlayerIndex = -1;
        std::filesystem::current_path(mOldDir);
        std::filesystem::remove_all(mDir);
        LevelTestScene::TearDown();
    }

    int Read() { return ReadProfiles(); }
    bool Write() { return WriteProfiles(); }
};
}

TEST_F(Profiles, FileWrittenByTheLayoutReadsAndWritesBackByteForByte)
{
    ProfileFields records[8];
    CanonicalRecords(records);
    std::string fixture = ProfileFileBytes(records);
    ASSERT_EQ(fixture.size(), 1152u);
    WriteAll(mFile, fixture);

    EXPECT_EQ(Read(), 1); // the current profile resumes in the village
    EXPECT_EQ(gCurrentPlayerIndex, 1);
    EXPECT_STREQ(gCurrentPlayer->mName, "Bo");
    EXPECT_EQ(gPlayers[0]->mScore, 45678);
    EXPECT_EQ(gPlayers[0]->mBattleMonkeys, 4);   // house at level 3
    EXPECT_FLOAT_EQ(gPlayers[0]->mRopeSpeed, 0.3f); // shot speed at level 2
    EXPECT_EQ(gPlayers[0]->mRavuvosPerBunch, 5);
    EXPECT_EQ(gPlayers[0]->mSection, 1);
    EXPECT_EQ(gPlayers[0]->mPrevSection, 0);
    EXPECT_EQ(gPlayers[0]->mBonusDisabled[2], 1);
    EXPECT_EQ(gPlayers[0]->mBonusDisabled[18], 1);
    EXPECT_EQ(gPlayers[0]->mBonusDisabled[3], 0);

    std::filesystem::remove(mFile);
    ASSERT_TRUE(Write());
    EXPECT_EQ(ReadAll(mFile), fixture);
    EXPECT_FALSE(std::filesystem::exists(mDir / "userdata" / "profiles.dat.tmp"));
}

TEST_F(Profiles, FilesOfAnyOtherSizeAreIgnoredWhole)
{
    ProfileFields records[8];
    CanonicalRecords(records);
    std::string fixture = ProfileFileBytes(records);
    for (const std::string& bytes : {fixture.substr(0, 1151), fixture + '\0', std::string()})
    {
        WriteAll(mFile, bytes);
        EXPECT_EQ(Read(), -1) << bytes.size();
        EXPECT_EQ(gCurrentPlayer, gPlayers[0]);
        EXPECT_EQ(gPlayers[0]->mInUse, 0);
        EXPECT_STREQ(gPlayers[1]->mName, "Player2");
    }
    std::filesystem::remove(mFile);
    EXPECT_EQ(Read(), -1);
}

TEST_F(Profiles, CurrentFlagOnAFreeRecordSelectsTheFirstUsedOne)
{
    ProfileFields records[8];
    CanonicalRecords(records);
    records[1].mCurrent = 0;
    records[4].mCurrent = 1; // free
    WriteAll(mFile, ProfileFileBytes(records));
    EXPECT_EQ(Read(), 0);
    EXPECT_EQ(gCurrentPlayerIndex, 0);

    ProfileFields none[8];
    WriteAll(mFile, ProfileFileBytes(none));
    EXPECT_EQ(Read(), -1);
    EXPECT_EQ(gCurrentPlayer, nullptr);
    EXPECT_EQ(gCurrentPlayerIndex, -1);
}

TEST_F(Profiles, DamagedRecordsAreResetAndTheOthersLoad)
{
    struct Case
    {
        const char* mWhat;
        std::function<void(ProfileFields&)> mBreak;
    };
    const Case cases[] = {
        {"level 2^31 - 1", [](ProfileFields& f) { f.mLevel = 0x7FFFFFFF; }},
        {"level -2^31", [](ProfileFields& f) { f.mLevel = (int32_t)0x80000000; }},
        {"lives -3", [](ProfileFields& f) { f.mLives = -3; }},
        {"skill 1000", [](ProfileFields& f) { f.mSkill = 1000; }},
        {"in use 5", [](ProfileFields& f) { f.mInUse = 5; }},
        {"current 9", [](ProfileFields& f) { f.mCurrent = 9; }},
        {"village -1", [](ProfileFields& f) { f.mInMetaGame = -1; }},
        {"offer 1000", [](ProfileFields& f) { f.mOffers[1] = 1000; }},
        {"tutorial 3", [](ProfileFields& f) { f.mTutorialDone = 3; }},
        {"prize flag -1", [](ProfileFields& f) { f.mPrizeDisabled[0] = -1; }},
        {"house level 1000", [](ProfileFields& f) { f.mBuildings[BUILDING_HOUSE] = 1000; }},
        {"idol level 77", [](ProfileFields& f) { f.mBuildings[BUILDING_IDOL] = 77; }},
        {"greenhouse -1", [](ProfileFields& f) { f.mBuildings[BUILDING_GREENHOUSE] = -1; }},
        {"leisure 3", [](ProfileFields& f) { f.mBuildings[BUILDING_LEISURE] = 3; }},
        {"bananas negative", [](ProfileFields& f) { f.mRavuvos = -100; }},
    };
    for (const Case& c : cases)
    {
        ProfileFields records[8];
        CanonicalRecords(records);
        records[0].mName = std::string(32, 'X'); // unterminated name
        c.mBreak(records[0]);
        WriteAll(mFile, ProfileFileBytes(records));
        EXPECT_EQ(Read(), 1) << c.mWhat;
        EXPECT_EQ(gPlayers[0]->mInUse, 0) << c.mWhat;
        EXPECT_STREQ(gPlayers[0]->mName, "Player1") << c.mWhat;
        EXPECT_EQ(gPlayers[0]->mLevel, 0) << c.mWhat;
        EXPECT_EQ(gPlayers[0]->mBattleMonkeys, 0) << c.mWhat;
        EXPECT_STREQ(gPlayers[1]->mName, "Bo") << c.mWhat;
        EXPECT_EQ(gPlayers[1]->mLevel, 476) << c.mWhat;
        EXPECT_EQ(gCurrentPlayer, gPlayers[1]) << c.mWhat;
    }
}

TEST_F(Profiles, LongNameInAGoodRecordIsCutToThirtyOneCharacters)
{
    ProfileFields records[8];
    CanonicalRecords(records);
    records[0].mName = std::string(32, 'N');
    WriteAll(mFile, ProfileFileBytes(records));
    Read();
    EXPECT_EQ(std::string(gPlayers[0]->mName), std::string(31, 'N'));
    EXPECT_EQ(gPlayers[0]->mInUse, 1);
}

TEST_F(Profiles, SavingResetsTheFreeSlotsInMemory)
{
    ASSERT_EQ(CreateProfile(-1, "Kiki"), 0);
    gPlayers[3]->mRavuvos = 999;
    gPlayers[3]->mLevel = 12;
    gPlayers[3]->mTutorialDone = 1;
    ASSERT_TRUE(Write());
    EXPECT_EQ(gPlayers[3]->mRavuvos, 0);
    EXPECT_EQ(gPlayers[3]->mLevel, 0);
    EXPECT_EQ(gPlayers[3]->mTutorialDone, 1); // a reset leaves it
    EXPECT_EQ(ReadAll(mFile).size(), 1152u);
}

TEST_F(Profiles, SavesPastWhatStandsAtTheOldTemporaryName)
{
    ASSERT_EQ(CreateProfile(-1, "Kiki"), 0);
    ASSERT_TRUE(Write());
    std::string before = ReadAll(mFile);
    std::filesystem::create_directory(mDir / "userdata" / "profiles.dat.tmp");
    gCurrentPlayer->mScore = 777;
    EXPECT_TRUE(Write());
    std::string after = ReadAll(mFile);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
}

TEST_F(Profiles, AFailedSaveTellsThePlayerOnceWhatAndWhere)
{
    ASSERT_EQ(CreateProfile(-1, "Kiki"), 0);
    // A folder at the file's own name: the file cannot be replaced.
    std::filesystem::remove(mFile);
    std::filesystem::create_directories(mFile / "in-the-way");
    auto failedSave = [&] {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Write());
        return testing::internal::GetCapturedStderr();
    };
    std::string told = failedSave();
    EXPECT_NE(told.find("[message box] Could Not Save: The player profiles could not be saved to\n" +
                        std::filesystem::canonical(mDir).string() + "/userdata/profiles.dat\n"),
              std::string::npos)
        << told;
    EXPECT_EQ(failedSave().find("[message box]"), std::string::npos);

    // Once a save works again, the next failure is told again.
    std::filesystem::remove_all(mFile);
    EXPECT_TRUE(Write());
    std::filesystem::remove(mFile);
    std::filesystem::create_directories(mFile / "in-the-way");
    EXPECT_NE(failedSave().find("[message box] Could Not Save"), std::string::npos);
}

TEST_F(Profiles, WriteKilledMidwayLeavesTheOldFileOrTheNewOne)
{
    ASSERT_EQ(CreateProfile(-1, "Kiki"), 0);
    ASSERT_TRUE(Write());
    std::string oldBytes = ReadAll(mFile);
    gCurrentPlayer->mScore = 31337;
    ASSERT_TRUE(Write());
    std::string newBytes = ReadAll(mFile);
    ASSERT_NE(oldBytes, newBytes);
    for (int round = 0; round < 20; ++round)
    {
        WriteAll(mFile, oldBytes);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            for (;;)
                WriteProfiles();
        }
        usleep(200 + 150 * round);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::string after = ReadAll(mFile);
        EXPECT_TRUE(after == oldBytes || after == newBytes) << "round " << round << " size " << after.size();
    }
}

TEST_F(Profiles, CreatingProfilesChecksTheName)
{
    struct Case
    {
        std::string mName;
        int mIndex;
        int mResult;
    };
    const Case cases[] = {
        {"", -1, -1},
        {" Kiki", -1, -1},
        {"\tKiki", -1, -1},
        {"\xC4pfel", -1, -1},
        {"player3", -1, -3}, // slot 2 is free but still carries "Player3"
        {"Kiki", -1, 0},
        {"KIKI", 4, -3},
        {std::string(40, 'a'), 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreateProfile(c.mIndex, c.mName.c_str()), c.mResult) << c.mName;
    EXPECT_EQ(std::string(gPlayers[5]->mName), std::string(31, 'a'));
    EXPECT_EQ(CreateProfile(-1, nullptr), -1);
    for (int i = 1; i < 8; ++i)
        gPlayers[i]->mInUse = 1;
    EXPECT_EQ(CreateProfile(-1, "Zed"), -2);
}

TEST_F(Profiles, DeletingCompactsTheTable)
{
    ASSERT_EQ(CreateProfile(-1, "A"), 0);
    ASSERT_EQ(CreateProfile(-1, "B"), 1);
    ASSERT_EQ(CreateProfile(-1, "C"), 2);
    EXPECT_FALSE(DeleteProfile(8));
    EXPECT_TRUE(DeleteProfile(0)); // another profile: the current one moves to its new slot
    EXPECT_STREQ(gPlayers[0]->mName, "B");
    EXPECT_EQ(gCurrentPlayerIndex, 1);
    EXPECT_STREQ(CurrentProfileName(), "C");

    Player* deleted = gCurrentPlayer;
    EXPECT_TRUE(DeleteProfile(1)); // the current one
    EXPECT_EQ(gCurrentPlayerIndex, -1);
    EXPECT_EQ(gCurrentPlayer, deleted);
    EXPECT_EQ(CurrentProfileName(), nullptr);
    EXPECT_EQ(CurrentProfileIndex(), 0); // the first used, stored, not selected
    EXPECT_EQ(gCurrentPlayerIndex, 0);
    EXPECT_EQ(gCurrentPlayer, deleted);
    EXPECT_EQ(ProfileName(1), nullptr);
}

TEST_F(Profiles, SectionOfLevel)
{
    struct Case
    {
        int mLevel;
        int mSection;
        int mPoint;
        float mProgress;
        int mFirst;
        int mLength;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 8},     {3, 0, 0, 0.75f, 0, 8},  {4, 0, 1, 0, 0, 8},
        {7, 0, 0, 0.75f, 0, 8}, {8, 1, 2, 0, 8, 12},     {14, 1, 1, 0, 8, 12},
        {19, 1, 0, 5 / 6.0f, 8, 12}, {20, 2, 2, 0, 20, 16}, {476, 14, 2, 0, 476, 64},
    };
    for (const Case& c : cases)
    {
        int first = -1, length = -1;
        float progress = -1;
        EXPECT_EQ(SectionOfLevel(gPlayers[0], c.mLevel, &first, &length, nullptr, nullptr, &progress), c.mSection)
            << c.mLevel;
        EXPECT_EQ(gPlayers[0]->mSectionPoint, c.mPoint) << c.mLevel;
        EXPECT_FLOAT_EQ(progress, c.mProgress) << c.mLevel;
        EXPECT_EQ(first, c.mFirst) << c.mLevel;
        EXPECT_EQ(length, c.mLength) << c.mLevel;
    }
    // A corrupt level is bounded, never walked to 2^31.
    EXPECT_EQ(SectionOfLevel(nullptr, 0x7FFFFFFF, nullptr, nullptr, nullptr, nullptr, nullptr), 14);
}

TEST_F(Profiles, CompletingALevel)
{
    ASSERT_EQ(CreateProfile(-1, "Kiki"), 0);
    Player* p = gCurrentPlayer;
    p->mLevel = 3;
    p->mArrowsShot = 2;
    p->mOverFill = 3;
    p->mBugsSpawned = 5;
    p->mBugsKilled = 5;
    p->mBunchesThisLevel = 4;
    p->mBonusDisabled[14] = 0;
    Player::CompleteLevel();
    EXPECT_EQ(p->mLevelBonus, 1500);
    EXPECT_EQ(p->mScore, 1500);
    EXPECT_EQ(p->mRavuvos, 8);
    EXPECT_EQ(p->mLevel, 4);
    EXPECT_FLOAT_EQ(p->mSectionProgress, 1.0f); // midpoint
    EXPECT_EQ(p->mBonusDisabled[14], 1);
    EXPECT_EQ(p->mSkill, 2);

    p->mLevel = 7;
    p->mArrowsShot = 4;
    p->mOverFill = 0;
    p->mBugsKilled = 4;
    Player::CompleteLevel();
    EXPECT_EQ(p->mLevelBonus, 0);
    EXPECT_EQ(p->mSection, 1);
    EXPECT_EQ(p->mSkill, 3);
    EXPECT_EQ(p->mPrevSection, 0);
}

TEST_F(Profiles, BuyingAndSpinning)
{
    ASSERT_EQ(CreateProfile(-1, "Kiki"), 0);
    Player* p = gCurrentPlayer;
    p->mRavuvos = 150;
    EXPECT_EQ(Player::BuyUpgrade(BUILDING_LEISURE, 0), 0);
    EXPECT_EQ(Player::BuyUpgrade(BUILDING_LEISURE, 200), 50);
    EXPECT_EQ(p->mRavuvos, 150);
    EXPECT_EQ(Player::BuyUpgrade(BUILDING_LEISURE, 20), 0);
    EXPECT_TRUE(Player::CasinoOpen());
    EXPECT_EQ(Player::BuyUpgrade(BUILDING_LEISURE, 20), 0);
    EXPECT_EQ(p->mBonusDisabled[15], 0);
    EXPECT_EQ(gNewBonusType, 15);
    EXPECT_EQ(Player::BuyUpgrade(BUILDING_LEISURE, 20), 0); // at its maximum: paid, nothing else
    EXPECT_EQ(Player::UpgradeLevel(BUILDING_LEISURE), 2);
    EXPECT_EQ(p->mRavuvos, 90);
    EXPECT_EQ(Player::PaySpin(), 10);
    p->mRavuvos = 100;
    EXPECT_EQ(Player::PaySpin(), 0);
    EXPECT_EQ(p->mRavuvos, 0);
    Player::GrantFreeSpin();
    EXPECT_EQ(Player::TakeFreeSpin(), 1);
    EXPECT_EQ(Player::TakeFreeSpin(), 0);
}

// The counters the game adds to stop at the largest number instead of
// wrapping to a negative one, which the next start would take for a damaged
// record and reset: the profile comes back with its name and the numbers.
TEST_F(Profiles, CountersAtTheirLargestStayThereAndTheProfileSurvives)
{
    ASSERT_EQ(CreateProfile(-1, "Kiki"), 0);
    Player* p = gCurrentPlayer;
    struct Case
    {
        const char* mWhat;
        int* mCounter;
        std::function<void()> mEarn;
    };
    const Case kCases[] = {
        {"bananas of a level", &p->mRavuvos, [] { Player::AddRavuvos(20); }},
        {"score", &p->mScore, [] { Player::AddScore(10); }},
        {"lives", &p->mLives, [] { Player::AddLives(3); }},
        {"bugs spawned", &p->mBugsSpawned, [] { Player::CountBugSpawned(); }},
        {"bugs killed", &p->mBugsKilled, [] { Player::CountBugKilled(); }},
    };
    for (const Case& c : kCases)
    {
        *c.mCounter = INT_MAX;
        c.mEarn();
        EXPECT_EQ(*c.mCounter, INT_MAX) << c.mWhat;
    }
    EXPECT_EQ(Player::SaturatedSum(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(Player::SaturatedSum(5, (long long)INT_MAX * 4), INT_MAX);

    // The bunches of a completed level and its bonus, at the top already.
    p->mRavuvos = INT_MAX;
    p->mScore = INT_MAX;
    p->mBunchesThisLevel = 4;
    p->mArrowsShot = 1;
    Player::CompleteLevel(); // writes the profiles
    EXPECT_EQ(p->mRavuvos, INT_MAX);
    EXPECT_EQ(p->mScore, INT_MAX);

    // The next start.
    for (Player*& each : gPlayers)
    {
        delete each;
        each = nullptr;
    }
    gCurrentPlayer = nullptr;
    gCurrentPlayerIndex = -1;
    CreateProfiles();
    Read();
    ASSERT_NE(gCurrentPlayer, nullptr);
    EXPECT_STREQ(gCurrentPlayer->mName, "Kiki");
    EXPECT_EQ(gCurrentPlayer->mInUse, 1);
    EXPECT_EQ(gCurrentPlayer->mRavuvos, INT_MAX);
    EXPECT_EQ(gCurrentPlayer->mScore, INT_MAX);
    EXPECT_EQ(gCurrentPlayer->mLives, INT_MAX);
}
