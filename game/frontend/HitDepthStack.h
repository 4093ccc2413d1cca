// The minimum hit depth raised by the open windows, the help screen and the
// map: each raise saves the value below it on a stack, and a lower returns
// the owner's saved value last-in-first-out, so windows closing out of
// order never bring back a value of a window still open.
#pragma once

#include <cstddef>
#include <vector>

class HitDepthStack
{
public:
    // Saves the current minimum hit depth for owner and sets depth. An
    // owner that already raised it keeps its first saved value.
    static void Raise(const void* owner, float depth);
    // Ends owner's raise: its saved value is restored when it is the top
    // one, else handed to the raise above it. Nothing for an unknown owner.
    static void Lower(const void* owner);
    static bool Holds(const void* owner);
    static void Clear();

private:
    struct Entry
    {
        const void* mOwner;
        float mSaved;
        float mDepth;
    };
    static std::vector<Entry> sEntries;
};
