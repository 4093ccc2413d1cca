// The record stream: how records are written (update gaps, short and long
// mouse forms, the input messages) and how playback applies them.
#include "DemoTestSupport.h"

using namespace Vesk;

namespace
{
class DemoStream : public DemoEnvironment
{
};

LPARAM Position(int theX, int theY)
{
    return (LPARAM)(((uint32_t)(uint16_t)theY << 16) | (uint16_t)theX);
}
} // namespace

TEST_F(DemoStream, UpdateGapsArePaddedWithNops)
{
    DemoApp app;
    app.mRecordingDemo = true;
    app.mUpdateCount = 40;
    app.DemoWriteRecordStart(REC_CLOSE);
    app.DemoWriteRecordStart(REC_MOUSE_IN);
    std::vector<DecodedRecord> records = DecodeStream(app.Stream());
    ASSERT_EQ(records.size(), 4u);
    int deltas[] = {15, 15, 10, 0};
    int kinds[] = {REC_NOP, REC_NOP, REC_CLOSE, REC_MOUSE_IN};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(records[i].mRecord.mDelta, deltas[i]) << i;
        EXPECT_EQ(records[i].mRecord.mKind, kinds[i]) << i;
    }
    EXPECT_EQ(records[3].mUpdate, 40);
}

TEST_F(DemoStream, MousePositionsTakeTheShortFormWhenTheyCan)
{
    struct Case
    {
        int mFromX, mFromY, mToX, mToY;
        UINT mMessage;
        std::vector<std::string> mRecords;
    } cases[] = {
        {100, 100, 131, 69, WM_MOUSEMOVE, {"0  move 31 -31"}},
        {100, 100, 132, 100, WM_MOUSEMOVE, {"0  mouse-at 132 100"}},
        {100, 100, 100, 68, WM_MOUSEMOVE, {"0  mouse-at 100 68"}},
        // Nothing moved: no position record, a click is its button alone.
        {100, 100, 100, 100, WM_MOUSEMOVE, {}},
        {100, 100, 100, 100, WM_LBUTTONDOWN, {"0  button down 1"}},
        {100, 100, 101, 100, WM_RBUTTONUP, {"0  move 1 0", "0  button up -1"}},
        {100, 100, 100, 100, WM_RBUTTONDBLCLK, {"0  button down -2"}},
        {100, 100, 100, 100, WM_MBUTTONDOWN, {"0  button down 3"}},
        {100, 100, 100, 100, WM_LBUTTONDBLCLK, {"0  button down 2"}},
    };
    for (const Case& c : cases)
    {
        DemoApp app;
        app.mRecordingDemo = true;
        app.mDemoMouseX = c.mFromX;
        app.mDemoMouseY = c.mFromY;
        app.mDemoMousePlaced = true;
        app.DemoWriteMouse(c.mToX, c.mToY, c.mMessage);
        EXPECT_EQ(Describe(DecodeStream(app.Stream())), c.mRecords) << c.mToX << "," << c.mToY;
        EXPECT_EQ(app.mDemoMouseX, c.mToX);
        EXPECT_EQ(app.mDemoMouseY, c.mToY);
    }
}

TEST_F(DemoStream, TheFirstMouseMessageCarriesItsPositionAtTheStartOfTheStreamToo)
{
    // The recording believes the pointer starts at (0, 0); its first message
    // there is still recorded, in place messages after it are not.
    DemoApp app;
    app.mRecordingDemo = true;
    app.DemoWriteMouse(0, 0, WM_MOUSEMOVE);
    app.DemoWriteMouse(0, 0, WM_MOUSEMOVE);
    app.DemoWriteMouse(98, 519, WM_LBUTTONDOWN);
    EXPECT_EQ(Describe(DecodeStream(app.Stream())),
              (std::vector<std::string>{"0  move 0 0", "0  mouse-at 98 519", "0  button down 1"}));
}

TEST_F(DemoStream, PositionsOutsideTheStreamRangeAreClampedLiveAndRecorded)
{
    DemoApp app;
    app.mRecordingDemo = true;
    app.mMouseInWindow = true;
    app.mDemoMouseX = 50;
    app.mDemoMouseY = 50;
    app.QueueMessage(nullptr, WM_MOUSEMOVE, 0, Position(-7, 5000));
    app.HandleQueuedMessages();
    // The widgets see what the stream can hold, so a replay sees it too.
    EXPECT_EQ(app.mWidgetManager->mLastMouseX, 0);
    EXPECT_EQ(app.mWidgetManager->mLastMouseY, 4095);
    EXPECT_EQ(Describe(DecodeStream(app.Stream())), std::vector<std::string>{"0  mouse-at 0 4095"});
}

TEST_F(DemoStream, TheMouseEnteringComesAfterTheMessagesOwnRecords)
{
    DemoApp app;
    app.mRecordingDemo = true;
    app.mMouseInWindow = false;
    app.mDemoMouseX = 100;
    app.mDemoMouseY = 100;
    app.QueueMessage(nullptr, WM_LBUTTONDOWN, 0, Position(110, 100));
    app.HandleQueuedMessages();
    EXPECT_EQ(Describe(DecodeStream(app.Stream())),
              (std::vector<std::string>{"0  move 10 0", "0  button down 1", "0  mouse-in"}));
    EXPECT_TRUE(app.mMouseInWindow);
}

TEST_F(DemoStream, InputMessagesAreRecordedWhereTheyReachTheWidgets)
{
    struct Case
    {
        UINT mMessage;
        WPARAM mWParam;
        std::vector<std::string> mRecords;
    } cases[] = {
        {WM_KEYDOWN, 'A', {"0  key-press 65"}},
        {WM_SYSKEYUP, VK_MENU, {"0  key-release 18"}},
        {WM_CHAR, (WPARAM)(unsigned char)'\xe9', {"0  char 233"}},
        {WM_MOUSEWHEEL, (WPARAM)((uint32_t)(uint16_t)-120 << 16), {"0  wheel -1"}},
        {WM_MOUSEWHEEL, (WPARAM)((uint32_t)(uint16_t)-60 << 16), {"0  wheel 0"}},
        {WM_MOUSEWHEEL, (WPARAM)((uint32_t)240 << 16), {"0  wheel 2"}},
        {WM_ACTIVATEAPP, 0, {"0  active 0"}},
        {WM_SIZE, SIZE_MINIMIZED, {"0  resized minimised=1"}},
        {WM_CLOSE, 0, {"0  close"}},
        // Alt+Enter switches the screen mode and reaches no widget.
        {WM_SYSKEYDOWN, VK_RETURN, {}},
    };
    for (const Case& c : cases)
    {
        DemoApp app;
        app.mRecordingDemo = true;
        app.mForcedFullScreen = true; // Alt+Enter does nothing else here
        app.QueueMessage(app.mHWnd, c.mMessage, c.mWParam, 0);
        app.HandleQueuedMessages();
        EXPECT_EQ(Describe(DecodeStream(app.Stream())), c.mRecords) << c.mMessage;
    }
}

TEST_F(DemoStream, NothingIsRecordedAfterShutdown)
{
    DemoApp app;
    app.mRecordingDemo = true;
    app.Shutdown();
    app.QueueMessage(nullptr, WM_KEYDOWN, 'A', 0);
    app.HandleQueuedMessages();
    app.DemoWriteFlagRecord(REC_FILE_CHECK, true);
    EXPECT_TRUE(DecodeStream(app.Stream()).empty());
}

TEST_F(DemoStream, RecordedInputPlaysBackAtItsUpdates)
{
    // A recording of a short session: a move, a click, keys and a wheel turn
    // at different updates.
    DemoApp recorder;
    recorder.mRecordingDemo = true;
    recorder.mMouseInWindow = true;
    auto at = [&](int theUpdate, UINT theMessage, WPARAM theWParam, LPARAM theLParam)
    {
        recorder.mUpdateCount = theUpdate;
        recorder.QueueMessage(nullptr, theMessage, theWParam, theLParam);
        recorder.HandleQueuedMessages();
    };
    at(3, WM_MOUSEMOVE, 0, Position(200, 150));
    at(3, WM_LBUTTONDOWN, 0, Position(200, 150));
    at(20, WM_MOUSEMOVE, 0, Position(210, 140));
    at(20, WM_LBUTTONUP, 0, Position(210, 140));
    at(41, WM_KEYDOWN, 'Q', 0);
    at(41, WM_CHAR, 'q', 0);
    at(42, WM_KEYUP, 'Q', 0);
    at(60, WM_MOUSEWHEEL, (WPARAM)(120u << 16), 0);
    std::vector<std::string> live = recorder.mLogWidget->mLog;

    DemoApp player;
    player.PlayStream(recorder.Stream());
    std::vector<std::pair<int, size_t>> seen; // update, log size
    for (int i = 0; i < 80; ++i)
    {
        player.ApplyDueDemoRecords();
        seen.emplace_back((int)player.mUpdateCount, player.mLogWidget->mLog.size());
        player.RunUpdate();
    }
    // The release in place has no position record of its own, yet it
    // reaches the widgets as a drag in place first, live and played alike
    // (a game that averages the pointer's last positions sees the same).
    std::vector<std::string> expected = {"move 200 150", "down 200 150 1", "move 210 140", "move 210 140",
                                         "up 210 140 1", "key 81",         "char q",       "keyup 81",
                                         "wheel 1"};
    EXPECT_EQ(live, expected);
    EXPECT_EQ(player.mLogWidget->mLog, expected);
    // The key press arrived while the update counter stood at 41.
    size_t before = 0, after = 0;
    for (auto& step : seen)
    {
        if (step.first == 40)
            before = step.second;
        if (step.first == 41)
            after = step.second;
    }
    EXPECT_EQ(after - before, 2u); // key and char
    // At the end of the stream the replay stands still.
    EXPECT_EQ(player.mUpdateCount, 60);
}

TEST_F(DemoStream, AnInlineRecordNoReaderTookIsPassedOverByItsLayout)
{
    DemoApp recorder;
    recorder.mRecordingDemo = true;
    recorder.mUpdateCount = 5;
    // A data-file read and a registry read whose payloads hold bytes that
    // would read as records if only the header were skipped.
    recorder.DemoWriteRecordStart(REC_FILE_LOAD);
    recorder.mDemoBuffer->PutBits(1, 1);
    recorder.mDemoBuffer->PutInt32(6);
    recorder.mDemoBuffer->PutBytes("\x03\x41\x03\x42\xff\x00", 6);
    recorder.DemoWriteRecordStart(REC_REG_GET);
    recorder.mDemoBuffer->PutBits(1, 1);
    recorder.mDemoBuffer->PutInt32(REG_DWORD);
    recorder.mDemoBuffer->PutInt32(4);
    recorder.mDemoBuffer->PutInt32(0x41034103);
    recorder.DemoWriteRecordStart(REC_DATA);
    recorder.mDemoBuffer->PutInt32(2);
    recorder.mDemoBuffer->PutBytes("\x03\x43", 2);
    recorder.mUpdateCount = 7;
    recorder.DemoWriteRecordStart(REC_KEY_PRESS);
    recorder.mDemoBuffer->PutBits('Z', 8);

    DemoApp player;
    player.PlayStream(recorder.Stream());
    player.PlayUpdates(20);
    EXPECT_EQ(player.mLogWidget->mLog, std::vector<std::string>{"key 90"});
    EXPECT_EQ(player.mUpdateCount, 7);
}

TEST_F(DemoStream, PaddingBitsAreNoRecord)
{
    DemoApp recorder;
    recorder.mRecordingDemo = true;
    recorder.mDemoMouseX = 300;
    recorder.mDemoMouseY = 200;
    recorder.mUpdateCount = 2;
    recorder.DemoWriteMouse(301, 200, WM_MOUSEMOVE); // 18 bits: 6 bits of padding follow
    ASSERT_EQ(recorder.Stream().ByteLength(), 3);

    DemoApp player;
    player.mDemoMouseX = 300;
    player.mDemoMouseY = 200;
    player.PlayStream(recorder.Stream());
    player.PlayUpdates(10);
    EXPECT_EQ(player.mLogWidget->mLog, std::vector<std::string>{"move 301 200"});
    EXPECT_EQ(player.mDemoMouseX, 301);
}

TEST_F(DemoStream, ALastRecordOnTheFilesLastBitIsStillApplied)
{
    // Four records of 10 bits fill five bytes exactly; the close is due two
    // updates after the header before it was read.
    DemoApp recorder;
    recorder.mRecordingDemo = true;
    recorder.DemoWriteRecordStart(REC_MOUSE_IN);
    recorder.DemoWriteRecordStart(REC_MOUSE_OUT);
    recorder.mUpdateCount = 1;
    recorder.DemoWriteRecordStart(REC_MOUSE_IN);
    recorder.mUpdateCount = 3;
    recorder.DemoWriteRecordStart(REC_CLOSE);
    Buffer stream = recorder.Stream();
    ASSERT_EQ(stream.mDataBitSize, 40);

    DemoApp player;
    player.PlayStream(stream);
    player.PlayUpdates(20);
    EXPECT_TRUE((bool)player.mShutdown);
    EXPECT_EQ(player.mUpdateCount, 3);
    EXPECT_TRUE(player.mMouseInWindow);
}

TEST_F(DemoStream, PlaybackAppliesWindowStateRecords)
{
    DemoApp recorder;
    recorder.mRecordingDemo = true;
    recorder.DemoWriteRecordStart(REC_APP_ACTIVE);
    recorder.mDemoBuffer->PutBits(0, 1);
    recorder.mUpdateCount = 2;
    recorder.DemoWriteRecordStart(REC_RESIZED);
    recorder.mDemoBuffer->PutByte(1);
    recorder.DemoWriteRecordStart(REC_DISPLAY);
    recorder.mDemoBuffer->PutByte(0);
    recorder.mDemoBuffer->PutByte(75);

    DemoApp player;
    player.mIsWindowed = true;
    player.PlayStream(recorder.Stream());
    player.PlayUpdates(10);
    EXPECT_FALSE(player.mActive);
    EXPECT_TRUE(player.mMinimized);
    EXPECT_FALSE(player.mHasFocus);
    EXPECT_GE(player.mMuteCount, 1);
    EXPECT_FALSE(player.mIsWindowed);
    EXPECT_EQ(player.mRefreshRate, 75);
}

TEST_F(DemoStream, LoadingEndsAtTheRecordedUpdateBeforeWhatTheHookReads)
{
    // The completion hook reads a data file; its record follows the
    // loading record, and playback hands it to the hook, not the dispatcher.
    struct HookApp : DemoApp
    {
        int mLoadedAt = -1;
        bool mFound = false;
        void OnLoadingDone() override
        {
            mLoadedAt = mUpdateCount;
            Buffer data;
            mFound = ReadDataFile("hook.dat", data);
        }
    };
    mScratch.Write("work/hook.dat", "x");
    HookApp recorder;
    recorder.mRecordingDemo = true;
    recorder.mUpdateCount = 4;
    recorder.mLoaderFinished = true;
    recorder.RunUpdate();
    ASSERT_EQ(recorder.mLoadedAt, 4);
    ASSERT_TRUE(recorder.mFound);
    recorder.mUpdateCount = 9;
    recorder.DemoWriteRecordStart(REC_CLOSE);
    EXPECT_EQ(Describe(DecodeStream(recorder.Stream())),
              (std::vector<std::string>{"4  loaded", "4  file-load size=1", "9  close"}));

    HookApp player;
    player.PlayStream(recorder.Stream());
    player.PlayUpdates(30);
    EXPECT_EQ(player.mLoadedAt, 4);
    EXPECT_TRUE(player.mFound);
    EXPECT_TRUE((bool)player.mShutdown);
    EXPECT_EQ(player.mUpdateCount, 9);
}

TEST_F(DemoStream, PlaybackKeys)
{
    struct Case
    {
        int mChar;
        int mJumpTarget;
        double mMultiplier;
    } cases[] = {
        {'9', 2500, 1.0}, {'4', 3000 - 12000, 1.0}, {'0', 3000, 1.0}, {'n', 101, 1.0},
        {'+', 0, 1.5},    {'-', 0, 1.0 / 1.5},      {'=', 0, 1.0},
    };
    for (const Case& c : cases)
    {
        DemoApp app;
        app.mPlayingDemo = true;
        app.mDemoLength = 3000;
        app.mUpdateCount = 100;
        app.OnDemoPlaybackKey(c.mChar);
        EXPECT_EQ(app.mDemoJumpTarget, c.mJumpTarget) << (char)c.mChar;
        EXPECT_DOUBLE_EQ(app.mUpdateMultiplier, c.mMultiplier) << (char)c.mChar;
    }
    DemoApp app;
    app.OnDemoPlaybackKey('m');
    EXPECT_TRUE(app.mDemoFastForward);
    app.OnDemoPlaybackKey('P');
    EXPECT_TRUE(app.mPaused);
    app.OnDemoPlaybackKey('s');
    EXPECT_EQ(app.GetMusicVolume(), 0.0);
    EXPECT_EQ(app.GetSfxVolume(), 0.0);
    app.OnDemoPlaybackKey('S');
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.85);
    EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.85);
}
