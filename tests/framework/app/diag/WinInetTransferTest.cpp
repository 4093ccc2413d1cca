#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "LoopbackServer.h"
#include "ScratchFolder.h"
#include "framework/app/WinInetHTTPTransfer.h"

#include <wininet.h>

using namespace Vesk;

namespace
{
// A hang guard, not a speed check.
int WaitForResult(WinInetHTTPTransfer& theTransfer, int theLimitMs = 10000)
{
    for (int waited = 0; waited < theLimitMs && theTransfer.mBusy; waited += 5)
        Sleep(5);
    return theTransfer.mResult;
}

struct UrlCase
{
    const char* mUrl;
    int mResult;
    const char* mScheme;
    const char* mUserName;
    const char* mPassword;
    const char* mHost;
    int mPort;
    const char* mPath;
};
} // namespace

TEST(WinInetTransfer, UrlsSplitIntoTheirParts)
{
    const UrlCase cases[] = {
        {"https://host/p", WININET_RUNNING, "https", "", "", "host", 443, "/p"},
        {"http://host:8080", WININET_RUNNING, "http", "", "", "host", 8080, ""},
        {"HTTPS://host/", WININET_RUNNING, "HTTPS", "", "", "host", 80, "/"},
        {"http://me:secret@host:81/a/b?c=d", WININET_RUNNING, "http", "me", "secret", "host", 81, "/a/b?c=d"},
        {"https://me:secret@host/x", WININET_RUNNING, "https", "me", "secret", "host", 443, "/x"},
        {"http://me:@host", WININET_RUNNING, "http", "me", "", "host", 80, ""},
        {"http://host:1:2/", WININET_BAD_URL, "http", "", "", "", 80, "/"},
        {"http://me@host/", WININET_BAD_URL, "http", "", "", "", 80, "/"},
        {"http://me@host:81/", WININET_BAD_URL, "http", "", "", "", 80, "/"},
        {"http://me:a:b@host/", WININET_BAD_URL, "http", "me", "a:b", "", 80, "/"},
    };
    for (const UrlCase& each : cases)
    {
        SCOPED_TRACE(each.mUrl);
        WinInetHTTPTransfer transfer;
        transfer.ParseUrl(each.mUrl);
        EXPECT_EQ(transfer.mResult, each.mResult);
        EXPECT_EQ(transfer.mScheme, each.mScheme);
        EXPECT_EQ(transfer.mUserName, each.mUserName);
        EXPECT_EQ(transfer.mPassword, each.mPassword);
        EXPECT_EQ(transfer.mHost, each.mHost);
        EXPECT_EQ(transfer.mPort, each.mPort);
        EXPECT_EQ(transfer.mPath, each.mPath);
    }
}

TEST(WinInetTransfer, MalformedAuthorityStartsNoThread)
{
    WinInetHTTPTransfer transfer;
    transfer.GetUrl("http://host:1:2/");
    EXPECT_EQ(transfer.mResult, WININET_BAD_URL);
    EXPECT_FALSE(transfer.mBusy);
    EXPECT_EQ(transfer.mRequestedUrl, "http://host:1:2/");
}

namespace
{
struct ResponseCase
{
    const char* mName;
    std::string mReply;
    int mResult;
    std::string mBody;
};
} // namespace

TEST(WinInetTransfer, ResponsesEndWithTheirResultAndBody)
{
    LoopbackServer server;
    const std::string large(5000, 'x');

    const ResponseCase cases[] = {
        {"body over several reads", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 5000\r\n\r\n" + large,
         WININET_DONE, large},
        {"close delimited", "HTTP/1.0 200 OK\r\n\r\nuntil the end", WININET_DONE, "until the end"},
        {"not found", "HTTP/1.0 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", WININET_NOT_FOUND, ""},
        {"server error", "HTTP/1.0 500 Oops\r\nContent-Length: 0\r\n\r\n", WININET_BAD_STATUS, ""},
        {"body cut short", "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nabc", WININET_READ_FAILED, "abc"},
        {"nothing sent back", "", WININET_BAD_STATUS, ""},
        // Another scheme is never followed to from plain http.
        {"redirect to another scheme",
         "HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: ftp://127.0.0.1/\r\nContent-Length: 0\r\n\r\n",
         WININET_BAD_STATUS, ""},
    };
    for (const ResponseCase& each : cases)
    {
        SCOPED_TRACE(each.mName);
        server.Queue({each.mReply, 0, true});
        WinInetHTTPTransfer transfer;
        transfer.GetUrl(server.Url("/file"));
        ASSERT_EQ(WaitForResult(transfer), each.mResult);
        EXPECT_EQ(transfer.GetResultText(), each.mBody);
    }

}

TEST(WinInetTransfer, RefusedConnectionFails)
{
    WinInetHTTPTransfer transfer;
    transfer.GetUrl("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/");
    EXPECT_EQ(WaitForResult(transfer), WININET_BAD_STATUS);
}

TEST(WinInetTransfer, RedirectWithinHttpIsFollowed)
{
    LoopbackServer server;
    server.Queue({"HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: /moved\r\nContent-Length: 0\r\n\r\n", 0, true});
    server.Queue({"HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nhere", 0, true});
    WinInetHTTPTransfer transfer;
    transfer.GetUrl(server.Url("/first"));
    ASSERT_EQ(WaitForResult(transfer), WININET_DONE);
    EXPECT_EQ(transfer.GetResultText(), "here");
    std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rfind("GET /first HTTP/1.1\r\n", 0), 0u);
    EXPECT_EQ(requests[1].rfind("GET /moved HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(requests[0].find("User-Agent: Mozilla/4.0 (compatible; Opera 4.0)\r\n"), std::string::npos);
}

TEST(WinInetTransfer, CredentialsAreNotSentOverPlainHttp)
{
    LoopbackServer server;
    server.Queue({"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", 0, true});
    WinInetHTTPTransfer transfer;
    transfer.GetUrl("http://me:secret@127.0.0.1:" + std::to_string(server.mPort) + "/private");
    ASSERT_EQ(WaitForResult(transfer), WININET_DONE);
    std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].find("Authorization"), std::string::npos);
    EXPECT_EQ(requests[0].find("secret"), std::string::npos);
}

TEST(WinInetTransfer, PreparedPostSendsHeadersAndBody)
{
    LoopbackServer server;
    server.Queue({"HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\nthanks", 0, true});
    WinInetHTTPTransfer transfer;
    transfer.ParseUrl(server.Url("/report"));
    transfer.mVerb = "POST";
    transfer.mUserAgent = "tester";
    transfer.mExtraHeaders = "Content-Type: text/plain\r\nX-Kind: crash\r\n";
    transfer.mPostData = "a=1&b=2";
    transfer.StartThread();
    ASSERT_EQ(WaitForResult(transfer), WININET_DONE);
    EXPECT_EQ(transfer.GetResultText(), "thanks");
    std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    EXPECT_EQ(request.rfind("POST /report HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(request.find("Content-Type: text/plain\r\n"), std::string::npos);
    EXPECT_NE(request.find("X-Kind: crash\r\n"), std::string::npos);
    EXPECT_EQ(request.substr(request.size() - 7), "a=1&b=2");
}

TEST(WinInetTransfer, BodyIsAppendedToTheFileWhichIsThenClosed)
{
    ScratchFolder folder;
    {
        std::ofstream out("download.bin", std::ios::binary);
        out << "old:";
    }
    LoopbackServer server;
    server.Queue({"HTTP/1.0 200 OK\r\nContent-Length: 3\r\n\r\nnew", 0, true});
    WinInetHTTPTransfer transfer;
    transfer.ParseUrl(server.Url("/file"));
    transfer.mVerb = "GET";
    transfer.mFile = std::fopen("download.bin", "ab+");
    ASSERT_NE(transfer.mFile, nullptr);
    transfer.mWriteToFile = true;
    transfer.StartThread();
    ASSERT_EQ(WaitForResult(transfer), WININET_DONE);
    EXPECT_EQ(transfer.mFile, nullptr);
    EXPECT_FALSE(transfer.mWriteToFile);
    EXPECT_EQ(transfer.GetResultText(), "");
    std::ifstream in("download.bin", std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "old:new");
}

TEST(WinInetTransfer, AbortEndsWithFailure)
{
    LoopbackServer server;
    // Silent for a while, then closes: the abort lands while the request waits.
    server.Queue({"", 500, true});
    WinInetHTTPTransfer transfer;
    transfer.GetUrl(server.Url("/slow"));
    transfer.Abort();
    EXPECT_EQ(WaitForResult(transfer), WININET_FAILED);
}

TEST(WinInetTransfer, ResetReturnsToIdle)
{
    LoopbackServer server;
    server.Queue({"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", 0, true});
    WinInetHTTPTransfer transfer;
    transfer.GetUrl(server.Url("/"));
    transfer.Reset();
    EXPECT_FALSE(transfer.mThreadRunning);
    EXPECT_EQ(transfer.mResult, WININET_IDLE);
    EXPECT_EQ(transfer.GetResultText(), "");
    EXPECT_TRUE(transfer.mHost.empty());
}

TEST(WinInetTransfer, RedirectChangingSchemeNeedsItsFlag)
{
    LoopbackServer server;
    server.Queue({"HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: https://127.0.0.1:" +
                      std::to_string(server.mPort) + "/\r\nContent-Length: 0\r\n\r\n",
                  0, true});
    HINTERNET internet = InternetOpenA("tester", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    HINTERNET connection = InternetConnectA(internet, "127.0.0.1", (INTERNET_PORT)server.mPort, nullptr, nullptr,
                                            INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET request = HttpOpenRequestA(connection, "GET", "/", nullptr, nullptr, nullptr, 0, 0);
    ASSERT_NE(request, nullptr);
    HttpSendRequestA(request, nullptr, 0, nullptr, 0);
    DWORD status = 0;
    DWORD length = sizeof(status);
    ASSERT_TRUE(HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr));
    EXPECT_EQ(status, 302u);
    EXPECT_EQ(server.Requests().size(), 1u);
    for (HINTERNET handle : {request, connection, internet})
        EXPECT_TRUE(InternetCloseHandle(handle));
}
