#include "framework/app/HTTPTransfer.h"

#include <winsock.h>

#include <cstdlib>

#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"

namespace Vesk
{

int gNextTransferId = 1;
HTTPTransfer gReportTransfer;
std::string gReportServer;

namespace
{
const char* const kUserAgent = "Mozilla/4.0 (compatible; kelvex)";
const int kHttpStatusRecord = 17;
const int kSelectWaitUs = 100000;

bool StartsWith(const std::string& theText, const char* thePrefix)
{
    return theText.compare(0, std::char_traits<char>::length(thePrefix), thePrefix) == 0;
}

// A Content-Length value: decimal digits only, no sign, and small enough for
// an int; anything else is refused.
bool ParseContentLength(const std::string& theText, int& theLength)
{
    if (theText.empty() || theText.size() > 10)
        return false;
    long long value = 0;
    for (char c : theText)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    if (value > 0x7FFFFFFF)
        return false;
    theLength = (int)value;
    return true;
}
} // namespace

HTTPTransfer::HTTPTransfer()
    : mTransferId(gNextTransferId++), mSocket(0), mPort(80), mContentLength(0), mInProgress(false),
      mThreadRunning(false), mStop(false), mAborted(false), mResult(TRANSFER_IDLE), mSyncedResult(TRANSFER_IDLE),
      mIdleTimeoutMs(kDefaultTransferIdleTimeoutMs)
{
}

HTTPTransfer::~HTTPTransfer()
{
    Cancel();
    while (mThreadRunning)
        Sleep(20);
}

void HTTPTransfer::FetchUrl(const std::string& theUrl)
{
    SetUpRequest(theUrl);
    mSendText = "GET " + mPath + " HTTP/1.0\r\n" + "User-Agent: " + kUserAgent + "\r\n" + "Host: " + mHost +
                "\r\n" + "Connection: close\r\n" + "\r\n";
    LaunchThread();
}

void HTTPTransfer::FetchRelative(const std::string& theBaseUrl, const std::string& theRelativeUrl)
{
    mBaseUrl = theBaseUrl;
    mRelativeUrl = theRelativeUrl;
    FetchUrl(AbsoluteUrl(theBaseUrl, theRelativeUrl));
}

void HTTPTransfer::SendRequestText(const std::string& theText)
{
    HTTPTransfer& transfer = gReportTransfer;
    transfer.SetUpRequest(gReportServer);
    transfer.mBaseUrl.clear();
    transfer.mRelativeUrl.clear();
    transfer.mSendText = theText;
    transfer.LaunchThread();
}

void HTTPTransfer::Cancel()
{
    mAborted = true;
    mStop = true;
}

void HTTPTransfer::Clear()
{
    if (mThreadRunning)
    {
        Cancel();
        WaitDone();
    }
    mTransferId = gNextTransferId++;
    mResult = TRANSFER_IDLE;
    mSyncedResult = TRANSFER_IDLE;
    mBody.clear();
    mUrl.clear();
    mSendText.clear();
    mPath.clear();
    mInProgress = false;
    mStop = false;
    mAborted = false;
}

void HTTPTransfer::WaitDone()
{
    // Only a worker can end the wait: during playback results arrive with
    // later updates, which cannot run while this waits.
    while (mInProgress && mThreadRunning)
    {
        SyncDemoState();
        Sleep(20);
    }
    SyncDemoState();
}

int HTTPTransfer::ResultCode()
{
    SyncDemoState();
    return mResult;
}

std::string HTTPTransfer::Body()
{
    if (mResult == TRANSFER_RUNNING)
        return std::string();
    SyncDemoState();
    return mBody;
}

std::string HTTPTransfer::AbsoluteUrl(const std::string& theBaseUrl, const std::string& theRelativeUrl)
{
    if (StartsWith(theRelativeUrl, "http://"))
        return theRelativeUrl;
    if (!theRelativeUrl.empty() && theRelativeUrl[0] == '/')
    {
        size_t slash = theBaseUrl.size() > 7 ? theBaseUrl.find('/', 7) : std::string::npos;
        if (slash == std::string::npos)
            return theBaseUrl + theRelativeUrl;
        return theBaseUrl.substr(0, slash) + theRelativeUrl;
    }
    size_t last = theBaseUrl.rfind('/');
    if (last != std::string::npos && last >= 7)
        return theBaseUrl.substr(0, last + 1) + theRelativeUrl;
    return theBaseUrl + "/" + theRelativeUrl;
}

void HTTPTransfer::SetUpRequest(const std::string& theUrl)
{
    // 1. Every request consumes two numbers.
    Clear();
    mTransferId = gNextTransferId++;

    // 2.
    mUrl = theUrl;
    mStop = false;
    mAborted = false;
    mResult = TRANSFER_RUNNING;
    mBody.clear();
    mContentLength = 0;
    mPort = 80;
    mScheme.clear();

    // 3.
    size_t hostStart = 0;
    size_t slashes = theUrl.find("//");
    if (slashes != std::string::npos)
    {
        mScheme = slashes > 0 ? theUrl.substr(0, slashes - 1) : std::string();
        hostStart = slashes + 2;
    }

    // 4.
    size_t hostEnd = theUrl.find('/', hostStart);
    if (hostEnd == std::string::npos)
    {
        mHost = theUrl.substr(hostStart);
        mPath = "/";
    }
    else
    {
        mHost = theUrl.substr(hostStart, hostEnd - hostStart);
        mPath = theUrl.substr(hostEnd);
    }

    // 5.
    size_t colon = mHost.find(':');
    if (colon != std::string::npos)
    {
        mPort = std::atoi(mHost.c_str() + colon + 1) & 0xFFFF;
        mHost.erase(colon);
    }
}

void HTTPTransfer::LaunchThread()
{
    mInProgress = true;
    if (gApplication && gApplication->mPlayingDemo)
        return;
    mThreadRunning = true;
    if (_beginthread(&HTTPTransfer::ThreadEntry, 0, this) == (uintptr_t)-1)
    {
        mThreadRunning = false;
        mInProgress = false;
        mResult = TRANSFER_SOCKET_FAILED;
    }
}

void HTTPTransfer::ThreadEntry(void* theTransfer)
{
    ((HTTPTransfer*)theTransfer)->RunTransfer();
}

void HTTPTransfer::SetResult(int theResult)
{
    mResult = theResult;
    mStop = true;
}

bool HTTPTransfer::WaitSocket(bool forRead, bool forWrite)
{
    SOCKET s = (SOCKET)mSocket;
    int waitedMs = 0;
    while (!mStop)
    {
        fd_set readSet, writeSet, exceptSet;
        FD_ZERO(&readSet);
        FD_ZERO(&writeSet);
        FD_ZERO(&exceptSet);
        if (forRead)
            FD_SET(s, &readSet);
        if (forWrite)
            FD_SET(s, &writeSet);
        FD_SET(s, &exceptSet);
        timeval timeout = {0, kSelectWaitUs};
        int ready = select(0, &readSet, &writeSet, &exceptSet, &timeout);
        if (ready == SOCKET_ERROR || FD_ISSET(s, &exceptSet))
        {
            SetResult(TRANSFER_SOCKET_FAILED);
            return false;
        }
        if (FD_ISSET(s, &readSet) || FD_ISSET(s, &writeSet))
            return true;
        // A peer that neither answers nor closes would hold the worker
        // forever.
        waitedMs += kSelectWaitUs / 1000;
        if (mIdleTimeoutMs > 0 && waitedMs >= mIdleTimeoutMs)
        {
            SetResult(TRANSFER_SOCKET_FAILED);
            return false;
        }
    }
    return true;
}

void HTTPTransfer::RunTransfer()
{
    // 1.
    WSADATA data;
    WSAStartup(0x0101, &data);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    mSocket = s == INVALID_SOCKET ? 0 : (uintptr_t)s;
    if (s == INVALID_SOCKET)
        SetResult(TRANSFER_SOCKET_FAILED);
    else
    {
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
    }

    if (!mStop)
    {
        // 2.
        u_long address = inet_addr(mHost.c_str());
        if (address == INADDR_NONE)
        {
            hostent* host = gethostbyname(mHost.c_str());
            address = INADDR_NONE;
            if (host && host->h_addr_list && host->h_addr)
                address = ((in_addr*)host->h_addr)->s_addr;
            if (address == INADDR_NONE)
                SetResult(TRANSFER_HOST_UNKNOWN);
        }

        // 3.
        if (!mStop)
        {
            sockaddr_in target = {};
            target.sin_family = AF_INET;
            target.sin_port = htons((u_short)mPort);
            target.sin_addr.s_addr = address;
            if (connect(s, (const sockaddr*)&target, sizeof(target)) != 0)
            {
                if (WSAGetLastError() != WSAEWOULDBLOCK)
                    SetResult(TRANSFER_CONNECT_FAILED);
                if (!WaitSocket(false, true))
                    SetResult(TRANSFER_CONNECT_FAILED);
            }
        }

        // 4.
        while (!mSendText.empty() && !mStop)
        {
            WaitSocket(false, true);
            if (mStop)
                break;
            int sent = send(s, mSendText.data(), (int)mSendText.size(), 0);
            if (sent <= 0)
                SetResult(TRANSFER_SEND_FAILED);
            else
                mSendText.erase(0, (size_t)sent);
        }

        // 5.
        if (!mStop)
            ReadResponse([this, s](char* theData, int theCount) {
                WaitSocket(true, false);
                return recv(s, theData, theCount, 0);
            });
    }

    // 7.
    if (s != INVALID_SOCKET)
        closesocket(s);
    mSocket = 0;
    WSACleanup();
    if (mAborted)
        mResult = TRANSFER_ABORTED;
    else if (mResult == TRANSFER_RUNNING)
        mResult = TRANSFER_DONE;
    mInProgress = false;
    mThreadRunning = false;
}

void HTTPTransfer::ReadResponse(const std::function<int(char*, int)>& theReceive)
{
    std::string received;
    size_t p = 0;
    bool inHeaders = true;
    bool chunked = false;
    size_t chunkLeft = 0;
    size_t contentLeft = 0;
    bool hasContentLength = false;
    bool moved = false;

    while (!mStop)
    {
        // 1.
        if (!moved)
        {
            char data[256];
            int got = theReceive(data, (int)sizeof(data));
            if (got <= 0)
                return;
            received.append(data, (size_t)got);
        }
        moved = false;
        size_t before = p;

        if (inHeaders)
        {
            // 2.
            size_t end = received.find("\r\n", p);
            if (end == std::string::npos)
            {
                if (received.size() - p > kMaxTransferLineBytes)
                    SetResult(TRANSFER_BAD_STATUS);
                continue;
            }
            std::string line = received.substr(p, end - p);
            p = end + 2;
            if (StartsWith(line, "HTTP/1."))
            {
                // "HTTP/1.x NNN": a line too short to hold the code is a bad status.
                std::string code = line.size() >= 12 ? line.substr(9, 3) : std::string();
                if (code == "404")
                    SetResult(TRANSFER_NOT_FOUND);
                else if (code != "200")
                    SetResult(TRANSFER_BAD_STATUS);
            }
            else if (line == "Transfer-Encoding: chunked")
                chunked = true;
            else if (StartsWith(line, "Transfer-Encoding: "))
            {
                if (line.substr(19) != "identity")
                    chunked = true;
            }
            else if (StartsWith(line, "Content-Length: "))
            {
                int length = 0;
                if (!ParseContentLength(line.substr(16), length))
                    SetResult(TRANSFER_BAD_STATUS);
                else
                {
                    mContentLength = length;
                    contentLeft = (size_t)length;
                    hasContentLength = length > 0;
                }
            }
            else if (line.empty())
                inHeaders = false;
        }
        else if (chunked)
        {
            // 3.
            if (chunkLeft == 0)
            {
                size_t end = p <= received.size() ? received.find("\r\n", p) : std::string::npos;
                if (end == std::string::npos)
                {
                    if (p < received.size() && received.size() - p > kMaxTransferLineBytes)
                        return;
                    continue;
                }
                int size = 0;
                if (!ParseInt("0x" + TrimSpaces(received.substr(p, end - p)), size) || size <= 0)
                    return;
                p = end + 2;
                chunkLeft = (size_t)size;
            }
            if (p >= received.size())
                continue;
            size_t n = std::min(chunkLeft, received.size() - p);
            if (mBody.size() + n > kMaxTransferBodyBytes)
            {
                SetResult(TRANSFER_BAD_STATUS);
                return;
            }
            mBody.append(received, p, n);
            p += n;
            chunkLeft -= n;
            if (chunkLeft == 0)
                p += 2;
        }
        else if (hasContentLength)
        {
            // 4.
            size_t n = p < received.size() ? std::min(contentLeft, received.size() - p) : 0;
            if (mBody.size() + n > kMaxTransferBodyBytes)
            {
                SetResult(TRANSFER_BAD_STATUS);
                return;
            }
            mBody.append(received, p, n);
            p += n;
            contentLeft -= n;
            if (contentLeft == 0)
                return;
        }
        else
        {
            // 5.
            if (p < received.size())
            {
                if (mBody.size() + (received.size() - p) > kMaxTransferBodyBytes)
                {
                    SetResult(TRANSFER_BAD_STATUS);
                    return;
                }
                mBody.append(received, p, std::string::npos);
                p = received.size();
            }
        }

        moved = p != before;
        // Consumed bytes are dropped so the text holds at most one pending line.
        if (p >= 4096 && p <= received.size())
        {
            received.erase(0, p);
            p = 0;
            before = 0;
        }
    }
}

void HTTPTransfer::SyncDemoState()
{
    VeskAppBase* app = gApplication;
    if (!app || !app->mDemoBuffer)
        return;
    Buffer& stream = *app->mDemoBuffer;
    if (app->mPlayingDemo)
    {
        if (app->mClosedByUser || !app->DemoRecordDue())
            return;
        if (app->mDemoRecordIsMouse || app->mDemoRecordKind != kHttpStatusRecord)
            return;
        int position = stream.mReadBitPos;
        int id = (int)stream.FetchInt32();
        if (id != mTransferId)
        {
            stream.mReadBitPos = position;
            return;
        }
        mResult = stream.FetchByte();
        mBody = stream.FetchText();
        mSyncedResult = mResult;
        app->mDemoNeedHeader = true;
    }
    else if (app->mRecordingDemo && mResult != mSyncedResult)
    {
        int result = mResult;
        app->DemoWriteUpdateDelta();
        stream.PutBits(0, 1);
        stream.PutBits(kHttpStatusRecord, 5);
        stream.PutInt32((uint32_t)mTransferId);
        stream.PutByte((uint8_t)result);
        // the owner sees the body the record can hold, as a replay will
        if (result != TRANSFER_RUNNING && mBody.size() > static_cast<size_t>(Buffer::kMaxTextLength))
            mBody.resize(Buffer::kMaxTextLength);
        stream.PutText(result == TRANSFER_RUNNING ? std::string() : mBody);
        mSyncedResult = result;
    }
}

} // namespace Vesk
