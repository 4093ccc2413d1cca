#include <gtest/gtest.h>

#include <windows.h>

#include "LoopbackServer.h"
#include "framework/app/HTTPTransfer.h"

using namespace Vesk;

namespace
{
// Polls as an owner would; a hang guard, not a speed check.
int WaitForResult(HTTPTransfer& theTransfer, int theLimitMs = 10000)
{
    for (int waited = 0; waited < theLimitMs; waited += 5)
    {
        int result = theTransfer.ResultCode();
        if (result != TRANSFER_RUNNING)
            return result;
        Sleep(5);
    }
    return TRANSFER_RUNNING;
}

struct ResponseCase
{
    const char* mName;
    std::string mReply;
    int mHoldOpenMs;
    int mResult;
    std::string mBody;
};
} // namespace

TEST(HTTPTransfer, ResponsesEndWithTheirResultAndBody)
{
    const ResponseCase cases[] = {
        // The body stops at the length; the server keeps the line open.
        {"length with extra bytes", "HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef", 20000, TRANSFER_DONE, "abc"},
        {"not found", "HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", 0, TRANSFER_NOT_FOUND, ""},
        {"redirect not followed", "HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\n\r\n", 0,
         TRANSFER_BAD_STATUS, ""},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 20000,
         TRANSFER_DONE, "hello"},
        {"chunked, bad size line", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\nzz\r\nmore",
         20000, TRANSFER_DONE, "hello"},
        {"other coding is chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n2\r\nab\r\n0\r\n\r\n", 20000,
         TRANSFER_DONE, "ab"},
        {"close delimited", "HTTP/1.0 200 OK\r\n\r\nuntil the end", 0, TRANSFER_DONE, "until the end"},
        {"ends inside the headers", "HTTP/1.0 200 OK\r\nServ", 0, TRANSFER_DONE, ""},
        {"status line too short", "HTTP/1.0 2\r\n\r\nbody", 0, TRANSFER_BAD_STATUS, ""},
        {"negative length", "HTTP/1.0 200 OK\r\nContent-Length: -5\r\n\r\nbody", 0, TRANSFER_BAD_STATUS, ""},
        {"unparsable length", "HTTP/1.0 200 OK\r\nContent-Length: 12abc\r\n\r\nbody", 0, TRANSFER_BAD_STATUS, ""},
    };
    LoopbackServer server;
    for (const ResponseCase& each : cases)
    {
        SCOPED_TRACE(each.mName);
        server.Queue({each.mReply, each.mHoldOpenMs, true});
        HTTPTransfer transfer;
        transfer.FetchUrl(server.Url("/a/b.txt"));
        EXPECT_EQ(WaitForResult(transfer), each.mResult);
        EXPECT_EQ(transfer.Body(), each.mBody);
        transfer.Cancel(); // lets a held connection go
    }
}

TEST(HTTPTransfer, SendsTheGetRequest)
{
    LoopbackServer server;
    server.Queue({"HTTP/1.0 200 OK\r\n\r\n", 0, true});
    HTTPTransfer transfer;
    transfer.FetchUrl(server.Url("/d/f.txt?x=1"));
    ASSERT_EQ(WaitForResult(transfer), TRANSFER_DONE);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], "GET /d/f.txt?x=1 HTTP/1.0\r\n"
                                    "User-Agent: Mozilla/4.0 (compatible; kelvex)\r\n"
                                    "Host: 127.0.0.1\r\n"
                                    "Connection: close\r\n\r\n");
}

TEST(HTTPTransfer, BodyStaysEmptyWhileRunning)
{
    LoopbackServer server;
    server.Queue({"HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc", 20000, true});
    HTTPTransfer transfer;
    transfer.FetchUrl(server.Url());
    ASSERT_TRUE(server.WaitForRequests(1));
    for (int i = 0; i < 20 && transfer.mBody.empty(); ++i)
        Sleep(10);
    EXPECT_EQ(transfer.ResultCode(), TRANSFER_RUNNING);
    EXPECT_EQ(transfer.Body(), "");
    transfer.Cancel();
    EXPECT_EQ(WaitForResult(transfer), TRANSFER_ABORTED);
}

TEST(HTTPTransfer, CancelEndsASilentTransferAsAborted)
{
    LoopbackServer server;
    server.Queue({"", 20000, true});
    HTTPTransfer transfer;
    transfer.FetchUrl(server.Url());
    ASSERT_TRUE(server.WaitForRequests(1));
    transfer.Cancel();
    // Each wait re-checks the stop flag every 100 ms.
    EXPECT_EQ(WaitForResult(transfer, 2000), TRANSFER_ABORTED);
}

TEST(HTTPTransfer, ASilentPeerTimesOut)
{
    LoopbackServer server;
    server.Queue({"", 20000, true});
    HTTPTransfer transfer;
    transfer.mIdleTimeoutMs = 300;
    transfer.FetchUrl(server.Url());
    EXPECT_EQ(WaitForResult(transfer), TRANSFER_SOCKET_FAILED);
}

TEST(HTTPTransfer, ABodyOverTheCapIsRefused)
{
    LoopbackServer server;
    std::string reply = "HTTP/1.0 200 OK\r\n\r\n" + std::string(kMaxTransferBodyBytes + 1024, 'x');
    server.Queue({reply, 0, true});
    HTTPTransfer transfer;
    transfer.FetchUrl(server.Url());
    EXPECT_EQ(WaitForResult(transfer, 30000), TRANSFER_BAD_STATUS);
    EXPECT_LE(transfer.Body().size(), kMaxTransferBodyBytes);
}

TEST(HTTPTransfer, ConnectionFailures)
{
    HTTPTransfer refused;
    refused.FetchUrl("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/");
    // The refusal shows in select's exception set; the failed wait for the
    // connection then names it.
    EXPECT_EQ(WaitForResult(refused), TRANSFER_CONNECT_FAILED);

    HTTPTransfer unknown;
    unknown.FetchUrl("http://no-such-host.invalid/");
    EXPECT_EQ(WaitForResult(unknown), TRANSFER_HOST_UNKNOWN);
}

TEST(HTTPTransfer, EveryRequestDrawsTwoNumbers)
{
    HTTPTransfer transfer;
    int first = transfer.mTransferId;
    transfer.SetUpRequest("http://h/");
    EXPECT_EQ(transfer.mTransferId, first + 2);
    EXPECT_EQ(transfer.mResult, TRANSFER_RUNNING);
    transfer.Clear();
    EXPECT_EQ(transfer.mTransferId, first + 3);
    EXPECT_EQ(transfer.mResult, TRANSFER_IDLE);
}

TEST(HTTPTransfer, UrlSplits)
{
    struct
    {
        const char* mUrl;
        const char* mScheme;
        const char* mHost;
        int mPort;
        const char* mPath;
    } cases[] = {
        {"http://h/a/b.txt", "http", "h", 80, "/a/b.txt"},
        {"http://h:8080", "http", "h", 8080, "/"},
        {"bare.host", "", "bare.host", 80, "/"},
        {"http://h:81/p:q", "http", "h", 81, "/p:q"},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.mUrl);
        HTTPTransfer transfer;
        transfer.SetUpRequest(each.mUrl);
        EXPECT_EQ(transfer.mScheme, each.mScheme);
        EXPECT_EQ(transfer.mHost, each.mHost);
        EXPECT_EQ(transfer.mPort, each.mPort);
        EXPECT_EQ(transfer.mPath, each.mPath);
    }
}

TEST(HTTPTransfer, AbsoluteUrls)
{
    struct
    {
        const char* mBase;
        const char* mRelative;
        const char* mResult;
    } cases[] = {
        {"http://h/d/f.txt", "g.png", "http://h/d/g.png"},
        {"http://h/d/f.txt", "/x.png", "http://h/x.png"},
        {"http://h", "g.png", "http://h/g.png"},
        {"http://h", "/x", "http://h/x"},
        {"http://h/d/", "http://o/z", "http://o/z"},
        {"", "/x", "/x"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(HTTPTransfer::AbsoluteUrl(each.mBase, each.mRelative), each.mResult)
            << each.mBase << " + " << each.mRelative;
}
