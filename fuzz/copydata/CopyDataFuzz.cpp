// Texts from another running copy over arbitrary bytes: the mailbox packet
// as the stand-in delivers it to a window, and the WM_COPYDATA text as the
// application reads it (the input's bytes after the first as the data, the
// first byte choosing whether the tag is the application's own).
#include <cstdint>

#include "framework/app/VeskApp.h"
#include "platform/win32/WindowHost.h"

namespace
{
class TextReader : public Vesk::VeskApp
{
public:
    size_t mUnits = 0;
    void OnCopyDataText(const Vesk::WideString& theText) override { mUnits += theText.size(); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TextReader* app = [] {
        auto* made = new TextReader();
        made->mNotifyMessage = 0xC123;
        return made;
    }();
    Win32Host::DeliverInstancePacket(data, size);
    if (size == 0)
        return 0;
    COPYDATASTRUCT copy = {data[0] & 1 ? (ULONG_PTR)0xC123 : (ULONG_PTR)0xBEEF, static_cast<DWORD>(size - 1),
                           size > 1 ? const_cast<uint8_t*>(data + 1) : nullptr};
    LRESULT result = 0;
    app->PreviewWindowMessage(nullptr, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), result);
    return 0;
}
