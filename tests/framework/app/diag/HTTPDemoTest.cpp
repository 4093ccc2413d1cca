#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "LoopbackServer.h"
#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"
#include "framework/app/HTTPTransfer.h"

using namespace Vesk;

TEST(HTTPTransferDemo, ResultsReplayByTransferNumber)
{
    // a body longer than a demo text gives the same result live and replayed
    for (const std::string& body : {std::string("hello"), std::string(40000, 'b')})
    {
        SCOPED_TRACE(body.size());
        VeskAppBase app;
        LoopbackServer server;
        server.Queue({"HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
                      0, true});

        // Recording: every result change the owner sees is written.
        app.mRecordingDemo = true;
        app.mUpdateCount = 0;
        app.mLastDemoUpdate = 0;
        HTTPTransfer recorded;
        recorded.FetchUrl(server.Url());
        // What the owner saw depends on how fast the worker was: replay must
        // give back exactly that sequence.
        std::vector<int> seen;
        int result = TRANSFER_RUNNING;
        for (int i = 0; i < 2000 && result == TRANSFER_RUNNING; ++i, Sleep(5))
            seen.push_back(result = recorded.ResultCode());
        ASSERT_EQ(result, TRANSFER_DONE);
        std::string recordedBody = recorded.Body();
        EXPECT_EQ(recordedBody, body.substr(0, Buffer::kMaxTextLength));
        int recordedId = recorded.mTransferId;
        app.mRecordingDemo = false;

        // Playing: no connection; another transfer's question leaves the
        // records in place, the right number takes them in order.
        app.mPlayingDemo = true;
        app.mDemoBuffer->RewindRead();
        app.mDemoNeedHeader = true;
        app.mLastDemoUpdate = 0;
        HTTPTransfer other;
        other.FetchUrl("http://127.0.0.1:1/");
        HTTPTransfer replayed;
        replayed.FetchUrl("http://127.0.0.1:1/");
        replayed.mTransferId = recordedId;
        EXPECT_FALSE(replayed.mThreadRunning);

        EXPECT_EQ(other.ResultCode(), TRANSFER_RUNNING);
        for (int expected : seen)
            EXPECT_EQ(replayed.ResultCode(), expected);
        EXPECT_EQ(replayed.Body(), recordedBody);
        EXPECT_EQ(other.ResultCode(), TRANSFER_RUNNING);
        EXPECT_EQ(server.Requests().size(), 1u);
        app.mPlayingDemo = false;
    }
}
