#include "framework/display/D3DTester.h"

namespace Vesk
{
D3DTester::D3DTester() : mMinVidMemory(6), mRecVidMemory(14), mFresh(false) {}

void D3DTester::SetVidMemoryConstraints(int theMinimum, int theRecommended)
{
    mMinVidMemory = theMinimum;
    mRecVidMemory = theRecommended;
}

void D3DTester::TestD3D(VeskAppBase* theApp, IDirectDraw7* theDirectDraw, HWND theWindow)
{
    (void)theApp;
    (void)theDirectDraw;
    (void)theWindow;
    mFailureReason = "Direct3D is not available";
    mWarning.clear();
    mFresh = false;
}
}
