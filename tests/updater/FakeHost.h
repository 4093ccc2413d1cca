// An in-process launcher for the manager tests: a host whose downloads are
// served from a map of address -> body (or a status), advancing one step
// per Update, and whose random numbers are set by the test.
#pragma once

#include <atomic>
#include <deque>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "updater/NimbrelInterfaces.h"

namespace FakeHost
{
template <class Interface> class Counted : public Interface
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++mRefs); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        int left = --mRefs;
        if (left == 0)
            delete this;
        return ULONG(left);
    }
    std::atomic<int> mRefs{0};
};

struct Server
{
    std::map<std::string, std::string> mFiles; // address -> body; missing means status 3
    std::vector<std::string> mRequests;
    int mStepsPerTransfer = 1;
    std::map<std::string, std::string> mReplacements; // served instead (a lying server)
    std::map<std::string, uint64_t> mHoleSizes; // the body padded with a hole up to this size
};

class Download : public Counted<IContentDownload>
{
public:
    explicit Download(Server& server) : mServer(server) {}
    void Update() override
    {
        if (mStatus == 2 && --mStepsLeft <= 0)
            Finish();
    }
    int GetStatus() override { return mStatus; }
    void Start(BSTR address) override
    {
        mAddress = TestSupport::Utf8(VeskCommon::WideFromBstr(address));
        mServer.mRequests.push_back(mAddress);
        mStatus = 2;
        mStepsLeft = mServer.mStepsPerTransfer;
    }
    void Cancel() override
    {
        ++mCancels;
        if (mStatus == 2)
            mStatus = 3;
    }
    BSTR GetResponseText() override { return mResponse; }
    void ReservedSlot6() override {}
    void ReservedSlot7() override {}
    void SetDestinationFile(BSTR path) override
    {
        mDestination = TestSupport::Utf8(VeskCommon::WideFromBstr(path));
    }
    ~Download() override { SysFreeString(mResponse); }

    int mCancels = 0;
    std::string mDestination;

private:
    void Finish()
    {
        auto found = mServer.mReplacements.find(mAddress);
        if (found == mServer.mReplacements.end())
            found = mServer.mFiles.find(mAddress);
        if (found == mServer.mFiles.end())
        {
            mStatus = 3;
            return;
        }
        if (!mDestination.empty())
        {
            TestSupport::WriteFile(mDestination, found->second);
            auto hole = mServer.mHoleSizes.find(mAddress);
            if (hole != mServer.mHoleSizes.end())
                std::filesystem::resize_file(mDestination, hole->second);
        }
        else
        {
            SysFreeString(mResponse);
            std::u16string text = TestSupport::Wide(found->second);
            mResponse = SysAllocStringLen(text.c_str(), UINT(text.size()));
        }
        mStatus = 0;
    }

    Server& mServer;
    std::string mAddress;
    int mStatus = 0;
    int mStepsLeft = 0;
    BSTR mResponse = nullptr;
};

class Host : public Counted<IContentUpdateHost>
{
public:
    explicit Host(Server& server) : mServer(server) {}
    bool ReportDownloadFailure(int seconds) override
    {
        mFailures.push_back(seconds);
        return true;
    }
    bool CreateDownload(IContentDownload** out) override
    {
        if (mRefuseDownloads)
            return false;
        auto* download = new Download(mServer);
        mDownloads.push_back(download);
        download->AddRef(); // the test's own, so it can look at it later
        *out = download;
        return true;
    }
    double Random01() override { return mRandom; }
    int RandomInt(int) override
    {
        if (mLetters.empty())
            return 7;
        int letter = mLetters.front();
        mLetters.pop_front();
        return letter;
    }
    ~Host() override
    {
        for (Download* d : mDownloads)
            d->Release();
    }

    Server& mServer;
    bool mRefuseDownloads = false;
    double mRandom = 0.5;
    std::deque<int> mLetters;
    std::vector<int> mFailures;
    std::vector<Download*> mDownloads;
};
} // namespace FakeHost
