// The tests' own writer of "profiles.dat" bytes, made from the published
// layout (offsets and sizes) and not from the code under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

struct ProfileFields
{
    std::string mName;
    int32_t mCurrent = 0;
    int32_t mInUse = 0;
    int32_t mInMetaGame = 0;
    int32_t mOffers[3] = {-1, -1, -1};
    int32_t mLevel = 0;
    int32_t mLives = 6;
    int32_t mSkill = 2;
    int32_t mRavuvos = 0;
    int32_t mScore = 0;
    int32_t mTutorialDone = 0;
    int32_t mHasCompletedLevel = 0;
    int32_t mPrizeDisabled[5] = {};
    int32_t mBuildings[10] = {};
};

inline void PutLittleEndian(std::string& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = (char)(((uint32_t)value >> (8 * i)) & 0xFF);
}

inline std::string ProfileRecordBytes(const ProfileFields& f)
{
    std::string bytes(144, '\0');
    std::memcpy(&bytes[0], f.mName.data(), f.mName.size() < 32 ? f.mName.size() : 32);
    PutLittleEndian(bytes, 32, f.mCurrent);
    PutLittleEndian(bytes, 36, f.mInUse);
    PutLittleEndian(bytes, 40, f.mInMetaGame);
    for (int i = 0; i < 3; ++i)
        PutLittleEndian(bytes, 44 + 4 * i, f.mOffers[i]);
    PutLittleEndian(bytes, 56, f.mLevel);
    PutLittleEndian(bytes, 60, f.mLives);
    PutLittleEndian(bytes, 64, f.mSkill);
    PutLittleEndian(bytes, 68, f.mRavuvos);
    PutLittleEndian(bytes, 72, f.mScore);
    PutLittleEndian(bytes, 76, f.mTutorialDone);
    PutLittleEndian(bytes, 80, f.mHasCompletedLevel);
    for (int i = 0; i < 5; ++i)
        PutLittleEndian(bytes, 84 + 4 * i, f.mPrizeDisabled[i]);
    for (int i = 0; i < 10; ++i)
        PutLittleEndian(bytes, 104 + 4 * i, f.mBuildings[i]);
    return bytes;
}

// A file as the game writes it: used profiles first, then free ones reset
// (name kept, current 0), eight records in all.
inline std::string ProfileFileBytes(const ProfileFields (&records)[8])
{
    std::string file;
    for (const ProfileFields& f : records)
        file += ProfileRecordBytes(f);
    return file;
}
