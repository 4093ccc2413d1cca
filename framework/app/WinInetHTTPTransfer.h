// One HTTP GET (or a POST the owner prepared) over WinInet on a worker thread
// of its own, for http and https URLs. The response is collected in memory or
// appended to an open file; the owner polls mResult until it leaves running.
#pragma once

#include <atomic>
#include <cstdio>
#include <string>

#include "framework/services/CriticalLock.h"

namespace Vesk
{

// Numbered as TransferResult where the meanings coincide.
enum WinInetResult
{
    WININET_DONE = 0,
    WININET_IDLE = 1,
    WININET_RUNNING = 2,
    WININET_NOT_FOUND = 3,
    WININET_BAD_STATUS = 4,
    WININET_FAILED = 6,
    WININET_BAD_URL = 8,
    WININET_READ_FAILED = 10,
    WININET_WRITE_FAILED = 11
};

class WinInetHTTPTransfer
{
public:
    WinInetHTTPTransfer();
    virtual ~WinInetHTTPTransfer();
    WinInetHTTPTransfer(const WinInetHTTPTransfer&) = delete;
    WinInetHTTPTransfer& operator=(const WinInetHTTPTransfer&) = delete;

    void GetUrl(const std::string& theUrl);
    void StartGet(const std::string& theUrl);
    void Reset();
    void Abort();
    void WaitForThread();
    std::string GetResultText();
    void SetResult(int theResult);

    void ParseUrl(const std::string& theUrl);
    void StartThread();

    std::string mRequestedUrl;
    std::string mUrl;
    std::string mScheme;
    std::string mUserName;
    std::string mPassword;
    std::string mHost;
    int mPort = 80;
    std::string mPath;
    std::string mVerb;
    std::string mUserAgent;
    std::string mExtraHeaders;
    std::string mPostData;
    FILE* mFile = nullptr;
    bool mWriteToFile = false;
    std::string mResultText;
    std::atomic<bool> mThreadRunning{false};
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mStop{false};
    std::atomic<bool> mFailed{false};
    std::atomic<int> mResult{WININET_IDLE};
    CriticalLock mFileLock;

private:
    static DWORD WINAPI ThreadProc(LPVOID theTransfer);
    void Run();
    void ReadBody(void* theRequest);
};

}
