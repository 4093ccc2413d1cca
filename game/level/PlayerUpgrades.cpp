// The profile's progress from level to level, the village buildings' effects
// on play, buying, the casino spins and the saved record of a profile.
#include <cstring>

#include "game/level/Player.h"
#include "game/level/ProfileRecord.h"
#include "game/level/ScoreBoard.h"

namespace
{
struct BuildingTypes
{
    // Types enabled by levels 1, 2 and 3 (cumulative, 0 ends a list).
    int mByLevel[4][3];
};

// The power-up types each building governs, all disabled before the level's
// types are enabled again.
const BuildingTypes kGoverned[BUILDING_COUNT] = {
    {{{15}, {}, {15}, {}}},            // leisure: type 15 at level 2 only
    {{{16}, {16}, {16}, {16}}},        // house
    {{{1, 7, 8}, {7}, {7, 1}, {7, 1, 8}}},
    {{{}, {}, {}, {}}},                // shot speed
    {{{5, 6}, {5}, {5, 6}, {}}},       // spearcraft
    {{{12, 17}, {12}, {12, 17}, {}}},  // helper
    {{{}, {}, {}, {}}},                // flight school
    {{{}, {}, {}, {}}},                // greenhouse
    {{{9, 11, 10}, {9}, {9, 11}, {9, 11, 10}}},
    {{{}, {}, {}, {}}},                // idol
};

const float kRopeSpeeds[4] = {0.4f, 0.35f, 0.3f, 0.25f};
const int kBattleMonkeys[4] = {0, 1, 2, 4};

Player* Current()
{
    return gCurrentPlayer;
}
}

void Player::EnableBonus(int type, Player* p)
{
    if (p == nullptr || type < 0 || type >= kBonusTypeCount)
        return;
    p->mBonusDisabled[type] = 0;
    if (type != 0)
        gNewBonusType = type;
}

void Player::DisableBonus(int type, Player* p)
{
    if (p == nullptr || type < 0 || type >= kBonusTypeCount)
        return;
    p->mBonusDisabled[type] = 1;
}

void Player::ApplyUpgradeEffects(int kind, Player* p)
{
    if (p == nullptr || kind < 0 || kind >= BUILDING_COUNT)
        return;
    int level = p->mUpgrades[kind].level;
    if (level < 0)
        level = 0;
    if (level > 3)
        level = 3;
    // Row 0 of the table lists every governed type; rows 1..3 those enabled.
    for (int type : kGoverned[kind].mByLevel[0])
    {
        if (type != 0)
            DisableBonus(type, p);
    }
    if (level > 0)
    {
        for (int type : kGoverned[kind].mByLevel[level])
        {
            if (type != 0)
                EnableBonus(type, p);
        }
    }
    switch (kind)
    {
    case BUILDING_LEISURE:
        p->mCasinoOpen = level == 1 || level == 2;
        break;
    case BUILDING_HOUSE:
        p->mBattleMonkeys = kBattleMonkeys[level];
        break;
    case BUILDING_SHOTSPEED:
        p->mRopeSpeed = kRopeSpeeds[level];
        break;
    case BUILDING_GREENHOUSE:
        p->mRavuvosPerBunch = 2 + level;
        break;
    case BUILDING_IDOL:
        p->mMonkeyGodStrikes = level;
        break;
    default:
        break;
    }
}

int Player::BuyUpgrade(int kind, int price)
{
    Player* p = Current();
    if (price == 0 || p == nullptr || kind < 0 || kind >= BUILDING_COUNT)
        return 0;
    if (p->mRavuvos < price)
        return price - p->mRavuvos;
    p->mRavuvos -= price;
    if (p->mUpgrades[kind].level < p->mUpgrades[kind].max)
        ++p->mUpgrades[kind].level;
    ApplyUpgradeEffects(kind, p);
    WriteProfiles();
    return 0;
}

int Player::UpgradeLevel(int kind)
{
    Player* p = Current();
    if (p == nullptr || kind < 0 || kind >= BUILDING_COUNT)
        return 0;
    return p->mUpgrades[kind].level;
}

bool Player::CasinoOpen()
{
    return Current() != nullptr && Current()->mCasinoOpen != 0;
}

void Player::GrantFreeSpin()
{
    if (Current() != nullptr)
        Current()->mFreeSpin = 1;
}

int Player::TakeFreeSpin()
{
    Player* p = Current();
    if (p == nullptr)
        return 0;
    int owed = p->mFreeSpin;
    p->mFreeSpin = 0;
    return owed;
}

int Player::PaySpin()
{
    Player* p = Current();
    if (p == nullptr)
        return 100;
    if (p->mRavuvos >= 100)
    {
        p->mRavuvos -= 100;
        return 0;
    }
    return 100 - p->mRavuvos;
}

void Player::SaveLevelStart()
{
    Player* p = Current();
    if (p == nullptr)
        return;
    p->mSavedRavuvos = p->mRavuvos;
    p->mSavedScore = p->mScore;
    p->mInLevel = true;
    p->mArrowKind = ARROW_PLAIN;
    p->mShotSpeedFactor = 1.0f;
}

void Player::RestoreLevelStart()
{
    Player* p = Current();
    if (p == nullptr)
        return;
    p->mRavuvos = p->mSavedRavuvos;
    p->mScore = p->mSavedScore;
    p->mShotSpeedFactor = 1.0f;
}

void Player::CompleteLevel()
{
    Player* p = Current();
    if (p == nullptr)
        return;
    ++p->mLevel;
    p->mLivesLostThisLevel = 0;
    p->mShotPhase = SHOT_NONE;
    p->mInLevel = false;
    p->mRavuvos = SaturatedSum(p->mRavuvos, (long long)p->mRavuvosPerBunch * p->mBunchesThisLevel);
    p->mPrevSection = p->mSection;
    p->mSection = SectionOfLevel(p, p->mLevel, nullptr, nullptr, nullptr, nullptr, &p->mSectionProgress);
    EnableBonus(0, p);
    if (p->mSectionPoint == 2 && p->mSkill < 8)
        ++p->mSkill;
    if (p->mSectionPoint == 1 || p->mSectionPoint == 2)
    {
        p->mSectionProgress = 1.0f;
        for (int type : ProfileRecord::kPrizeTypes)
            DisableBonus(type, p);
    }
    p->mLevelBonus = (p->mArrowsShot < 4 ? (4 - p->mArrowsShot) * 100 : 0) + p->mOverFill * 100 +
                     (p->mBugsKilled >= p->mBugsSpawned ? 1000 : 0);
    p->mScore = SaturatedSum(p->mScore, p->mLevelBonus);
    if (p->mScoreBoard != nullptr)
        ScoreBoard::SetScore(p->mScore, p->mScoreBoard);
    p->mHolding = 0;
    WriteProfiles();
}

int Player::TakeSectionPoint(bool clear)
{
    Player* p = Current();
    if (p == nullptr)
        return 0;
    int point = p->mSectionPoint;
    if (clear)
        p->mSectionPoint = 0;
    return point;
}

void Player::ToRecord(ProfileRecord& record, bool current) const
{
    record = ProfileRecord();
    std::memcpy(record.mName, mName, sizeof(record.mName));
    record.mName[sizeof(record.mName) - 1] = '\0';
    record.mCurrent = current ? 1 : 0;
    record.mInUse = mInUse;
    record.mInMetaGame = mInMetaGame;
    for (int i = 0; i < 3; ++i)
        record.mOffers[i] = mOffers[i];
    record.mLevel = mLevel;
    record.mLives = mLives;
    record.mSkill = mSkill;
    record.mRavuvos = mRavuvos;
    record.mScore = mScore;
    record.mTutorialDone = mTutorialDone;
    record.mHasCompletedLevel = mHasCompletedLevel;
    for (int i = 0; i < ProfileRecord::kPrizeCount; ++i)
        record.mPrizeDisabled[i] = mBonusDisabled[ProfileRecord::kPrizeTypes[i]];
    for (int kind = 0; kind < BUILDING_COUNT; ++kind)
        record.mBuildingLevels[kind] = mUpgrades[kind].level;
}

void Player::FromRecord(const ProfileRecord& record)
{
    std::memcpy(mName, record.mName, sizeof(mName));
    mName[sizeof(mName) - 1] = '\0';
    mInUse = record.mInUse;
    mInMetaGame = record.mInMetaGame;
    mLevel = record.mLevel;
    mLives = record.mLives;
    mSkill = record.mSkill;
    mRavuvos = record.mRavuvos;
    mScore = record.mScore;
    mHasCompletedLevel = record.mHasCompletedLevel;
    mTutorialDone = record.mTutorialDone;
    for (int i = 0; i < ProfileRecord::kPrizeCount; ++i)
        mBonusDisabled[ProfileRecord::kPrizeTypes[i]] = record.mPrizeDisabled[i];
    for (int i = 0; i < 3; ++i)
        mOffers[i] = record.mOffers[i];
    for (int kind = 0; kind < BUILDING_COUNT; ++kind)
    {
        mUpgrades[kind].level = record.mBuildingLevels[kind];
        ApplyUpgradeEffects(kind, this);
    }
    mSection = SectionOfLevel(this, mLevel, nullptr, nullptr, nullptr, nullptr, &mSectionProgress);
    mPrevSection = mSection > 0 ? mSection - 1 : 0;
    EnableBonus(0, this);
}
