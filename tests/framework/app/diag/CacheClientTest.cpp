#include <gtest/gtest.h>

#include <windows.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "CacheTestServer.h"
#include "ScratchFolder.h"
#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"
#include "framework/app/VeskCache.h"
#include "framework/display/ImageCacheAccess.h"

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

namespace
{
// Connects the client to a fresh test server and disconnects it afterwards.
class ServedCache : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mServer.Running());
        VeskCacheStart();
        ASSERT_TRUE(VeskCacheIsConnected());
    }
    void TearDown() override { VeskCacheStop(); }

    // A 4 x 3 picture's pixels as a record of its own.
    static std::string PictureBytes()
    {
        std::string bytes;
        for (uint32_t i = 0; i < 12; ++i)
        {
            uint32_t pixel = 0xFF000000u | (i * 0x151515u);
            bytes.append((const char*)&pixel, 4);
        }
        return bytes;
    }

    CacheTestServer mServer;
};
} // namespace

TEST_F(ServedCache, APictureIsStoredAndReadBack)
{
    const std::string picture = PictureBytes();
    unsigned char* area = gImageCacheAccess->Prepare("/images/bug", "DDImage:GetImage", picture.size());
    ASSERT_NE(area, nullptr);
    std::memcpy(area, picture.data(), picture.size());
    EXPECT_TRUE(gImageCacheAccess->Commit(area));
    gImageCacheAccess->ReleasePrepared(area);
    EXPECT_EQ(mServer.mRecords.count("DDImage:GetImage|/images/bug"), 1u);

    const unsigned char* view = nullptr;
    size_t size = 0;
    ASSERT_TRUE(gImageCacheAccess->Get("/images/bug", "DDImage:GetImage", view, size));
    EXPECT_EQ(std::string((const char*)view, size), picture);
    gImageCacheAccess->Release(view);

    EXPECT_FALSE(gImageCacheAccess->Get("/images/other", "DDImage:GetImage", view, size));
}

TEST_F(ServedCache, ALyingRecordIsRefusedByTheClient)
{
    mServer.mRecords["Buffer|/x.dat"] = PictureBytes();
    mServer.mLie = true;
    void* data = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(VeskCacheGet("Buffer", "/x.dat", data, size));
    EXPECT_EQ(data, nullptr);
    mServer.mLie = false;
    ASSERT_TRUE(VeskCacheGet("Buffer", "/x.dat", data, size));
    EXPECT_EQ(size, 48u);
    VeskCacheRelease(data);
}

TEST_F(ServedCache, OverlongKeysAndGroupsNeverReachTheServer)
{
    EXPECT_EQ(VeskCachePrepare("Buffer", std::string(kCacheKeyBytes, 'k'), 4), nullptr);
    EXPECT_EQ(VeskCachePrepare(std::string(kCacheGroupBytes, 'g'), "/x", 4), nullptr);
}

// The client connects while the program's static objects are still being
// made: a program starting beside a running server must come up cleanly.
TEST_F(ServedCache, AProgramStartingBesideAServerStartsCleanly)
{
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=CacheClient.SerialisedTexts";
    char* argv[] = {&self[0], &filter[0], nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// Data files through the cache: a read or write stores the file (byte 1 and
// its bytes, byte 0 when missing) and later reads are answered from it.
TEST_F(ServedCache, DataFilesAreStoredAndReadBackThroughTheCache)
{
    ScratchFolder folder;
    VeskAppBase app;
    ScratchFolder::Write("a.dat", "first");
    const std::string aKey = "Buffer|" + AbsolutePathOf("a.dat");
    const std::string goneKey = "Buffer|" + AbsolutePathOf("gone.dat");
    Buffer buffer;

    // off: the cache is not asked
    EXPECT_TRUE(app.ReadDataFile("a.dat", buffer));
    EXPECT_TRUE(mServer.mRecords.empty());

    app.mUseDataFileCache = true;
    app.mWriteToCache = false;
    EXPECT_TRUE(app.ReadDataFile("a.dat", buffer));
    EXPECT_TRUE(mServer.mRecords.empty());

    app.mWriteToCache = true;
    EXPECT_TRUE(app.ReadDataFile("a.dat", buffer));
    EXPECT_FALSE(app.ReadDataFile("gone.dat", buffer));
    EXPECT_EQ(mServer.mRecords[aKey], std::string("\1first", 6));
    EXPECT_EQ(mServer.mRecords[goneKey], std::string(1, '\0'));

    // the cache answers now, whatever the disk holds
    ScratchFolder::Write("a.dat", "changed");
    ScratchFolder::Write("gone.dat", "here");
    ASSERT_TRUE(app.ReadDataFile("a.dat", buffer));
    EXPECT_EQ(std::string((const char*)buffer.DataPointer(), buffer.ByteLength()), "first");
    EXPECT_FALSE(app.ReadDataFile("gone.dat", buffer));

    // an answer from the cache is recorded like one from the disk
    app.mRecordingDemo = true;
    int before = app.mDemoBuffer->mDataBitSize;
    ASSERT_TRUE(app.ReadDataFile("a.dat", buffer));
    EXPECT_GE(app.mDemoBuffer->mDataBitSize, before + 32 + 5 * 8);
    app.mRecordingDemo = false;

    ASSERT_TRUE(app.WriteDataFile("a.dat", "written", 7));
    EXPECT_EQ(mServer.mRecords[aKey], std::string("\1written", 8));
    ASSERT_TRUE(app.ReadDataFile("a.dat", buffer));
    EXPECT_EQ(std::string((const char*)buffer.DataPointer(), buffer.ByteLength()), "written");
}
