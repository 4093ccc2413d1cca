// Thin entry point until the motion paths land: a route traced from a
// small picture, as point offsets from its start with a smoothed heading.
#pragma once

class GameApp;

struct MotionPath
{
    static const int kMaxPoints = 5040;

    int mCount = 0;
    float mX[kMaxPoints];
    float mY[kMaxPoints];
    float mHeading[kMaxPoints];
    GameApp* mApp = nullptr;

    void Init();
    void LoadFromImage(const char* name);
};
