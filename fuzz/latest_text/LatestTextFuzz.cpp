// A server's latest.txt over arbitrary bytes (16-bit units, low byte first),
// as the update check reads it: the published version, checked for an
// address part and compared with the installed one.
#include <cstdint>

#include "oleauto.h"
#include "updater/ContentUpdateChecker.h"
#include "updater/NimbrelInterfaces.h"

namespace
{
// A text fetch that has finished with the input as its body.
class FinishedFetch : public IContentDownload
{
public:
    explicit FinishedFetch(BSTR theText) : mText(theText) {}
    ~FinishedFetch() { SysFreeString(mText); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++mReferences; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG left = --mReferences;
        if (left == 0)
            delete this;
        return left;
    }
    void Update() override {}
    int GetStatus() override { return 0; }
    void Start(BSTR) override {}
    void Cancel() override {}
    BSTR GetResponseText() override { return mText; }
    void ReservedSlot6() override {}
    void ReservedSlot7() override {}
    void SetDestinationFile(BSTR) override {}

private:
    BSTR mText;
    ULONG mReferences = 1;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    BSTR base = SysAllocString(u"http://updates.test/quobble");
    BSTR product = SysAllocString(u"quobble");
    BSTR current = SysAllocString(u"1.2.3");
    {
        Nimbrel::ContentUpdateChecker checker(base, product, current, u"en");
        FinishedFetch* fetch = new FinishedFetch(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
        checker.StartLatestFetch(fetch); // the checker holds its own reference
        fetch->Release();
        checker.Poll();
    }
    SysFreeString(base);
    SysFreeString(product);
    SysFreeString(current);
    return 0;
}
