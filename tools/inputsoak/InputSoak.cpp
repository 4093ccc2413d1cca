#include "tools/inputsoak/InputSoak.h"

#include <cstdarg>
#include <algorithm>
#include <utility>
#include <cstdio>

namespace
{
const int kWidth = 716;
const int kHeight = 537;

struct Spot
{
    int mX, mY;
};

// Buttons and places worth pressing, in window pixels: the main menu's five
// buttons, the windows' OK, cancel and close buttons, the questions' yes and
// no, the map's play, the level's menu button, the in-game menu's buttons
// and spots of the playing field.
const Spot kSpots[] = {
    {374, 188}, {374, 248}, {374, 307}, {374, 366}, {374, 425}, // main menu
    {270, 368}, {450, 368}, {358, 458}, {358, 268},             // window buttons, map play
    {279, 319}, {440, 319},                                     // yes and no
    {22, 16},                                                   // level menu button
    {358, 210}, {358, 326},                                     // in-game menu
    {358, 300}, {200, 200}, {520, 380}, {150, 420},             // the field
};
const int kSpotCount = sizeof kSpots / sizeof kSpots[0];

// The way to the screens random input seldom reaches, chosen more often: the
// menu's play, the map's play and the question's yes (into a level, or the
// village a profile is in), the level's menu button and the in-game menu's
// options and exit.
const Spot kSoughtSpots[] = {
    {374, 188}, {358, 268}, {279, 319}, {22, 16}, {358, 210}, {358, 326},
};
const int kSoughtSpotCount = sizeof kSoughtSpots / sizeof kSoughtSpots[0];

void Emit(std::string& theOut, int theTime, const char* theFormat, ...)
{
    char text[160];
    int length = std::snprintf(text, sizeof text, "%d ", theTime);
    va_list arguments;
    va_start(arguments, theFormat);
    std::vsnprintf(text + length, sizeof text - length, theFormat, arguments);
    va_end(arguments);
    theOut += text;
    theOut += '\n';
}
} // namespace

uint32_t InputSoak::Next()
{
    // splitmix64: the same numbers on every machine and library.
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return (uint32_t)((z ^ (z >> 31)) >> 32);
}

void InputSoak::Hotspot(int& theX, int& theY)
{
    const Spot& spot = Below(3) == 0 ? kSoughtSpots[Below(kSoughtSpotCount)] : kSpots[Below(kSpotCount)];
    theX = spot.mX + Between(-6, 6);
    theY = spot.mY + Between(-5, 5);
}

void InputSoak::Anywhere(int& theX, int& theY)
{
    theX = Below(kWidth);
    theY = Below(kHeight);
}

void InputSoak::Word(std::string& theText)
{
    theText.clear();
    int length = Between(1, 10);
    for (int i = 0; i < length; ++i)
    {
        int kind = Below(10);
        theText += kind < 7 ? (char)('a' + Below(26)) : kind < 9 ? (char)('A' + Below(26)) : (char)('0' + Below(10));
    }
}

int InputSoak::Action(int t, std::string& out)
{
    static const char* const kButtons[] = {"left", "left", "left", "right", "middle"};
    int x, y;
    int roll = Below(100);
    if (roll < 36)
    {
        // A button of some screen, the pointer brought there first.
        Hotspot(x, y);
        Emit(out, t, "move %d %d", x, y);
        Emit(out, t + Between(20, 200), "click left %d %d", x, y);
        return t + Between(300, 2500);
    }
    if (roll < 52)
    {
        Anywhere(x, y);
        Emit(out, t, "%s %s %d %d", Below(6) == 0 ? "dblclick" : "click", kButtons[Below(5)], x, y);
        return t + Between(30, 1200);
    }
    if (roll < 62)
    {
        // A path of moves, sometimes with a button held (a drag).
        Anywhere(x, y);
        bool drag = Below(2) == 0;
        const char* button = kButtons[Below(5)];
        if (drag)
            Emit(out, t, "down %s %d %d", button, x, y);
        else
            Emit(out, t, "move %d %d", x, y);
        int steps = Between(1, 12);
        for (int i = 0; i < steps; ++i)
        {
            t += Between(5, 80);
            x = std::max(0, std::min(kWidth - 1, x + Between(-80, 80)));
            y = std::max(0, std::min(kHeight - 1, y + Between(-60, 60)));
            Emit(out, t, "move %d %d", x, y);
        }
        if (drag)
            Emit(out, t + Between(5, 200), "up %s %d %d", button, x, y);
        return t + Between(50, 800);
    }
    if (roll < 67)
    {
        Emit(out, t, "wheel %d", Below(2) ? Between(1, 3) : -Between(1, 3));
        return t + Between(20, 400);
    }
    if (roll < 77)
    {
        // A typed word, often ended with Return (a name for a new player).
        std::string word;
        Word(word);
        for (char c : word)
        {
            Emit(out, t, "text %c", c);
            t += Between(20, 150);
        }
        if (Below(3) != 0)
            Emit(out, t, "key Return");
        return t + Between(100, 1000);
    }
    if (roll < 87)
    {
        static const char* const kKeys[] = {"Escape", "Return", "Escape", "Space", "Backspace", "Tab"};
        Emit(out, t, "key %s", kKeys[Below(6)]);
        return t + Between(50, 1000);
    }
    if (roll < 91)
    {
        // Alt+Enter to full screen and, a little later, back to the window,
        // so that the buttons stay where the spots expect them.
        int back = t + Between(300, 4000);
        for (int at : {t, back})
        {
            Emit(out, at, "keydown Left Alt");
            Emit(out, at + 10, "key Return");
            Emit(out, at + 20, "keyup Left Alt");
        }
        return back + Between(100, 1000);
    }
    if (roll < 96)
    {
        // Focus loss.
        Emit(out, t, "focus 0");
        t += Between(50, 5000);
        Emit(out, t, "focus 1");
        return t + Between(100, 1000);
    }
    Emit(out, t, "minimize");
    t += Between(50, 5000);
    Emit(out, t, "restore");
    return t + Between(100, 1000);
}

int InputSoak::WayIn(std::string& theOut)
{
    // The input starts once the menu is up, whatever the start-up took.
    theOut += "0 wait 600000 widget=3 screen=doors:0\n";
    // A way in first, so that every run reaches play: a name for the
    // new-player window fresh user data opens, the menu's play, the
    // question's yes (continuing a profile, into the village for one
    // resuming there) and the map's play.
    std::string name;
    Word(name);
    int t = 2500;
    for (char c : name)
        Emit(theOut, t += 50, "text %c", c);
    Emit(theOut, t += 300, "key Return");
    // The window closes and the doors open before each press.
    for (auto [spot, wait] : {std::make_pair(kSoughtSpots[0], 1100), std::make_pair(kSoughtSpots[2], 1500),
                              std::make_pair(kSoughtSpots[1], 1500)})
    {
        Emit(theOut, t += wait, "move %d %d", spot.mX, spot.mY);
        Emit(theOut, t += 100, "click left %d %d", spot.mX, spot.mY);
    }
    return t;
}

std::string InputSoak::Script(int theDurationMs, const std::string& theWayIn)
{
    std::string out = theWayIn;
    int t = theWayIn.empty() ? WayIn(out) : 0;
    t += Between(1000, 3000);
    while (t < theDurationMs)
        t = Action(t, out);
    Emit(out, theDurationMs, "close");
    return out;
}
