// A route drawn by hand as a one-pixel line in a small picture, traced into
// point tables (offsets from the start and a smoothed heading per point) that
// the flyers and the village screen step through with a table key modifier.
#pragma once

#include <cstdint>

class GameApp;

struct MotionPathPixel
{
    int mKind;
    int mX;
    int mY;
};

struct MotionPath
{
    static constexpr int kMaxPoints = 5040;

    MotionPathPixel mPixels[kMaxPoints];
    int mCount = 0;
    float mX[kMaxPoints];
    float mY[kMaxPoints];
    float mHeading[kMaxPoints];
    GameApp* mApp = nullptr;

    void Init();
    // Leaves 0 points when the picture cannot be read.
    void LoadFromImage(const char* theName);
    // The tracing of LoadFromImage over pixels already read; theName only
    // names the picture in the log.
    void TracePixels(const uint32_t* thePixels, int theWidth, int theHeight, const char* theName);
    // A path needs two points to be followed: every user checks this first.
    bool IsUsable() const { return mCount >= 2; }
};

// 4 the white start, 3 red-ish, 2 green-ish, 1 blue-ish, 0 black or outside.
int PathPixelKind(int theX, int theY, int theWidth, const uint32_t* thePixels, int theHeight);
