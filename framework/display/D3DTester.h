// The 3D capability test and its verdict: a failure reason (empty when 3D
// is usable) and a warning (empty when it is also recommended). Until the
// test itself is built it finds 3D unusable without touching any setting.
#pragma once

#include <ddraw.h>

#include <string>

namespace Vesk
{
class VeskAppBase;

class D3DTester
{
public:
    D3DTester();

    void SetVidMemoryConstraints(int theMinimum, int theRecommended);
    // Runs the test for the display's DirectDraw object and window.
    void TestD3D(VeskAppBase* theApp, IDirectDraw7* theDirectDraw, HWND theWindow);
    // True when this run made a fresh verdict (none was cached).
    bool RanAfresh() const { return mFresh; }

    std::string mFailureReason;
    std::string mWarning;
    int mMinVidMemory;
    int mRecVidMemory;
    bool mFresh;
};
}
