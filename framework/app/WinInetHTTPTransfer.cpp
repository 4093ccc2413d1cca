#include "framework/app/WinInetHTTPTransfer.h"

#include <windows.h>
#include <wininet.h>

namespace Vesk
{

namespace
{
constexpr DWORD kReadChunk = 1024;
}

WinInetHTTPTransfer::WinInetHTTPTransfer() = default;

WinInetHTTPTransfer::~WinInetHTTPTransfer()
{
    Abort();
    while (mBusy)
        Sleep(1);
}

void WinInetHTTPTransfer::GetUrl(const std::string& theUrl)
{
    mRequestedUrl = theUrl;
    StartGet(theUrl);
}

void WinInetHTTPTransfer::StartGet(const std::string& theUrl)
{
    ParseUrl(theUrl);
    mVerb = "GET";
    mUserAgent = "Mozilla/4.0 (compatible; Opera 4.0)";
    mExtraHeaders.clear();
    mPostData.clear();
    StartThread();
}

void WinInetHTTPTransfer::Reset()
{
    if (mBusy)
    {
        Abort();
        WaitForThread();
    }
    mResult = WININET_IDLE;
    mResultText.clear();
    mStop = false;
    mFailed = false;
    mUrl.clear();
    mScheme.clear();
    mUserName.clear();
    mPassword.clear();
    mHost.clear();
    mPort = 80;
    mPath.clear();
    mVerb.clear();
    mUserAgent.clear();
}

void WinInetHTTPTransfer::Abort()
{
    mStop = true;
    mFailed = true;
}

void WinInetHTTPTransfer::WaitForThread()
{
    while (mThreadRunning)
        Sleep(1);
}

std::string WinInetHTTPTransfer::GetResultText()
{
    if (mResult == WININET_RUNNING)
        return std::string();
    if (mWriteToFile && mFile != nullptr)
    {
        CriticalLockGuard guard(mFileLock);
        if (mFile == nullptr)
            return mResultText;
        long end = std::ftell(mFile);
        std::string text;
        if (end > 0 && std::fseek(mFile, 0, SEEK_SET) == 0)
        {
            text.resize((size_t)end);
            text.resize(std::fread(&text[0], 1, (size_t)end, mFile));
        }
        std::fseek(mFile, end < 0 ? 0 : end, SEEK_SET);
        return text;
    }
    return mResultText;
}

void WinInetHTTPTransfer::SetResult(int theResult)
{
    mResult = theResult;
    mStop = true;
}

void WinInetHTTPTransfer::ParseUrl(const std::string& theUrl)
{
    Reset();
    mUrl = theUrl;
    mStop = false;
    mFailed = false;
    mResult = WININET_RUNNING;
    mResultText.clear();

    size_t schemeEnd = theUrl.find("://");
    mScheme = theUrl.substr(0, schemeEnd);
    mPort = mScheme == "https" ? 443 : 80;

    std::string authority;
    if (schemeEnd != std::string::npos)
    {
        size_t start = schemeEnd + 3;
        size_t slash = theUrl.find('/', start);
        authority = theUrl.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash != std::string::npos)
            mPath = theUrl.substr(slash);
    }

    size_t at = authority.find('@');
    size_t firstColon = authority.find(':');
    size_t lastColon = authority.rfind(':');
    if (at == std::string::npos)
    {
        if (firstColon != lastColon)
            mResult = WININET_BAD_URL;
        else if (firstColon != std::string::npos)
        {
            mHost = authority.substr(0, firstColon);
            mPort = std::atoi(authority.c_str() + firstColon + 1);
        }
        else
            mHost = authority;
        return;
    }
    if (firstColon == std::string::npos || at < firstColon)
    {
        mResult = WININET_BAD_URL;
        return;
    }
    mUserName = authority.substr(0, firstColon);
    mPassword = authority.substr(firstColon + 1, at - firstColon - 1);
    if (firstColon == lastColon)
        mHost = authority.substr(at + 1);
    else if (lastColon < at)
        mResult = WININET_BAD_URL;
    else
    {
        mPort = std::atoi(authority.c_str() + lastColon + 1);
        mHost = authority.substr(at + 1, lastColon - at - 1);
    }
}

void WinInetHTTPTransfer::StartThread()
{
    if (mResult != WININET_RUNNING)
        return;
    mThreadRunning = true;
    mBusy = true;
    HANDLE thread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    if (thread == nullptr)
    {
        mThreadRunning = false;
        mBusy = false;
        mResult = WININET_WRITE_FAILED;
        return;
    }
    CloseHandle(thread);
}

DWORD WINAPI WinInetHTTPTransfer::ThreadProc(LPVOID theTransfer)
{
    WinInetHTTPTransfer* transfer = static_cast<WinInetHTTPTransfer*>(theTransfer);
    transfer->Run();
    transfer->mThreadRunning = false;
    transfer->mBusy = false;
    return 0;
}

void WinInetHTTPTransfer::Run()
{
    HINTERNET internet = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    bool secure = mScheme == "https";

    internet = InternetOpenA(mUserAgent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (internet == nullptr)
        mFailed = true;

    if (!mStop && !mFailed)
    {
        // Credentials would cross the network in the clear over plain http.
        const char* user = secure && !mUserName.empty() ? mUserName.c_str() : nullptr;
        const char* password = secure && !mPassword.empty() ? mPassword.c_str() : nullptr;
        connection = InternetConnectA(internet, mHost.c_str(), (INTERNET_PORT)(mPort & 0xffff), user, password,
                                      INTERNET_SERVICE_HTTP, INTERNET_FLAG_NO_CACHE_WRITE, 0);
        if (connection == nullptr)
            mFailed = true;
    }

    if (!mStop && !mFailed)
    {
        // A redirect from https down to http is refused, not followed.
        DWORD flags = INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
        if (secure)
            flags |= INTERNET_FLAG_SECURE;
        request = HttpOpenRequestA(connection, mVerb.c_str(), mPath.c_str(), nullptr, nullptr, nullptr, flags, 0);
        if (request == nullptr)
            mFailed = true;
    }

    if (!mStop && !mFailed)
    {
        bool sent;
        if (mVerb == "POST")
            sent = HttpSendRequestA(request, mExtraHeaders.c_str(), (DWORD)mExtraHeaders.size(), &mPostData[0],
                                    (DWORD)mPostData.size()) != FALSE;
        else
            sent = HttpSendRequestA(request, nullptr, 0, nullptr, 0) != FALSE;
        if (!sent)
            SetResult(WININET_BAD_STATUS);
    }

    if (!mStop && !mFailed)
    {
        DWORD status = 0;
        DWORD length = sizeof(status);
        if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr))
            mFailed = true;
        else if (status == 404)
            SetResult(WININET_NOT_FOUND);
        else if (status != 200)
            SetResult(WININET_BAD_STATUS);
    }

    if (!mStop && !mFailed)
        ReadBody(request);

    if (request != nullptr)
        InternetCloseHandle(request);
    if (connection != nullptr)
        InternetCloseHandle(connection);
    if (internet != nullptr)
        InternetCloseHandle(internet);

    if (mFailed)
        mResult = WININET_FAILED;
    else
    {
        int running = WININET_RUNNING;
        mResult.compare_exchange_strong(running, WININET_DONE);
    }
    CriticalLockGuard guard(mFileLock);
    if (mFile != nullptr)
        std::fclose(mFile);
    mFile = nullptr;
    mWriteToFile = false;
}

void WinInetHTTPTransfer::ReadBody(void* theRequest)
{
    char buffer[kReadChunk];
    while (!mStop && !mFailed)
    {
        DWORD count = 0;
        if (!InternetReadFile(theRequest, buffer, sizeof(buffer), &count))
        {
            SetResult(WININET_READ_FAILED);
            return;
        }
        if (count == 0)
            return;
        if (mWriteToFile && mFile != nullptr)
        {
            CriticalLockGuard guard(mFileLock);
            size_t written = std::fwrite(buffer, 1, count, mFile);
            std::fflush(mFile);
            if (written != count)
            {
                SetResult(WININET_WRITE_FAILED);
                return;
            }
        }
        else
            mResultText.append(buffer, count);
    }
}

}
