// Outside state through the stream: registry values, data files and
// exchanged values are recorded, replayed without touching the outside, and
// refused when a record does not fit the caller or the stream.
#include "DemoTestSupport.h"

using namespace Vesk;

namespace
{
class DemoExchange : public DemoEnvironment
{
};

// The outside reads and writes of a short run, with their answers.
std::vector<std::string> OutsideSession(VeskAppBase& theApp)
{
    std::vector<std::string> answers;
    auto note = [&](const char* theWhat, bool theResult)
    { answers.push_back(std::string(theWhat) + (theResult ? " yes" : " no")); };
    int value = -1;
    note("read MusicVolume", theApp.SettingReadInt("MusicVolume", value));
    answers.push_back("value " + std::to_string(value));
    note("read Missing", theApp.SettingReadInt("Missing", value));
    std::string text;
    note("read Name", theApp.SettingReadText("Name", text));
    answers.push_back("text " + text);
    note("write Score", theApp.SettingWriteInt("Score", 42));
    note("exists a.dat", theApp.DataFileExists("a.dat"));
    note("exists b.dat", theApp.DataFileExists("b.dat"));
    Buffer data;
    note("read a.dat", theApp.ReadDataFile("a.dat", data));
    answers.push_back("bytes " + std::string((const char*)data.DataPointer(), data.ByteLength()));
    note("write out/c.dat", theApp.WriteDataFile("out/c.dat", "abc", 3));
    std::string exchanged = "live text";
    theApp.DemoExchangeString(exchanged);
    answers.push_back("exchanged " + exchanged);
    bool flag = true;
    theApp.DemoExchangeBool(flag);
    note("flag", flag);
    return answers;
}
} // namespace

TEST_F(DemoExchange, PlaybackAnswersAsTheRecordingWasAnswered)
{
    mScratch.Write("work/a.dat", "file bytes");
    DemoApp recorder;
    recorder.mRegistryKey = "Kelvex\\DemoTest";
    ASSERT_TRUE(recorder.SettingWriteInt("MusicVolume", 61));
    ASSERT_TRUE(recorder.SettingWriteText("Name", "Ada"));
    recorder.mRecordingDemo = true;
    std::vector<std::string> recorded = OutsideSession(recorder);
    EXPECT_EQ(recorded[1], "value 61");
    EXPECT_EQ(recorded[4], "text Ada");

    // Playback in a world without the registry values and the files, and
    // with different live values: the recorded answers come back.
    ASSERT_EQ(remove(mScratch.Path("work/a.dat").c_str()), 0);
    ASSERT_EQ(remove(mScratch.Path("work/out/c.dat").c_str()), 0);
    recorder.SettingErase("MusicVolume");
    DemoApp player;
    player.mRegistryKey = "Kelvex\\DemoTest";
    player.PlayStream(recorder.Stream());
    std::vector<std::string> replayed = OutsideSession(player);
    EXPECT_EQ(replayed, recorded);
    // Nothing was written in the replay.
    EXPECT_FALSE(mScratch.Exists("work/out/c.dat"));
    int score = 0;
    player.mPlayingDemo = false;
    EXPECT_TRUE(player.SettingReadInt("Score", score)); // the recording's own write
    EXPECT_TRUE(player.mDemoBuffer->IsAtEnd() || DemoBitsLeftIn(*player.mDemoBuffer) < 8);
}

TEST_F(DemoExchange, AfterTheViewerClosedNothingIsRead)
{
    DemoApp recorder;
    recorder.mRegistryKey = "Kelvex\\DemoTest";
    recorder.mRecordingDemo = true;
    OutsideSession(recorder);

    DemoApp player;
    player.mRegistryKey = "Kelvex\\DemoTest";
    player.PlayStream(recorder.Stream());
    player.mClosedByUser = true;
    int value = 5;
    EXPECT_FALSE(player.SettingReadInt("MusicVolume", value));
    EXPECT_EQ(value, 5);
    EXPECT_TRUE(player.SettingWriteInt("Score", 1));
    EXPECT_TRUE(player.DataFileExists("nothing.dat"));
    Buffer data;
    EXPECT_FALSE(player.ReadDataFile("nothing.dat", data));
    EXPECT_TRUE(player.WriteDataFile("nothing.dat", "x", 1));
    std::string text = "as computed";
    player.DemoExchangeString(text);
    EXPECT_EQ(text, "as computed");
    EXPECT_EQ(player.mDemoBuffer->mReadBitPos, 0);
    EXPECT_FALSE(mScratch.Exists("work/nothing.dat"));
}

TEST_F(DemoExchange, ASaveAtTheEndOfAPlaybackSucceedsWritingAndReadingNothing)
{
    // The recording's saves at exit come after its stream was closed, so
    // they left no record; the playback's match them without a failure.
    DemoApp recorder;
    recorder.mRecordingDemo = true;
    recorder.mShutdown = true;
    EXPECT_TRUE(recorder.WriteDataFile("exit.dat", "x", 1));
    EXPECT_EQ(recorder.mDemoBuffer->mWriteBitPos, 0);

    DemoApp player;
    player.PlayStream(recorder.Stream());
    player.mShutdown = true;
    EXPECT_TRUE(player.WriteDataFile("again.dat", "x", 1));
    EXPECT_EQ(player.mDemoBuffer->mReadBitPos, 0);
    EXPECT_FALSE(mScratch.Exists("work/again.dat"));
}

TEST_F(DemoExchange, RecordsLargerThanTheCallerOrTheStreamFail)
{
    // A registry value of 16 bytes for a 4-byte reader.
    DemoApp recorder;
    recorder.mRecordingDemo = true;
    recorder.DemoWriteRecordStart(REC_REG_GET);
    recorder.mDemoBuffer->PutBits(1, 1);
    recorder.mDemoBuffer->PutInt32(REG_DWORD);
    recorder.mDemoBuffer->PutInt32(16);
    recorder.mDemoBuffer->PutBytes("0123456789abcdef", 16);
    // A data file that claims 1 GB in a stream of a few bytes.
    recorder.DemoWriteRecordStart(REC_FILE_LOAD);
    recorder.mDemoBuffer->PutBits(1, 1);
    recorder.mDemoBuffer->PutInt32(0x40000000);
    recorder.mDemoBuffer->PutBytes("tiny", 4);

    DemoApp player;
    player.mRegistryKey = "Kelvex\\DemoTest";
    player.PlayStream(recorder.Stream());
    uint32_t value = 0xAAAAAAAA;
    DWORD type = 0, size = 4;
    EXPECT_FALSE(player.SettingRead("Big", &type, (BYTE*)&value, &size));
    EXPECT_EQ(value, 0xAAAAAAAAu);
    Buffer data;
    data.PutBytes("keep", 4);
    EXPECT_FALSE(player.ReadDataFile("huge.dat", data));
    EXPECT_EQ(data.ByteLength(), 4);
    EXPECT_TRUE(player.mDemoBuffer->IsAtEnd());
}

TEST_F(DemoExchange, ADataSizeOfZeroOrLessIsAnEmptyValue)
{
    // The size is signed: 0xFFFFFFFF (-1) and 0x80000000 are no lengths of
    // 4 GB and 2 GB, and the records behind them stay in step.
    DemoApp recorder;
    recorder.mRecordingDemo = true;
    for (uint32_t size : {0xFFFFFFFFu, 0x80000000u, 0u})
    {
        recorder.DemoWriteRecordStart(REC_DATA);
        recorder.mDemoBuffer->PutInt32(size);
    }
    recorder.mUpdateCount = 1;
    recorder.DemoWriteRecordStart(REC_KEY_PRESS);
    recorder.mDemoBuffer->PutBits('K', 8);

    DemoApp player;
    player.PlayStream(recorder.Stream());
    for (int i = 0; i < 3; ++i)
    {
        Buffer value;
        value.PutBytes("live", 4);
        player.DemoExchangeBuffer(value);
        EXPECT_EQ(value.ByteLength(), 0) << i;
    }
    player.PlayUpdates(3);
    EXPECT_EQ(player.mLogWidget->mLog, std::vector<std::string>{"key 75"});
}

TEST_F(DemoExchange, AReadAskedNotToBeRecordedTouchesNoStream)
{
    mScratch.Write("work/crash.dmo", "real");
    DemoApp recorder;
    recorder.mRecordingDemo = true;
    Buffer data;
    ASSERT_TRUE(recorder.ReadDataFile("crash.dmo", data, true));
    EXPECT_TRUE(DecodeStream(recorder.Stream()).empty());

    DemoApp player;
    player.PlayStream(Buffer());
    ASSERT_TRUE(player.ReadDataFile("crash.dmo", data, true));
    EXPECT_EQ(std::string((const char*)data.DataPointer(), data.ByteLength()), "real");
}

TEST_F(DemoExchange, NeitherModeLeavesValuesAlone)
{
    DemoApp app;
    std::string text = "mine";
    bool flag = true;
    Buffer data;
    data.PutBytes("xy", 2);
    app.DemoExchangeString(text);
    app.DemoExchangeBool(flag);
    app.DemoExchangeBuffer(data);
    EXPECT_EQ(text, "mine");
    EXPECT_TRUE(flag);
    EXPECT_EQ(data.ByteLength(), 2);
    EXPECT_EQ(app.mDemoBuffer->ByteLength(), 0);
}
