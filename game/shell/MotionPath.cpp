#include "game/shell/MotionPath.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "framework/app/VeskAppBase.h"
#include "framework/display/DDImage.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/ObjBase.h"

namespace
{
const int kSmoothingReach = 12;

void LogPath(const char* theName, const char* theWhat)
{
    char line[256];
    std::snprintf(line, sizeof(line), "Motion path %s: %s\r\n", theName, theWhat);
    OutputDebugStringA(line);
}

bool Adjacent(const MotionPathPixel& a, int theX, int theY)
{
    int dx = std::abs(a.mX - theX), dy = std::abs(a.mY - theY);
    return (dx == 1 && dy <= 1) || (dx == 0 && dy == 1);
}

// Rows top to bottom, left to right; the last white pixel ends up first.
// Returns the number of pixels collected, at most the table size.
int Collect(const uint32_t* thePixels, int theWidth, int theHeight, const char* theName, MotionPath* thePath)
{
    int count = 0;
    for (int y = 0; y < theHeight; ++y)
        for (int x = 0; x < theWidth; ++x)
        {
            int kind = PathPixelKind(x, y, theWidth, thePixels, theHeight);
            if (kind <= 0)
                continue;
            if (count == MotionPath::kMaxPoints)
            {
                LogPath(theName, "more than 5040 points, the rest is left out");
                return count;
            }
            thePath->mPixels[count] = {kind, x, y};
            if (kind == 4 && count > 0)
                std::swap(thePath->mPixels[count], thePath->mPixels[0]);
            ++count;
        }
    return count;
}

// Each point is the first unused pixel in list order next to the one before.
void Chain(int theCollected, MotionPath* thePath)
{
    bool used[MotionPath::kMaxPoints] = {};
    used[0] = true;
    thePath->mX[0] = static_cast<float>(thePath->mPixels[0].mX);
    thePath->mY[0] = static_cast<float>(thePath->mPixels[0].mY);
    thePath->mCount = 1;
    int lastX = thePath->mPixels[0].mX, lastY = thePath->mPixels[0].mY;
    for (;;)
    {
        int found = -1;
        for (int i = 0; i < theCollected && found < 0; ++i)
            if (!used[i] && Adjacent(thePath->mPixels[i], lastX, lastY))
                found = i;
        if (found < 0)
            return;
        used[found] = true;
        lastX = thePath->mPixels[found].mX;
        lastY = thePath->mPixels[found].mY;
        thePath->mX[thePath->mCount] = static_cast<float>(lastX);
        thePath->mY[thePath->mCount] = static_cast<float>(lastY);
        ++thePath->mCount;
    }
}

// Headings are averaged as plain numbers: a leftward path that crosses the
// +pi/-pi seam averages towards 0, as the game's paths were drawn for.
void ComputeHeadings(MotionPath* thePath)
{
    int n = thePath->mCount;
    float raw[MotionPath::kMaxPoints];
    for (int j = 0; j < n; ++j)
    {
        int p = std::max(j - 1, 0), q = std::min(j + 1, n - 1);
        raw[j] = FAtan2(thePath->mY[p] - thePath->mY[q], thePath->mX[q] - thePath->mX[p]);
    }
    for (int j = 0; j < n; ++j)
    {
        int from = std::max(j - kSmoothingReach, 0), to = std::min(j + kSmoothingReach, n - 1);
        double sum = 0;
        for (int k = from; k <= to; ++k)
            sum += raw[k];
        thePath->mHeading[j] = static_cast<float>(sum / (to - from + 1));
    }
}
} // namespace

int PathPixelKind(int theX, int theY, int theWidth, const uint32_t* thePixels, int theHeight)
{
    if (theX < 0 || theY < 0 || theX >= theWidth || theY >= theHeight)
        return 0;
    uint32_t pixel = thePixels[theY * theWidth + theX];
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    if (r == 255 && g == 255 && b == 255)
        return 4;
    if (r > 0)
        return 3;
    if (g > 0)
        return 2;
    if (b > 0)
        return 1;
    return 0;
}

void MotionPath::Init()
{
    mCount = 0;
    mApp = gGameApp;
}

void MotionPath::LoadFromImage(const char* theName)
{
    mCount = 0;
    Vesk::DDImage* picture = mApp ? mApp->ReadImageFile(theName, true) : nullptr;
    uint32_t* pixels = picture ? picture->GetPixels() : nullptr;
    if (pixels == nullptr)
    {
        LogPath(theName, "the picture cannot be read, the path has no points");
        delete picture;
        return;
    }
    TracePixels(pixels, picture->GetWidth(), picture->GetHeight(), theName);
    delete picture;
}

void MotionPath::TracePixels(const uint32_t* thePixels, int theWidth, int theHeight, const char* theName)
{
    mCount = 0;
    int collected = Collect(thePixels, theWidth, theHeight, theName, this);
    if (collected == 0)
    {
        LogPath(theName, "no points");
        return;
    }
    Chain(collected, this);
    if (mCount < collected)
    {
        char what[128];
        std::snprintf(what, sizeof(what), "the line from the start reaches %d of %d points", mCount,
                      collected);
        LogPath(theName, what);
    }
    ComputeHeadings(this);
    float startX = mX[0], startY = mY[0];
    for (int j = 0; j < mCount; ++j)
    {
        mX[j] -= startX;
        mY[j] -= startY;
    }
}
