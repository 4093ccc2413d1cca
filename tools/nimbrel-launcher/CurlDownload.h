// The launcher's download object: one libcurl transfer at a time over
// http or https, advanced without blocking by Update. Bodies go to the
// destination file (packages) or to memory (texts), each capped in size.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "updater/NimbrelInterfaces.h"

struct TransferLimits
{
    long mConnectSeconds = 15;
    long mTotalSeconds = 600;
    long long mMaxFileBytes = 1ll << 30;
    long long mMaxTextBytes = 1 << 20;
};

class CurlDownload : public IContentDownload
{
public:
    explicit CurlDownload(const TransferLimits& limits);
    ~CurlDownload() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    void Update() override;
    int GetStatus() override { return mStatus; }
    void Start(BSTR address) override;
    void Cancel() override;
    BSTR GetResponseText() override { return mResponse; }
    void ReservedSlot6() override {}
    void ReservedSlot7() override {}
    void SetDestinationFile(BSTR path) override;

private:
    static size_t OnData(char* data, size_t size, size_t count, void* self);
    void Stop();
    void Finish(CURLcode result);

    std::atomic<int> mRefs{0};
    TransferLimits mLimits;
    CURLM* mMulti = nullptr;
    CURL* mEasy = nullptr;
    int mStatus = 0;
    std::string mDestination;
    FILE* mFile = nullptr;
    std::string mBody;
    long long mReceived = 0;
    bool mTooLarge = false;
    BSTR mResponse = nullptr;
};
