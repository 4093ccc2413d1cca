#include "tools/nimbrel-launcher/CurlDownload.h"

#include <cstring>

#include "win32/Utf16Text.h"

namespace
{
std::string Utf8Of(const std::u16string& text)
{
    return Win32Host::Utf8FromWide(text.c_str());
}

std::u16string Utf16Of(const std::string& text)
{
    return Win32Host::WideFromUtf8(text.c_str());
}
} // namespace

CurlDownload::CurlDownload(const TransferLimits& limits) : mLimits(limits) {}

CurlDownload::~CurlDownload()
{
    Stop();
    SysFreeString(mResponse);
}

HRESULT STDMETHODCALLTYPE CurlDownload::QueryInterface(REFIID iid, void** out)
{
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown))
        return E_NOINTERFACE;
    AddRef();
    *out = static_cast<IUnknown*>(this);
    return S_OK;
}

ULONG STDMETHODCALLTYPE CurlDownload::AddRef()
{
    return ULONG(++mRefs);
}

ULONG STDMETHODCALLTYPE CurlDownload::Release()
{
    int left = --mRefs;
    if (left == 0)
        delete this;
    return ULONG(left);
}

void CurlDownload::SetDestinationFile(BSTR path)
{
    mDestination = Utf8Of(std::u16string(path != nullptr ? path : u"", SysStringLen(path)));
}

void CurlDownload::Stop()
{
    if (mEasy != nullptr)
    {
        curl_multi_remove_handle(mMulti, mEasy);
        curl_easy_cleanup(mEasy);
        mEasy = nullptr;
    }
    if (mMulti != nullptr)
    {
        curl_multi_cleanup(mMulti);
        mMulti = nullptr;
    }
    if (mFile != nullptr)
    {
        std::fclose(mFile);
        mFile = nullptr;
    }
}

void CurlDownload::Start(BSTR address)
{
    Stop();
    mBody.clear();
    mReceived = 0;
    mTooLarge = false;
    mStatus = 3;
    std::string url = Utf8Of(std::u16string(address != nullptr ? address : u"", SysStringLen(address)));
    if (!mDestination.empty())
    {
        mFile = std::fopen(mDestination.c_str(), "wb");
        if (mFile == nullptr)
            return;
    }
    mMulti = curl_multi_init();
    mEasy = curl_easy_init();
    if (mMulti == nullptr || mEasy == nullptr)
    {
        Stop();
        return;
    }
    curl_easy_setopt(mEasy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(mEasy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(mEasy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(mEasy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(mEasy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(mEasy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(mEasy, CURLOPT_CONNECTTIMEOUT, mLimits.mConnectSeconds);
    curl_easy_setopt(mEasy, CURLOPT_TIMEOUT, mLimits.mTotalSeconds);
    curl_easy_setopt(mEasy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(mEasy, CURLOPT_WRITEFUNCTION, &CurlDownload::OnData);
    curl_easy_setopt(mEasy, CURLOPT_WRITEDATA, this);
    curl_multi_add_handle(mMulti, mEasy);
    mStatus = 2;
}

size_t CurlDownload::OnData(char* data, size_t size, size_t count, void* self)
{
    auto* download = static_cast<CurlDownload*>(self);
    size_t bytes = size * count;
    long long cap = download->mFile != nullptr ? download->mLimits.mMaxFileBytes : download->mLimits.mMaxTextBytes;
    if (download->mReceived + (long long)bytes > cap)
    {
        download->mTooLarge = true;
        return 0; // stops the transfer
    }
    download->mReceived += bytes;
    if (download->mFile != nullptr)
        return std::fwrite(data, 1, bytes, download->mFile);
    download->mBody.append(data, bytes);
    return bytes;
}

void CurlDownload::Update()
{
    if (mStatus != 2 || mMulti == nullptr)
        return;
    int running = 0;
    curl_multi_perform(mMulti, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(mMulti, &queued))
    {
        if (message->msg == CURLMSG_DONE)
            Finish(message->data.result);
    }
}

void CurlDownload::Finish(CURLcode result)
{
    bool ok = result == CURLE_OK && !mTooLarge;
    if (mFile != nullptr)
    {
        ok = std::fclose(mFile) == 0 && ok;
        mFile = nullptr;
    }
    Stop();
    if (ok && mDestination.empty())
    {
        SysFreeString(mResponse);
        std::u16string text = Utf16Of(mBody);
        mResponse = SysAllocStringLen(text.c_str(), UINT(text.size()));
    }
    mStatus = ok ? 0 : 3;
}

void CurlDownload::Cancel()
{
    bool running = mStatus == 2;
    Stop();
    if (running)
        mStatus = 3;
}
