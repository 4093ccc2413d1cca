// One HTTP/1.0 GET, or one prepared request text, run over WinSock on a
// worker thread of its own. The owner polls ResultCode until the transfer
// leaves TRANSFER_RUNNING; every result change the owner sees goes through
// the application's demo stream, so a played demo repeats the recording.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace Vesk
{

enum TransferResult
{
    TRANSFER_DONE = 0,
    TRANSFER_IDLE = 1,
    TRANSFER_RUNNING = 2,
    TRANSFER_NOT_FOUND = 3,
    TRANSFER_BAD_STATUS = 4,
    TRANSFER_ABORTED = 5,
    TRANSFER_SOCKET_FAILED = 6,
    TRANSFER_HOST_UNKNOWN = 7,
    TRANSFER_CONNECT_FAILED = 8,
    TRANSFER_SEND_FAILED = 9
};

// The most response body bytes a transfer keeps; a longer body ends the
// transfer as TRANSFER_BAD_STATUS.
const size_t kMaxTransferBodyBytes = 16 * 1024 * 1024;
// The longest header line (or chunk-size line) accepted.
const size_t kMaxTransferLineBytes = 64 * 1024;
// A connection that shows no progress for this long fails.
const int kDefaultTransferIdleTimeoutMs = 30000;

class HTTPTransfer
{
public:
    int mTransferId;
    uintptr_t mSocket;
    std::string mSendText;
    std::string mBaseUrl;
    std::string mRelativeUrl;
    std::string mUrl;
    std::string mScheme;
    std::string mHost;
    int mPort;
    std::string mPath;
    int mContentLength;
    std::string mBody;
    std::atomic<bool> mInProgress;
    std::atomic<bool> mThreadRunning;
    std::atomic<bool> mStop;
    std::atomic<bool> mAborted;
    std::atomic<int> mResult;
    int mSyncedResult;
    int mIdleTimeoutMs;

public:
    HTTPTransfer();
    virtual ~HTTPTransfer();

    void FetchUrl(const std::string& theUrl);
    void FetchRelative(const std::string& theBaseUrl, const std::string& theRelativeUrl);
    // Sends a complete request to port 80 of gReportServer on gReportTransfer.
    static void SendRequestText(const std::string& theText);
    void Cancel();
    void Clear();
    void WaitDone();
    int ResultCode();
    std::string Body();

    static std::string AbsoluteUrl(const std::string& theBaseUrl, const std::string& theRelativeUrl);
    void SetUpRequest(const std::string& theUrl);
    void LaunchThread();
    void SetResult(int theResult);
    bool WaitSocket(bool forRead, bool forWrite);
    void RunTransfer();
    void SyncDemoState();
    // Reads one response from theReceive (which fills up to the given count
    // of bytes and returns how many, 0 or less at the end) into the result
    // and the body.
    void ReadResponse(const std::function<int(char*, int)>& theReceive);

private:
    static void ThreadEntry(void* theTransfer);
};

extern int gNextTransferId;
extern HTTPTransfer gReportTransfer;
extern std::string gReportServer;

} // namespace Vesk
