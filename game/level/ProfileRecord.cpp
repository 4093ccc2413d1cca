#include "game/level/ProfileRecord.h"

#include <cstring>

const int ProfileRecord::kPrizeTypes[kPrizeCount] = {2, 3, 4, 14, 18};
const int ProfileRecord::kBuildingMax[kBuildingCount] = {2, 3, 3, 3, 2, 3, 3, 3, 3, 3};

namespace
{
void PutInt(uint8_t*& at, int32_t value)
{
    uint32_t bits = (uint32_t)value;
    for (int i = 0; i < 4; ++i)
        *at++ = (uint8_t)(bits >> (8 * i));
}

int32_t GetInt(const uint8_t*& at)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= (uint32_t)*at++ << (8 * i);
    return (int32_t)bits;
}

bool IsFlag(int32_t value)
{
    return value == 0 || value == 1;
}

bool InRange(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}
}

void ProfileRecord::Encode(uint8_t* out) const
{
    std::memset(out, 0, kSize);
    size_t length = strnlen(mName, kNameSize - 1);
    std::memcpy(out, mName, length);
    uint8_t* at = out + kNameSize;
    PutInt(at, mCurrent);
    PutInt(at, mInUse);
    PutInt(at, mInMetaGame);
    for (int32_t offer : mOffers)
        PutInt(at, offer);
    PutInt(at, mLevel);
    PutInt(at, mLives);
    PutInt(at, mSkill);
    PutInt(at, mRavuvos);
    PutInt(at, mScore);
    PutInt(at, mTutorialDone);
    PutInt(at, mHasCompletedLevel);
    for (int32_t flag : mPrizeDisabled)
        PutInt(at, flag);
    for (int32_t level : mBuildingLevels)
        PutInt(at, level);
}

ProfileRecord ProfileRecord::Decode(const uint8_t* in)
{
    ProfileRecord record;
    std::memcpy(record.mName, in, kNameSize);
    record.mName[kNameSize - 1] = '\0';
    const uint8_t* at = in + kNameSize;
    record.mCurrent = GetInt(at);
    record.mInUse = GetInt(at);
    record.mInMetaGame = GetInt(at);
    for (int32_t& offer : record.mOffers)
        offer = GetInt(at);
    record.mLevel = GetInt(at);
    record.mLives = GetInt(at);
    record.mSkill = GetInt(at);
    record.mRavuvos = GetInt(at);
    record.mScore = GetInt(at);
    record.mTutorialDone = GetInt(at);
    record.mHasCompletedLevel = GetInt(at);
    for (int32_t& flag : record.mPrizeDisabled)
        flag = GetInt(at);
    for (int32_t& level : record.mBuildingLevels)
        level = GetInt(at);
    return record;
}

bool ProfileRecord::IsValid() const
{
    if (!IsFlag(mCurrent) || !IsFlag(mInUse) || !IsFlag(mInMetaGame) || !IsFlag(mTutorialDone) ||
        !IsFlag(mHasCompletedLevel))
        return false;
    for (int32_t offer : mOffers)
    {
        if (!InRange(offer, kMinOffer, kMaxOffer))
            return false;
    }
    for (int32_t flag : mPrizeDisabled)
    {
        if (!IsFlag(flag))
            return false;
    }
    for (int kind = 0; kind < kBuildingCount; ++kind)
    {
        if (!InRange(mBuildingLevels[kind], 0, kBuildingMax[kind]))
            return false;
    }
    // Bananas and score only ever grow from 0 or are paid down to 0.
    return InRange(mLevel, 0, kLastLevel) && mLives >= 0 && InRange(mSkill, kMinSkill, kMaxSkill) &&
           mRavuvos >= 0 && mScore >= 0;
}

bool ProfileRecord::DecodeFile(const uint8_t* data, size_t size, ProfileRecord (&records)[kCount])
{
    if (data == nullptr || size != (size_t)kFileSize)
        return false;
    for (int i = 0; i < kCount; ++i)
        records[i] = Decode(data + i * kSize);
    return true;
}
