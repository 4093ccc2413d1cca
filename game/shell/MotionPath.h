// A route drawn by hand as a one-pixel line in a small picture, traced into
// point tables (offsets from the start and a smoothed heading per point) that
// the flyers and the village screen step through with a table key modifier.
#pragma once

#include <cstdint>

namespace Vesk
{
class VeskAppBase;
}

const int kMotionPathMaxPoints = 5040;

struct MotionPathPixel
{
    int mKind;
    int mX;
    int mY;
};

struct MotionPath
{
    MotionPathPixel mPixels[kMotionPathMaxPoints];
    int mCount;
    float mX[kMotionPathMaxPoints];
    float mY[kMotionPathMaxPoints];
    float mHeading[kMotionPathMaxPoints];
    Vesk::VeskAppBase* mApp;

    static void Init(MotionPath* thePath);
    // Leaves 0 points when the picture cannot be read.
    static void LoadFromImage(const char* theName, MotionPath* thePath);
    // The tracing of LoadFromImage over pixels already read; theName only
    // names the picture in the log.
    static void TracePixels(const uint32_t* thePixels, int theWidth, int theHeight, const char* theName,
                            MotionPath* thePath);
    // A path needs two points to be followed: every user checks this first.
    static bool IsUsable(const MotionPath* thePath);
};

// 4 the white start, 3 red-ish, 2 green-ish, 1 blue-ish, 0 black or outside.
int PathPixelKind(int theX, int theY, int theWidth, const uint32_t* thePixels, int theHeight);
