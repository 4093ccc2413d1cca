// WinInet calls over libcurl's multi interface, so that a response is
// streamed: HttpSendRequestA drives the transfer until the first body bytes
// (or the end) and InternetReadFile drives it on, pausing curl while the
// reader has not caught up, which keeps at most one buffer of a body held.
#include <wininet.h>

#include <curl/curl.h>

#include <cstring>
#include <mutex>
#include <string>

namespace
{
// Stalls longer than this end the transfer, so a silent peer cannot hold the
// worker for ever.
constexpr long kStallSeconds = 30;
constexpr size_t kPauseAt = 64 * 1024;

enum class HandleKind
{
    Internet,
    Connection,
    Request
};

struct InternetHandle
{
    explicit InternetHandle(HandleKind theKind) : mKind(theKind) {}
    HandleKind mKind;
    std::string mAgent;
    std::string mHost;
    INTERNET_PORT mPort = 0;
    std::string mUserName;
    std::string mPassword;
    InternetHandle* mParent = nullptr;
    // Request only.
    std::string mVerb;
    std::string mPath;
    DWORD mFlags = 0;
    CURLM* mMulti = nullptr;
    CURL* mEasy = nullptr;
    curl_slist* mHeaders = nullptr;
    std::string mBody;
    std::string mPending;
    bool mPaused = false;
    bool mSent = false;
    bool mFinished = false;
    CURLcode mOutcome = CURLE_OK;
};

std::once_flag gCurlStarted;

InternetHandle* AsHandle(HINTERNET theHandle, HandleKind theKind)
{
    InternetHandle* handle = static_cast<InternetHandle*>(theHandle);
    if (handle == nullptr || handle->mKind != theKind)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return handle;
}

size_t TakeBody(char* theData, size_t theSize, size_t theCount, void* theRequest)
{
    InternetHandle* request = static_cast<InternetHandle*>(theRequest);
    if (request->mPending.size() >= kPauseAt)
    {
        request->mPaused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    request->mPending.append(theData, theSize * theCount);
    return theSize * theCount;
}

// One round of the multi loop; false once the transfer has ended.
bool Drive(InternetHandle* theRequest)
{
    if (theRequest->mFinished)
        return false;
    if (theRequest->mPaused && theRequest->mPending.size() < kPauseAt)
    {
        theRequest->mPaused = false;
        curl_easy_pause(theRequest->mEasy, CURLPAUSE_CONT);
    }
    int running = 0;
    curl_multi_perform(theRequest->mMulti, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(theRequest->mMulti, &queued))
    {
        if (message->msg == CURLMSG_DONE)
        {
            theRequest->mFinished = true;
            theRequest->mOutcome = message->data.result;
        }
    }
    if (running == 0)
        theRequest->mFinished = true;
    if (!theRequest->mFinished && theRequest->mPending.empty())
        curl_multi_poll(theRequest->mMulti, nullptr, 0, 100, nullptr);
    return !theRequest->mFinished;
}

// The protocols a redirect may lead to: its own scheme, and the other one
// only under the flag that allows that change.
const char* RedirectProtocols(DWORD theFlags)
{
    bool secure = (theFlags & INTERNET_FLAG_SECURE) != 0;
    if (secure)
        return (theFlags & INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP) ? "https,http" : "https";
    return (theFlags & INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS) ? "http,https" : "http";
}

void AddHeaderLines(InternetHandle* theRequest, const char* theHeaders, DWORD theLength)
{
    if (theHeaders == nullptr)
        return;
    std::string text = theLength == (DWORD)-1 ? std::string(theHeaders) : std::string(theHeaders, theLength);
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            theRequest->mHeaders = curl_slist_append(theRequest->mHeaders, text.substr(start, end - start).c_str());
        start = end + 2;
    }
}
} // namespace

HINTERNET InternetOpenA(LPCSTR agent, DWORD, LPCSTR, LPCSTR, DWORD)
{
    std::call_once(gCurlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    InternetHandle* handle = new InternetHandle(HandleKind::Internet);
    handle->mAgent = agent ? agent : "";
    return handle;
}

HINTERNET InternetConnectA(HINTERNET internet, LPCSTR serverName, INTERNET_PORT serverPort, LPCSTR userName,
                           LPCSTR password, DWORD service, DWORD, DWORD_PTR)
{
    InternetHandle* parent = AsHandle(internet, HandleKind::Internet);
    if (parent == nullptr)
        return nullptr;
    if (serverName == nullptr || *serverName == '\0' || service != INTERNET_SERVICE_HTTP)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    InternetHandle* handle = new InternetHandle(HandleKind::Connection);
    handle->mParent = parent;
    handle->mHost = serverName;
    handle->mPort = serverPort;
    handle->mUserName = userName ? userName : "";
    handle->mPassword = password ? password : "";
    return handle;
}

HINTERNET HttpOpenRequestA(HINTERNET connection, LPCSTR verb, LPCSTR objectName, LPCSTR, LPCSTR, LPCSTR*,
                           DWORD flags, DWORD_PTR)
{
    InternetHandle* parent = AsHandle(connection, HandleKind::Connection);
    if (parent == nullptr)
        return nullptr;
    InternetHandle* handle = new InternetHandle(HandleKind::Request);
    handle->mParent = parent;
    handle->mVerb = verb && *verb ? verb : "GET";
    handle->mPath = objectName && *objectName ? objectName : "/";
    if (handle->mPath[0] != '/')
        handle->mPath = "/" + handle->mPath;
    handle->mFlags = flags;
    return handle;
}

BOOL HttpSendRequestA(HINTERNET request, LPCSTR headers, DWORD headersLength, LPVOID optional, DWORD optionalLength)
{
    InternetHandle* handle = AsHandle(request, HandleKind::Request);
    if (handle == nullptr)
        return FALSE;
    if (handle->mSent)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    handle->mSent = true;
    const InternetHandle* connection = handle->mParent;
    bool secure = (handle->mFlags & INTERNET_FLAG_SECURE) != 0;
    std::string url = std::string(secure ? "https://" : "http://") + connection->mHost + ":" +
                      std::to_string(connection->mPort) + handle->mPath;

    CURL* easy = curl_easy_init();
    handle->mEasy = easy;
    handle->mMulti = curl_multi_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, connection->mParent->mAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocols(handle->mFlags));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kStallSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, TakeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, handle);
    if (!connection->mUserName.empty() || !connection->mPassword.empty())
    {
        curl_easy_setopt(easy, CURLOPT_USERNAME, connection->mUserName.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, connection->mPassword.c_str());
    }
    if (handle->mVerb == "POST")
    {
        if (optional != nullptr && optionalLength > 0)
            handle->mBody.assign(static_cast<const char*>(optional), optionalLength);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, handle->mBody.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, (long)handle->mBody.size());
    }
    else if (handle->mVerb != "GET")
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, handle->mVerb.c_str());
    AddHeaderLines(handle, headers, headersLength);
    if (handle->mHeaders != nullptr)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handle->mHeaders);
    curl_multi_add_handle(handle->mMulti, easy);

    while (handle->mPending.empty() && Drive(handle))
    {
    }
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    if (handle->mFinished && handle->mOutcome != CURLE_OK && status == 0)
    {
        SetLastError(ERROR_READ_FAULT);
        return FALSE;
    }
    return TRUE;
}

BOOL HttpQueryInfoA(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD bufferLength, LPDWORD)
{
    InternetHandle* handle = AsHandle(request, HandleKind::Request);
    if (handle == nullptr)
        return FALSE;
    long status = 0;
    if (handle->mEasy != nullptr)
        curl_easy_getinfo(handle->mEasy, CURLINFO_RESPONSE_CODE, &status);
    if ((infoLevel & 0xffff) != HTTP_QUERY_STATUS_CODE || status == 0 || buffer == nullptr || bufferLength == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (infoLevel & HTTP_QUERY_FLAG_NUMBER)
    {
        if (*bufferLength < sizeof(DWORD))
        {
            *bufferLength = sizeof(DWORD);
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return FALSE;
        }
        DWORD value = (DWORD)status;
        std::memcpy(buffer, &value, sizeof(value));
        *bufferLength = sizeof(DWORD);
        return TRUE;
    }
    std::string text = std::to_string(status);
    if (*bufferLength < text.size() + 1)
    {
        *bufferLength = (DWORD)text.size() + 1;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    *bufferLength = (DWORD)text.size();
    return TRUE;
}

BOOL InternetReadFile(HINTERNET file, LPVOID buffer, DWORD numberOfBytesToRead, LPDWORD numberOfBytesRead)
{
    InternetHandle* handle = AsHandle(file, HandleKind::Request);
    if (handle == nullptr || numberOfBytesRead == nullptr)
        return FALSE;
    *numberOfBytesRead = 0;
    if (!handle->mSent || (buffer == nullptr && numberOfBytesToRead > 0))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    while (handle->mPending.empty() && Drive(handle))
    {
    }
    if (handle->mPending.empty())
    {
        // A transfer cut short is an error, not the end of the body.
        if (handle->mOutcome != CURLE_OK)
        {
            SetLastError(ERROR_READ_FAULT);
            return FALSE;
        }
        return TRUE;
    }
    size_t count = std::min<size_t>(numberOfBytesToRead, handle->mPending.size());
    std::memcpy(buffer, handle->mPending.data(), count);
    handle->mPending.erase(0, count);
    *numberOfBytesRead = (DWORD)count;
    return TRUE;
}

BOOL InternetCloseHandle(HINTERNET internet)
{
    InternetHandle* handle = static_cast<InternetHandle*>(internet);
    if (handle == nullptr)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (handle->mEasy != nullptr)
    {
        curl_multi_remove_handle(handle->mMulti, handle->mEasy);
        curl_easy_cleanup(handle->mEasy);
        curl_multi_cleanup(handle->mMulti);
    }
    curl_slist_free_all(handle->mHeaders);
    delete handle;
    return TRUE;
}
