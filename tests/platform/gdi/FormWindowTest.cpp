// The stand-in's form window: typing, focus, buttons, and what it shows.
#include <gtest/gtest.h>
#include <windows.h>
#include <win32/WinForms.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "../../../platform/win32/WindowHost.h"
#include "framework/graphics/ImageLib.h"

using namespace Win32Host;

namespace
{
class Form : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // typed input drives the window, so no button is pressed for it
        setenv("QUOBBLE_INPUT_SCRIPT", "/nonexistent", 1);
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
    }
    void TearDown() override
    {
        unsetenv("QUOBBLE_INPUT_SCRIPT");
        unsetenv("QUOBBLE_MESSAGE_BOXES");
    }

    static std::vector<FormControl> Controls()
    {
        FormControl text = {FORM_TEXT, 1, {8, 8, 392, 40}, "Something happened.\r\nSay what you did."};
        text.mBold = true;
        FormControl edit = {FORM_EDIT, 2, {8, 48, 392, 140}, ""};
        edit.mMultiLine = true;
        FormControl ok = {FORM_BUTTON, 3, {8, 150, 196, 174}, "Continue"};
        FormControl abort = {FORM_BUTTON, 4, {204, 150, 392, 174}, "Abort"};
        abort.mDefault = true;
        return {text, edit, ok, abort};
    }

    static HWND Newest() { return AllWindows().back(); }

    static void Post(UINT theMessage, WPARAM theWParam, LPARAM theLParam = 0)
    {
        PostMessageA(Newest(), theMessage, theWParam, theLParam);
    }

    // The window's pixels as a picture; QUOBBLE_FORM_PNG=folder keeps it.
    static uint32_t PixelAt(int x, int y, const char* theName)
    {
        SDL_Surface* surface = SDL_GetWindowSurface(SdlWindowOf(Newest()));
        if (!surface)
            return 0;
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        uint32_t pixel = ((uint32_t*)copy->pixels)[y * (copy->pitch / 4) + x] & 0xFFFFFF;
        if (const char* folder = getenv("QUOBBLE_FORM_PNG"))
        {
            ImageLib::Image picture(copy->w, copy->h);
            for (int row = 0; row < copy->h; ++row)
                std::memcpy(picture.mBits + row * copy->w, (char*)copy->pixels + row * copy->pitch, copy->w * 4);
            ImageLib::SavePNG(std::string(folder) + "/" + theName + ".png", &picture);
        }
        SDL_FreeSurface(copy);
        return pixel;
    }
};
} // namespace

TEST_F(Form, TypedTextGoesToTheFocusedBoxAndButtonsAnswer)
{
    FormWindow window("Error Details", 80, 80, 400, 180, Controls(), 2);
    EXPECT_EQ(window.Pump(), -1);
    for (char c : std::string("it brokx"))
        Post(WM_CHAR, c);
    Post(WM_KEYDOWN, VK_BACK);
    Post(WM_CHAR, 'e');
    Post(WM_KEYDOWN, VK_RETURN); // a new line in a multi-line box
    Post(WM_CHAR, '!');
    EXPECT_EQ(window.Pump(), -1);
    EXPECT_EQ(window.Text(2), "it broke\r\n!");
    EXPECT_EQ(PixelAt(300, 100, "form-typed"), 0xFFFFFFu) << "the text box is white";

    // Tab leaves the box: typing no longer reaches it; Return presses the
    // focused button.
    Post(WM_KEYDOWN, VK_TAB);
    Post(WM_CHAR, 'x');
    Post(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(window.Pump(), 3);
    EXPECT_EQ(window.Text(2), "it broke\r\n!");
    Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 160));
    EXPECT_EQ(window.Pump(), 4);
    Post(WM_CLOSE, 0);
    EXPECT_EQ(window.Pump(), 0);
}

TEST_F(Form, AnUnattendedWindowPressesItsDefaultButton)
{
    unsetenv("QUOBBLE_INPUT_SCRIPT");
    testing::internal::CaptureStderr();
    FormWindow window("Error Details", 80, 80, 400, 180, Controls(), 2);
    std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(logged, "[window] Error Details: Something happened.\r\nSay what you did.\r\n\r\n[Continue] [Abort]\n");
    EXPECT_EQ(window.Pump(), 4);
}
