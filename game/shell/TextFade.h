// A message that pops in, holds and fades in one of three styles; style 2
// pulses until the mouse is pressed.
#pragma once

#include "game/shell/ObjString.h"

class KeyFrame;

class TextFade : public ObjString
{
public:
    int mHoldExtra;
    int mStyle;
    bool mClickToDismiss;
    KeyFrame* mHoldFrame;
    KeyFrame* mFadeFrame;
    KeyFrame* mPulseFrames[2][5];

public:
    TextFade();
    ~TextFade() override;
    bool Update() override;

    void SetStyle(int style);
    void SetHoldFrames(int frames);
    void Show(const char* text, float x, float y, float scale, float red, float green, float blue,
              int delay);
};
