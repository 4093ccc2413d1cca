#include "tools/nimbrel-launcher/CurlDownload.h"

#include <cstring>

namespace
{
std::string Utf8Of(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
    {
        if (c < 0x80)
            out += char(c);
        else if (c < 0x800)
        {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
        else
        {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// UTF-8 to UTF-16 for response texts; a broken sequence becomes U+FFFD.
std::u16string Utf16Of(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();)
    {
        unsigned char c = text[i];
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : -1;
        if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0))
        {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        uint32_t value = extra == 0 ? c : c & (extra == 1 ? 0x1F : 0x0F);
        bool ok = true;
        for (int k = 1; k <= extra; ++k)
        {
            unsigned char next = text[i + k];
            ok = ok && (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        out += ok ? char16_t(value) : u'\uFFFD';
        i += ok ? extra + 1 : 1;
    }
    return out;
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
