#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "framework/app/VeskCache.h"

using namespace Vesk;

TEST(CacheClient, WithoutAServerEverythingFailsAtOnce)
{
    VeskCacheStart();
    ASSERT_FALSE(VeskCacheIsConnected());
    void* data = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(VeskCacheGet("Buffer", "/x/y.dat", data, size));
    EXPECT_EQ(VeskCachePrepare("Sound", "/x/y.wav", 16), nullptr);
    EXPECT_FALSE(VeskCacheCommit(&size));
    int never = 0;
    VeskCacheRelease(&never); // unknown views are ignored
    VeskCacheReleasePrepared(&never);
}

TEST(CacheClient, SerialisedTexts)
{
    unsigned char record[64] = {};
    unsigned char* write = record;
    VeskCacheWriteString(write, "");
    EXPECT_EQ(write - record, 4);
    VeskCacheWriteString(write, "abc");
    uint32_t value = 0x01020304;
    VeskCacheWriteBytes(&value, write, 4);
    EXPECT_EQ(write - record, 15);

    const unsigned char* read = record;
    std::string text = "not empty";
    VeskCacheReadString(text, read);
    EXPECT_EQ(text, "");
    VeskCacheReadString(text, read);
    EXPECT_EQ(text, "abc");
    uint32_t back = 0;
    VeskCacheReadBytes(&back, read, 4);
    EXPECT_EQ(back, value);
}

TEST(CacheClient, ALyingRecordIsRefused)
{
    // A length that runs past the record's end reads nothing.
    unsigned char record[12] = {};
    uint32_t claimed = 1000;
    std::memcpy(record, &claimed, 4);
    const unsigned char* cursor = record;
    std::string text;
    EXPECT_FALSE(VeskCacheReadStringChecked(text, cursor, record + sizeof(record)));
    EXPECT_EQ(cursor, record);
    uint32_t word = 0;
    const unsigned char* end = record + 2;
    EXPECT_FALSE(VeskCacheReadBytesChecked(&word, cursor, end, 4));
    claimed = 8;
    std::memcpy(record, &claimed, 4);
    EXPECT_TRUE(VeskCacheReadStringChecked(text, cursor, record + sizeof(record)));
    EXPECT_EQ(text.size(), 8u);
}
