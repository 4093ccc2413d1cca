// nimbrel-launcher: loads the content-update library by path and runs one
// check -> download -> install against a base address, printing every state
// change. It is the end-to-end driver and the example of a launcher.
//   nimbrel-launcher --library PATH --base URL --product NAME --version V
//                    --language L --target FOLDER --downloads FOLDER
//                    [--timeout SECONDS] [--max-size BYTES]
// Exit codes: 0 installed, 1 install failed, 2 usage or load error,
// 3 no update found, 4 download failed.
#include <curl/curl.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "tools/nimbrel-launcher/CurlDownload.h"
#include "win32/Utf16Text.h"

namespace
{
const char* StateName(UpdateState state)
{
    switch (state)
    {
    case UPDATE_AVAILABLE: return "available";
    case UPDATE_DOWNLOADING: return "downloading";
    case UPDATE_DOWNLOADED: return "downloaded";
    case UPDATE_INSTALLING: return "installing";
    case UPDATE_INSTALLED: return "installed";
    case UPDATE_INSTALL_FAILED: return "install failed";
    }
    return "unknown";
}

class LauncherHost : public IContentUpdateHost
{
public:
    explicit LauncherHost(const TransferLimits& limits) : mLimits(limits), mRandom(std::random_device()()) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown))
            return E_NOINTERFACE;
        AddRef();
        *out = static_cast<IUnknown*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(++mRefs); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        int left = --mRefs;
        if (left == 0)
            delete this;
        return ULONG(left);
    }
    bool ReportDownloadFailure(int seconds) override
    {
        std::printf("download failed; retry in %d s\n", seconds);
        mDownloadFailed = true;
        return true;
    }
    bool CreateDownload(IContentDownload** out) override
    {
        *out = new CurlDownload(mLimits);
        return true;
    }
    double Random01() override { return std::uniform_real_distribution<double>(0.0, 1.0)(mRandom); }
    int RandomInt(int n) override { return std::uniform_int_distribution<int>(0, n)(mRandom); }

    bool mDownloadFailed = false;

private:
    std::atomic<int> mRefs{0};
    TransferLimits mLimits;
    std::mt19937 mRandom;
};

std::u16string Utf16(const std::string& text)
{
    return Win32Host::WideFromUtf8(text.c_str());
}

BSTR B(const std::string& text)
{
    std::u16string wide = Utf16(text);
    return SysAllocStringLen(wide.c_str(), UINT(wide.size()));
}

void Step()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    for (const char* required : {"--library", "--base", "--product", "--version", "--language", "--target", "--downloads"})
    {
        if (options.count(required) == 0)
        {
            std::fprintf(stderr, "nimbrel-launcher: %s is missing\n", required);
            return 2;
        }
    }
    TransferLimits limits;
    if (options.count("--timeout"))
        limits.mTotalSeconds = std::atol(options["--timeout"].c_str());
    if (options.count("--max-size"))
        limits.mMaxFileBytes = std::atoll(options["--max-size"].c_str());

    void* library = dlopen(options["--library"].c_str(), RTLD_NOW | RTLD_LOCAL);
    auto create = library != nullptr
                      ? reinterpret_cast<bool (*)(INimbrelSystem**)>(dlsym(library, "CreateNimbrelSystem"))
                      : nullptr;
    if (create == nullptr)
    {
        std::fprintf(stderr, "nimbrel-launcher: cannot load %s: %s\n", options["--library"].c_str(), dlerror());
        return 2;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    int exitCode = 3;
    {
        INimbrelSystem* system = nullptr;
        auto* host = new LauncherHost(limits);
        host->AddRef();
        IContentUpdateManager* manager = nullptr;
        if (!create(&system) || (system->SetHost(host), !system->CreateContentUpdateManager(&manager)))
        {
            std::fprintf(stderr, "nimbrel-launcher: the library refused to start\n");
            return 2;
        }
        BSTR downloads = B(options["--downloads"]);
        manager->SetDownloadFolder(downloads);
        SysFreeString(downloads);
        manager->SetIntervals(600, 86400);
        BSTR base = B(options["--base"]), product = B(options["--product"]), version = B(options["--version"]);
        std::u16string language = Utf16(options["--language"]);
        bool started = manager->CheckForUpdates(base, product, version, language.c_str());
        SysFreeString(base);
        SysFreeString(version);
        std::printf("checking %s\n", started ? "started" : "refused");
        while (started && manager->IsChecking())
        {
            manager->Update();
            Step();
        }
        IContentUpdateIDIterator* ids = manager->GetUpdateIDs(product);
        SysFreeString(product);
        if (ids == nullptr)
        {
            std::printf("no update found\n");
        }
        else
        {
            uint32_t id = ids->Current();
            ids->Release();
            IContentUpdateInformation* update = manager->GetUpdateInformation(id);
            UpdateState last = update->GetState();
            std::printf("update %u: %s\n", id, StateName(last));
            manager->StartDownload(id);
            BSTR target = B(options["--target"]);
            bool installRequested = false;
            for (;;)
            {
                manager->Update();
                update = manager->GetUpdateInformation(id);
                if (update == nullptr)
                {
                    std::printf("update %u: removed\n", id);
                    exitCode = 4;
                    break;
                }
                UpdateState state = update->GetState();
                if (state != last)
                    std::printf("update %u: %s\n", id, StateName(state));
                last = state;
                if (state == UPDATE_DOWNLOADED && !installRequested)
                {
                    installRequested = true;
                    if (!manager->Install(id, target))
                    {
                        std::printf("update %u: install refused\n", id);
                        exitCode = 1;
                        break;
                    }
                }
                if (state == UPDATE_INSTALLED || state == UPDATE_INSTALL_FAILED)
                {
                    exitCode = state == UPDATE_INSTALLED ? 0 : 1;
                    break;
                }
                Step();
            }
            SysFreeString(target);
        }
        std::fflush(stdout);
        manager->Release();
        system->Release();
        host->Release();
    }
    curl_global_cleanup();
    dlclose(library);
    return exitCode;
}
