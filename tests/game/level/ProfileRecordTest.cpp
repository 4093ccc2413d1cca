#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ProfileFileWriter.h"
#include "game/level/ProfileRecord.h"

namespace
{
ProfileFields SampleFields()
{
    ProfileFields f;
    f.mName = "Kiki";
    f.mCurrent = 1;
    f.mInUse = 1;
    f.mInMetaGame = 1;
    f.mOffers[0] = 3;
    f.mOffers[1] = 26;
    f.mOffers[2] = -1;
    f.mLevel = 21;
    f.mLives = 4;
    f.mSkill = 5;
    f.mRavuvos = 1234;
    f.mScore = 987654;
    f.mTutorialDone = 1;
    f.mHasCompletedLevel = 1;
    f.mPrizeDisabled[1] = 1;
    f.mPrizeDisabled[4] = 1;
    for (int i = 0; i < 10; ++i)
        f.mBuildings[i] = i % 3;
    return f;
}

ProfileRecord DecodeBytes(const std::string& bytes)
{
    return ProfileRecord::Decode((const uint8_t*)bytes.data());
}
}

TEST(ProfileRecord, DecodesEveryFieldAtItsOffsetAndEncodesTheSameBytes)
{
    std::string bytes = ProfileRecordBytes(SampleFields());
    ProfileRecord record = DecodeBytes(bytes);
    EXPECT_STREQ(record.mName, "Kiki");
    EXPECT_EQ(record.mCurrent, 1);
    EXPECT_EQ(record.mInMetaGame, 1);
    EXPECT_EQ(record.mOffers[1], 26);
    EXPECT_EQ(record.mOffers[2], -1);
    EXPECT_EQ(record.mLevel, 21);
    EXPECT_EQ(record.mLives, 4);
    EXPECT_EQ(record.mSkill, 5);
    EXPECT_EQ(record.mRavuvos, 1234);
    EXPECT_EQ(record.mScore, 987654);
    EXPECT_EQ(record.mHasCompletedLevel, 1);
    EXPECT_EQ(record.mPrizeDisabled[1], 1);
    EXPECT_EQ(record.mPrizeDisabled[0], 0);
    EXPECT_EQ(record.mBuildingLevels[8], 2);
    EXPECT_TRUE(record.IsValid());

    std::string encoded(ProfileRecord::kSize, '\x55');
    record.Encode((uint8_t*)&encoded[0]);
    EXPECT_EQ(encoded, bytes);
}

TEST(ProfileRecord, NameEndsWithinItsThirtyTwoBytes)
{
    ProfileFields f;
    f.mName = std::string(32, 'A'); // no terminator in the record
    ProfileRecord record = DecodeBytes(ProfileRecordBytes(f));
    EXPECT_EQ(std::string(record.mName), std::string(31, 'A'));

    std::string encoded(ProfileRecord::kSize, '\x55');
    record.Encode((uint8_t*)&encoded[0]);
    EXPECT_EQ(encoded.substr(0, 32), std::string(31, 'A') + '\0');
}

TEST(ProfileRecord, FieldsOutsideTheirRangesFailTheCheck)
{
    struct Case
    {
        const char* mWhat;
        std::function<void(ProfileFields&)> mBreak;
        bool mValid;
    };
    const Case cases[] = {
        {"level 2^31 - 1", [](ProfileFields& f) { f.mLevel = 0x7FFFFFFF; }, false},
        {"level -1", [](ProfileFields& f) { f.mLevel = -1; }, false},
        {"level past the last section", [](ProfileFields& f) { f.mLevel = 477; }, false},
        {"level at the last section's end", [](ProfileFields& f) { f.mLevel = 476; }, true},
        {"lives -1", [](ProfileFields& f) { f.mLives = -1; }, false},
        {"lives 0", [](ProfileFields& f) { f.mLives = 0; }, true},
        {"skill 1", [](ProfileFields& f) { f.mSkill = 1; }, false},
        {"skill 9", [](ProfileFields& f) { f.mSkill = 9; }, false},
        {"skill 8", [](ProfileFields& f) { f.mSkill = 8; }, true},
        {"in use 2", [](ProfileFields& f) { f.mInUse = 2; }, false},
        {"current -1", [](ProfileFields& f) { f.mCurrent = -1; }, false},
        {"village flag 7", [](ProfileFields& f) { f.mInMetaGame = 7; }, false},
        {"tutorial 2", [](ProfileFields& f) { f.mTutorialDone = 2; }, false},
        {"completed 2", [](ProfileFields& f) { f.mHasCompletedLevel = 2; }, false},
        {"prize flag 5", [](ProfileFields& f) { f.mPrizeDisabled[3] = 5; }, false},
        {"offer -2", [](ProfileFields& f) { f.mOffers[0] = -2; }, false},
        {"offer 27", [](ProfileFields& f) { f.mOffers[2] = 27; }, false},
        {"leisure at 3 (its maximum is 2)", [](ProfileFields& f) { f.mBuildings[0] = 3; }, false},
        {"spearcraft at 3", [](ProfileFields& f) { f.mBuildings[4] = 3; }, false},
        {"idol at 3", [](ProfileFields& f) { f.mBuildings[9] = 3; }, true},
        {"house at 4", [](ProfileFields& f) { f.mBuildings[1] = 4; }, false},
        {"building -1", [](ProfileFields& f) { f.mBuildings[7] = -1; }, false},
        {"bananas negative", [](ProfileFields& f) { f.mRavuvos = -5; }, false},
        {"score negative", [](ProfileFields& f) { f.mScore = -1; }, false},
    };
    for (const Case& c : cases)
    {
        ProfileFields f = SampleFields();
        c.mBreak(f);
        EXPECT_EQ(DecodeBytes(ProfileRecordBytes(f)).IsValid(), c.mValid) << c.mWhat;
    }
}
