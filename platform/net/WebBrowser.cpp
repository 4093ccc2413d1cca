// The browser object over xdg-open: the address given to Navigate is opened
// when the object is made visible, after the check that it is a web address
// or a page below the working folder.
#include <exdisp.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/net/NetSwitches.h"
#include "platform/net/OpenInBrowser.h"

namespace
{
std::string NarrowUrl(BSTR theUrl)
{
    std::string text;
    if (!theUrl)
        return text;
    for (const OLECHAR* p = theUrl; *p; ++p)
    {
        char16_t unit = *p;
        // Addresses are ASCII here; anything else cannot be checked safely.
        text += unit < 0x80 ? (char)unit : '\x7F';
    }
    return text;
}

class WebBrowser final : public IWebBrowser2
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IWebBrowser2))
        {
            AddRef();
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++mReferences; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE Navigate(BSTR url, VARIANT*, VARIANT*, VARIANT*, VARIANT*) override
    {
        std::string address = NarrowUrl(url);
        std::string target;
        if (!NetHost::BrowserTarget(address, target))
            return E_INVALIDARG;
        mTarget = target;
        if (mVisible)
            return Open();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL visible) override
    {
        bool wasVisible = mVisible;
        mVisible = visible != VARIANT_FALSE;
        if (mVisible && !wasVisible && !mTarget.empty())
            return Open();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_Width(long) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE put_Height(long) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE put_StatusBar(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE put_ToolBar(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE put_MenuBar(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE put_AddressBar(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE put_Resizable(VARIANT_BOOL) override { return S_OK; }

private:
    HRESULT Open()
    {
        const char* mode = std::getenv(NetHost::kSwitchBrowser);
        if (mode && std::string(mode) == "log")
        {
            std::fprintf(stderr, "browser: %s\n", mTarget.c_str());
            return S_OK;
        }
        return NetHost::RunBrowser(mTarget) ? S_OK : E_FAIL;
    }

    std::atomic<ULONG> mReferences{1};
    bool mVisible = false;
    std::string mTarget;
};

thread_local int gComInitialised = 0;
} // namespace

HRESULT CoInitialize(LPVOID)
{
    return gComInitialised++ == 0 ? S_OK : (HRESULT)1; // S_FALSE when already initialised
}

void CoUninitialize()
{
    if (gComInitialised > 0)
        --gComInitialised;
}

HRESULT CoCreateInstance(REFCLSID classId, IUnknown*, DWORD context, REFIID interfaceId, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (gComInitialised == 0)
        return (HRESULT)0x800401F0u; // CO_E_NOTINITIALIZED
    if (!IsEqualGUID(classId, CLSID_InternetExplorer) || !(context & CLSCTX_LOCAL_SERVER))
        return REGDB_E_CLASSNOTREG;
    if (!IsEqualIID(interfaceId, IID_IWebBrowser2))
        return E_NOINTERFACE;
    *object = static_cast<IWebBrowser2*>(new WebBrowser());
    return S_OK;
}
