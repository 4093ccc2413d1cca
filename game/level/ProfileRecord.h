// One 144-byte record of "profiles.dat" (eight of them make the 1152-byte
// file, no header): the saved part of a profile, read and written byte for
// byte in little-endian order, with the range check a record passes on read.
#pragma once

#include <cstddef>
#include <cstdint>

class ProfileRecord
{
public:
    static const int kSize = 144;
    static const int kCount = 8;
    static const int kFileSize = kSize * kCount;
    static const int kNameSize = 32;
    static const int kPrizeCount = 5;
    static const int kBuildingCount = 10;
    // The power-up types the casino hands out, in record order.
    static const int kPrizeTypes[kPrizeCount];
    // Highest level of each building kind.
    static const int kBuildingMax[kBuildingCount];
    // The first level of the section after the last one: the furthest a
    // profile is ever saved at.
    static const int kLastLevel = 476;
    static const int kMinSkill = 2;
    static const int kMaxSkill = 8;
    // Village offers hold a record index 0..26, -1 for none.
    static const int kMinOffer = -1;
    static const int kMaxOffer = 26;

    char mName[kNameSize] = {};
    int32_t mCurrent = 0;
    int32_t mInUse = 0;
    int32_t mInMetaGame = 0;
    int32_t mOffers[3] = {-1, -1, -1};
    int32_t mLevel = 0;
    int32_t mLives = 6;
    int32_t mSkill = kMinSkill;
    int32_t mRavuvos = 0;
    int32_t mScore = 0;
    int32_t mTutorialDone = 0;
    int32_t mHasCompletedLevel = 0;
    int32_t mPrizeDisabled[kPrizeCount] = {};
    int32_t mBuildingLevels[kBuildingCount] = {};

    void Encode(uint8_t* out) const;
    // The name always ends within its 32 bytes (the 32nd byte becomes 0).
    static ProfileRecord Decode(const uint8_t* in);
    // Every number within the range play can give it.
    bool IsValid() const;
    // The eight records of a whole file; false (nothing decoded) unless the
    // file is exactly 1152 bytes.
    static bool DecodeFile(const uint8_t* data, size_t size, ProfileRecord (&records)[kCount]);
};
