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
    std::string Script(int theDurationMs);

private:
    uint32_t Next();
    int Below(int theLimit) { return (int)(Next() % (uint32_t)theLimit); }
    int Between(int theLow, int theHigh) { return theLow + Below(theHigh - theLow + 1); }

    void Hotspot(int& theX, int& theY);
    void Anywhere(int& theX, int& theY);
    void Word(std::string& theText);
    // One burst of input from theTime on; returns the time after it.
    int Action(int theTime, std::string& theOut);

    uint64_t mState;
};
