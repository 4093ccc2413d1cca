// A seeded generator of random user input for the game's window, written as
// a QUOBBLE_INPUT_SCRIPT: pointer moves, clicks, drags, wheel, keys, typed
// text, Alt+Enter, focus loss and minimising, biased towards the buttons of
// the game's screens (windowed, 716 x 537) so that a run wanders through them.
#pragma once

#include <cstdint>
#include <string>

class InputSoak
{
public:
    explicit InputSoak(uint64_t theSeed) : mState(theSeed) {}

    // Script lines for theDurationMs of the program's clock from the menu's
    // first idle update, ending with a close of the window at that time.
    // theWayIn, when given, stands for the generator's own way into play: its
    // lines start with a wait for the menu and end with a wait, and the
    // random input's theDurationMs count from that last wait.
    std::string Script(int theDurationMs, const std::string& theWayIn = std::string());

private:
    uint32_t Next();
    int Below(int theLimit) { return (int)(Next() % (uint32_t)theLimit); }
    int Between(int theLow, int theHigh) { return theLow + Below(theHigh - theLow + 1); }

    void Hotspot(int& theX, int& theY);
    void Anywhere(int& theX, int& theY);
    void Word(std::string& theText);
    // The generator's own way into play; returns the time after it.
    int WayIn(std::string& theOut);
    // One burst of input from theTime on; returns the time after it.
    int Action(int theTime, std::string& theOut);

    uint64_t mState;
};
