#include "win32/WinForms.h"

#include <windows.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/win32/WindowHost.h"
#include "win32/HostSwitches.h"
#include "win32/HostWindowSwitches.h"

namespace Win32Host
{
struct FormWindow::State
{
    HWND mWindow = nullptr;
    std::vector<FormControl> mControls;
    int mFocus = -1; // index of the focused control
    int mPressed = -1;
    bool mClosed = false;
    bool mAutoAnswer = false;
    HFONT mFont = nullptr;
    HFONT mBoldFont = nullptr;

    FormControl* Find(int theId)
    {
        for (FormControl& each : mControls)
            if (each.mId == theId)
                return &each;
        return nullptr;
    }
    void PressDefault()
    {
        for (const FormControl& each : mControls)
            if (each.mKind == FORM_BUTTON && each.mDefault && each.mEnabled)
                mPressed = each.mId;
    }
    void MoveFocus()
    {
        for (size_t step = 1; step <= mControls.size(); ++step)
        {
            size_t next = (size_t)(mFocus + step) % mControls.size();
            if (mControls[next].mEnabled && mControls[next].mKind != FORM_TEXT)
            {
                mFocus = (int)next;
                return;
            }
        }
    }
    void Paint();
    LRESULT Handle(UINT theMessage, WPARAM theWParam, LPARAM theLParam);
};

namespace
{
const char* const kFormClass = "QuobbleFormWindow";

LRESULT CALLBACK FormProc(HWND theWindow, UINT theMessage, WPARAM theWParam, LPARAM theLParam)
{
    auto* state = (FormWindow::State*)GetWindowLongPtrA(theWindow, GWL_USERDATA);
    if (state == nullptr)
        return DefWindowProcA(theWindow, theMessage, theWParam, theLParam);
    return state->Handle(theMessage, theWParam, theLParam);
}

bool Inside(const RECT& theRect, int x, int y)
{
    return x >= theRect.left && x < theRect.right && y >= theRect.top && y < theRect.bottom;
}

// Text lines of a control as shown: '*' for passwords, the last lines that
// fit for a long text.
std::vector<std::string> LinesOf(const FormControl& theControl, int theLineHeight)
{
    std::string text = theControl.mPassword ? std::string(theControl.mText.size(), '*') : theControl.mText;
    std::vector<std::string> lines(1);
    for (char c : text)
    {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    size_t fits = (size_t)std::max(1, (int)(theControl.mRect.bottom - theControl.mRect.top - 4) / theLineHeight);
    if (theControl.mKind == FORM_EDIT && lines.size() > fits)
        lines.erase(lines.begin(), lines.end() - fits);
    return lines;
}
} // namespace

LRESULT FormWindow::State::Handle(UINT theMessage, WPARAM theWParam, LPARAM theLParam)
{
    switch (theMessage)
    {
    case WM_CLOSE:
        mClosed = true;
        return 0;
    case WM_PAINT:
    {
        PAINTSTRUCT paint;
        BeginPaint(mWindow, &paint);
        Paint();
        EndPaint(mWindow, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
    {
        int x = (short)LOWORD(theLParam), y = (short)HIWORD(theLParam);
        for (size_t i = 0; i < mControls.size(); ++i)
        {
            FormControl& each = mControls[i];
            if (!each.mEnabled || each.mKind == FORM_TEXT || !Inside(each.mRect, x, y))
                continue;
            mFocus = (int)i;
            if (each.mKind == FORM_BUTTON)
                mPressed = each.mId;
        }
        InvalidateRect(mWindow, nullptr, FALSE);
        return 0;
    }
    case WM_KEYDOWN:
        if (theWParam == VK_TAB)
            MoveFocus();
        else if (theWParam == VK_RETURN && mFocus >= 0 && mControls[mFocus].mKind == FORM_BUTTON)
            mPressed = mControls[mFocus].mId;
        else if (theWParam == VK_RETURN && !(mFocus >= 0 && mControls[mFocus].mMultiLine))
            PressDefault();
        else if (theWParam == VK_RETURN)
            mControls[mFocus].mText += "\r\n";
        else if (theWParam == VK_BACK && mFocus >= 0 && mControls[mFocus].mKind == FORM_EDIT &&
                 !mControls[mFocus].mText.empty())
        {
            std::string& text = mControls[mFocus].mText;
            text.erase(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0 ? text.size() - 2
                                                                                        : text.size() - 1);
        }
        InvalidateRect(mWindow, nullptr, FALSE);
        return 0;
    case WM_CHAR:
        if (mFocus >= 0 && mControls[mFocus].mKind == FORM_EDIT && (unsigned char)theWParam >= 32 &&
            mControls[mFocus].mText.size() < 8191)
            mControls[mFocus].mText += (char)theWParam;
        InvalidateRect(mWindow, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProcA(mWindow, theMessage, theWParam, theLParam);
    }
}

void FormWindow::State::Paint()
{
    SDL_Window* sdl = SdlWindowOf(mWindow);
    if (sdl == nullptr)
        return;
    RECT client;
    GetClientRect(mWindow, &client);
    int width = client.right, height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits)
    {
        if (bitmap)
            DeleteObject(bitmap);
        return;
    }
    uint32_t* pixels = (uint32_t*)bits;
    auto fill = [&](const RECT& r, uint32_t color) {
        for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(height, r.bottom); ++y)
            for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(width, r.right); ++x)
                pixels[y * width + x] = color;
    };
    fill(client, 0xFFD4D0C8);
    TEXTMETRICA metrics = {};
    for (size_t i = 0; i < mControls.size(); ++i)
    {
        // a context per control: its clip rectangle is the control's alone
        HDC dc = CreateCompatibleDC(nullptr);
        if (!dc)
            break;
        SelectObject(dc, bitmap);
        SetBkMode(dc, TRANSPARENT);
        const FormControl& each = mControls[i];
        RECT r = each.mRect;
        bool focused = (int)i == mFocus;
        if (each.mKind == FORM_EDIT)
        {
            fill(r, focused ? 0xFF000000 : 0xFF808080);
            fill(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 0xFFFFFFFF);
        }
        else if (each.mKind == FORM_BUTTON)
        {
            fill(r, each.mDefault || focused ? 0xFF000000 : 0xFF808080);
            fill(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 0xFFE8E6E0);
        }
        SelectObject(dc, each.mBold || each.mKind == FORM_BUTTON ? mBoldFont : mFont);
        GetTextMetricsA(dc, &metrics);
        int lineHeight = std::max<int>(1, metrics.tmHeight);
        SetTextColor(dc, each.mEnabled ? RGB(0, 0, 0) : RGB(128, 128, 128));
        IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        std::vector<std::string> lines = LinesOf(each, lineHeight);
        int y = r.top + 2;
        if (each.mKind == FORM_BUTTON)
            y = r.top + (r.bottom - r.top - lineHeight) / 2;
        for (const std::string& line : lines)
        {
            int x = r.left + 3;
            if (each.mKind == FORM_BUTTON)
            {
                RECT measure = {0, 0, 0, 0};
                DrawTextExA(dc, (LPSTR)line.c_str(), (int)line.size(), &measure, DT_CALCRECT | DT_NOPREFIX, nullptr);
                x = r.left + (r.right - r.left - measure.right) / 2;
            }
            TextOutA(dc, x, y, line.c_str(), (int)line.size());
            y += lineHeight;
        }
        DeleteDC(dc);
    }
    SDL_Surface* surface = SDL_GetWindowSurface(sdl);
    if (surface && SDL_LockSurface(surface) == 0)
    {
        SDL_Surface* source =
            SDL_CreateRGBSurfaceWithFormatFrom(bits, width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_UnlockSurface(surface);
        if (source)
        {
            SDL_BlitSurface(source, nullptr, surface, nullptr);
            SDL_FreeSurface(source);
        }
        SDL_UpdateWindowSurface(sdl);
    }
    DeleteObject(bitmap);
}

FormWindow::FormWindow(const std::string& theTitle, int theX, int theY, int theWidth, int theHeight,
                       const std::vector<FormControl>& theControls, int theFocusId)
    : mState(new State())
{
    mState->mControls = theControls;
    for (size_t i = 0; i < theControls.size(); ++i)
        if (theControls[i].mId == theFocusId)
            mState->mFocus = (int)i;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FormProc;
    windowClass.lpszClassName = kFormClass;
    RegisterClassA(&windowClass);
    mState->mFont = CreateFontA(-MulDiv(8, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    mState->mBoldFont = CreateFontA(-MulDiv(9, 96, 72), 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    mState->mWindow = CreateWindowExA(0, kFormClass, theTitle.c_str(), WS_POPUP | WS_CAPTION, theX, theY, theWidth,
                                      theHeight, nullptr, nullptr, nullptr, nullptr);
    if (mState->mWindow)
    {
        SetWindowLongPtrA(mState->mWindow, GWL_USERDATA, (LONG_PTR)mState);
        ShowWindow(mState->mWindow, SW_SHOW);
        SetForegroundWindow(mState->mWindow);
        InvalidateRect(mState->mWindow, nullptr, FALSE);
    }
    const char* mode = SwitchValue(kSwitchMessageBoxes);
    bool log = (mode && std::strcmp(mode, "log") == 0) || !HasVisibleDisplay();
    if (log)
    {
        std::string text;
        std::string buttons;
        for (const FormControl& each : theControls)
            if (each.mKind == FORM_BUTTON)
                buttons += (buttons.empty() ? "[" : " [") + each.mText + "]";
            else if (!each.mText.empty())
                text += each.mText + "\r\n\r\n";
        std::fprintf(stderr, "[window] %s: %s%s\n", theTitle.c_str(), text.c_str(), buttons.c_str());
        std::fflush(stderr);
        mState->mAutoAnswer = SwitchValue(kSwitchInputScript) == nullptr;
    }
}

FormWindow::~FormWindow()
{
    if (mState->mWindow)
    {
        SetWindowLongPtrA(mState->mWindow, GWL_USERDATA, 0);
        DestroyWindow(mState->mWindow);
    }
    DeleteObject(mState->mFont);
    DeleteObject(mState->mBoldFont);
    delete mState;
}

int FormWindow::Pump()
{
    if (mState->mAutoAnswer)
    {
        mState->mAutoAnswer = false;
        mState->PressDefault();
    }
    MSG msg;
    while (mState->mPressed < 0 && !mState->mClosed && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (mState->mPressed >= 0)
    {
        int pressed = mState->mPressed;
        mState->mPressed = -1;
        return pressed;
    }
    return mState->mClosed ? 0 : -1;
}

void FormWindow::SetText(int theId, const std::string& theText)
{
    if (FormControl* control = mState->Find(theId))
        control->mText = theText;
    if (mState->mWindow)
        InvalidateRect(mState->mWindow, nullptr, FALSE);
}

std::string FormWindow::Text(int theId) const
{
    FormControl* control = mState->Find(theId);
    return control ? control->mText : std::string();
}

void FormWindow::Hide()
{
    if (mState->mWindow)
        ShowWindow(mState->mWindow, SW_HIDE);
}
}
