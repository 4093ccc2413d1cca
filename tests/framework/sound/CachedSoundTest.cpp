// Decoded sounds kept for later runs: the cached WAV file under the data
// folder and the shared-memory cache record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>

#include <cstring>
#include <map>

#include "OggFixture.h"
#include "SoundFixtures.h"
#include "framework/services/AssetCacheLink.h"
#include "framework/services/Common.h"
#include "framework/sound/DSoundManager.h"

using namespace SoundFixtures;
using Vesk::DSoundManager;

namespace
{
// An in-memory cache server: what a run stores, a later run finds.
class MemoryCacheLink : public Vesk::AssetCacheLink
{
public:
    bool IsConnected() override { return true; }
    bool Get(const std::string& theGroup, const std::string& theKey, void*& theData, uint32_t& theSize) override
    {
        auto found = mEntries.find(theGroup + "|" + theKey);
        if (found == mEntries.end())
            return false;
        mView = found->second;
        theData = mView.data();
        theSize = static_cast<uint32_t>(mView.size());
        ++mGets;
        return true;
    }
    void Release(void*) override { ++mReleases; }
    void* Prepare(const std::string& theGroup, const std::string& theKey, uint32_t theSize) override
    {
        mPreparedKey = theGroup + "|" + theKey;
        mPrepared.assign(theSize, 0);
        return mPrepared.data();
    }
    bool Commit(void*) override
    {
        mEntries[mPreparedKey] = mPrepared;
        return true;
    }
    void ReleasePrepared(void*) override {}
    void StoreText(const std::string& theText, const std::string& theKey, const std::string&) override
    {
        mTexts[theKey] = theText;
    }

    std::map<std::string, std::vector<uint8_t>> mEntries;
    std::map<std::string, std::string> mTexts;
    std::vector<uint8_t> mView, mPrepared;
    std::string mPreparedKey;
    int mGets = 0, mReleases = 0;
};

class CachedSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AudioHost::SetManualOutput(true);
        mFolder = ScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // sounds are named relative to the working folder, as the game names them
        ASSERT_EQ(chdir(mFolder.c_str()), 0);
        mkdir("sounds", 0755);
        Vesk::SetWritableDataFolder(mFolder + "data");
    }
    void TearDown() override { ASSERT_EQ(chdir(QUOBBLE_BINARY_DIR), 0); }

    std::vector<uint8_t> Slot(DSoundManager& theManager, unsigned int theSlot)
    {
        LPDIRECTSOUNDBUFFER buffer = theManager.SourceBuffer(theSlot);
        LPVOID data;
        DWORD bytes;
        if (buffer == nullptr || FAILED(buffer->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER)))
            return {};
        std::vector<uint8_t> copy(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + bytes);
        buffer->Unlock(data, bytes, nullptr, 0);
        return copy;
    }

    std::string mFolder;
};

void SetWriteTime(const std::string& thePath, time_t theTime)
{
    utimbuf times = {theTime, theTime};
    utime(thePath.c_str(), &times);
}

TEST_F(CachedSoundTest, OggIsDecodedOnceUntilItChanges)
{
    ASSERT_TRUE(WriteOggTone("sounds/boom.ogg", 22050, 1, 2205, 440, 0.5));
    SetWriteTime("sounds/boom.ogg", 1000000000);
    std::vector<uint8_t> decoded;
    {
        DSoundManager manager(FakeWindow(), false);
        ASSERT_TRUE(manager.LoadSound(4, "sounds\\boom"));
        decoded = Slot(manager, 4);
        ASSERT_EQ(decoded.size(), 2205u * 2);
    }
    std::string cached = mFolder + "data/cached/sounds/boom.wav";
    Bytes file = ReadFile(cached);
    ASSERT_FALSE(file.empty()) << "the decoded sound was kept";

    // the layout: fmt, then dep with the decoded file's name and time, xor, data
    const std::string source = "sounds\\boom.ogg";
    size_t n = source.size();
    ASSERT_EQ(file.size(), 71 + n + decoded.size());
    EXPECT_EQ(std::memcmp(file.data() + 36, "dep ", 4), 0);
    EXPECT_EQ(file[40], n + 10);
    EXPECT_EQ(file[44], n);
    EXPECT_EQ(std::string(file.begin() + 46, file.begin() + 46 + n), source);
    EXPECT_EQ(std::memcmp(file.data() + 54 + n, "xor ", 4), 0);
    uint8_t scramble = file[62 + n];
    EXPECT_EQ(file[71 + n], decoded[0] ^ scramble);
    uint64_t fileTime = 0;
    for (int i = 7; i >= 0; --i)
        fileTime = fileTime << 8 | file[46 + n + i];
    EXPECT_EQ(fileTime, (1000000000ull + 11644473600ull) * 10000000ull);

    // a second run reads the cached copy: the .ogg is no longer decodable but
    // has its old time
    WriteFile("sounds/boom.ogg", Bytes{'n', 'o', 'p', 'e'});
    SetWriteTime("sounds/boom.ogg", 1000000000);
    {
        DSoundManager manager(FakeWindow(), false);
        ASSERT_TRUE(manager.LoadSound(4, "sounds\\boom"));
        EXPECT_EQ(Slot(manager, 4), decoded);
    }
    // a newer .ogg makes the copy stale, and it is decoded again
    SetWriteTime("sounds/boom.ogg", 1000000100);
    {
        DSoundManager manager(FakeWindow(), false);
        EXPECT_FALSE(manager.LoadSound(4, "sounds\\boom"));
    }
}

TEST_F(CachedSoundTest, PlainWavFilesAreNotCached)
{
    WriteFile("sounds/click.wav", Wave({DataChunk(Samples16({1, 2, 3}), 6)}));
    DSoundManager manager(FakeWindow(), false);
    ASSERT_TRUE(manager.LoadSound(0, "sounds\\click"));
    EXPECT_TRUE(ReadFile(mFolder + "data/cached/sounds/click.wav").empty());
}

TEST_F(CachedSoundTest, SharedCacheRecordServesTheNextLoad)
{
    SunAudio(2, 8000, 1, {1, 2, 3, 4}, 4);
    WriteFile("sounds/beep.au", SunAudio(2, 8000, 1, {1, 2, 3, 4}, 4));
    MemoryCacheLink cache;
    {
        DSoundManager manager(FakeWindow(), false);
        manager.SetCacheLink(&cache);
        ASSERT_TRUE(manager.LoadSound(9, "sounds\\beep"));
    }
    std::string key = Vesk::AbsolutePathOf("sounds\\beep");
    ASSERT_EQ(cache.mEntries.count("Sound|" + key), 1u);
    const std::vector<uint8_t>& record = cache.mEntries["Sound|" + key];
    Bytes expected;
    PutU32(expected, 4);
    PutU16(expected, 1);
    PutU32(expected, 8000);
    PutU16(expected, 8);
    PutU16(expected, 1);
    PutU32(expected, 8000);
    expected.insert(expected.end(), {1, 2, 3, 4});
    EXPECT_EQ(record, expected);
    if (std::getenv("QUOBBLE_UPDATE_SEEDS"))
    {
        // kept as a seed of the cache record fuzz target, behind its reader byte
        std::ofstream seed(std::string(QUOBBLE_SOURCE_DIR) + "/fuzz/cache_records/seeds/sound-8bit", std::ios::binary);
        seed.put(1);
        seed.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    }
    EXPECT_EQ(cache.mTexts[key], key + ".*");

    std::remove("sounds/beep.au");
    std::system(("rm -rf '" + mFolder + "data'").c_str());
    DSoundManager manager(FakeWindow(), false);
    manager.SetCacheLink(&cache);
    ASSERT_TRUE(manager.LoadSound(9, "sounds\\beep"));
    EXPECT_EQ(Slot(manager, 9), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(cache.mGets, cache.mReleases);

    // a record whose format the buffers cannot hold is no sound
    const Bytes good = record;
    Bytes hostile = good;
    hostile[4] = hostile[5] = 0xFF;   // channels
    hostile[10] = hostile[11] = 0xFF; // bits
    cache.mEntries["Sound|" + key] = hostile;
    EXPECT_FALSE(manager.LoadSoundFromCache(9, "sounds\\beep"));
    cache.mEntries["Sound|" + key] = good;
    EXPECT_TRUE(manager.LoadSoundFromCache(9, "sounds\\beep"));

    // a record too short for its own size field is no sound
    cache.mEntries["Sound|" + key].resize(20);
    EXPECT_FALSE(manager.LoadSoundFromCache(9, "sounds\\beep"));
    EXPECT_EQ(cache.mGets, cache.mReleases);
}
}
