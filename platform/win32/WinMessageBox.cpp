// Message boxes through SDL, or on stderr when logging or headless.
#include "win32/WinMessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "WindowHost.h"
#include "win32/HostPath.h"
#include "win32/HostSwitches.h"
#include "win32/HostWindowSwitches.h"

namespace
{
struct Button
{
    int mId;
    const char* mText;
};

std::vector<Button> ButtonsOf(UINT flags)
{
    switch (flags & 0xF)
    {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

int DefaultButton(const std::vector<Button>& buttons, UINT flags)
{
    size_t index = (flags >> 8) & 0xF;
    return buttons[index < buttons.size() ? index : 0].mId;
}

// Windows-1252 to UTF-8 for SDL.
std::string Utf8OfAnsi(const char* text)
{
    std::u16string wide;
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p)
        wide += (char16_t)Win32Host::CodePointOfCp1252(*p);
    return Win32Host::Utf8FromWide((const WCHAR*)wide.c_str());
}

int ShowUtf8(HWND owner, const std::string& text, const std::string& caption, UINT flags)
{
    std::vector<Button> buttons = ButtonsOf(flags);
    int fallback = DefaultButton(buttons, flags);
    const char* mode = Win32Host::SwitchValue(Win32Host::kSwitchMessageBoxes);
    bool log = (mode && std::strcmp(mode, "log") == 0) || !Win32Host::HasVisibleDisplay();
    if (log)
    {
        std::fprintf(stderr, "[message box] %s: %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
        return fallback;
    }
    std::vector<SDL_MessageBoxButtonData> sdlButtons;
    for (const Button& b : buttons)
    {
        Uint32 buttonFlags = 0;
        if (b.mId == fallback)
            buttonFlags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (b.mId == IDCANCEL || b.mId == IDNO)
            buttonFlags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        sdlButtons.push_back({buttonFlags, b.mId, b.mText});
    }
    Uint32 kind = SDL_MESSAGEBOX_INFORMATION;
    switch (flags & 0xF0)
    {
    case MB_ICONERROR: kind = SDL_MESSAGEBOX_ERROR; break;
    case MB_ICONWARNING: kind = SDL_MESSAGEBOX_WARNING; break;
    default: break;
    }
    SDL_MessageBoxData data = {};
    data.flags = kind;
    data.window = Win32Host::SdlWindowOf(owner);
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = (int)sdlButtons.size();
    data.buttons = sdlButtons.data();
    int chosen = 0;
    if (SDL_ShowMessageBox(&data, &chosen) != 0)
        return 0;
    return chosen < 0 ? (flags & 0xF) == MB_OK ? IDOK : IDCANCEL : chosen;
}
} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags)
{
    return ShowUtf8(owner, Utf8OfAnsi(text ? text : ""), Utf8OfAnsi(caption ? caption : "Error"), flags);
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags)
{
    static const WCHAR kError[] = {'E', 'r', 'r', 'o', 'r', 0};
    return ShowUtf8(owner, Win32Host::Utf8FromWide(text ? text : kError + 5),
                    Win32Host::Utf8FromWide(caption ? caption : kError), flags);
}
