// The fill waves of a level: each rope commit starts one that fills its
// squares in order of their distance from the shot point; the level's win
// test waits until none is pending.
#pragma once

#include <cstdint>

class FillObj;

struct FillWaveState
{
    int32_t mPassId = 100;
    int32_t mLongestDelay = 0;
    FillObj* mLastCell = nullptr;
    int32_t mPending = 0;
    int32_t mLastLandedPassId = 0;
    int32_t mShownAtStart = 0;
    int32_t mAppeared = 0;
};

extern FillWaveState gFillWave;

constexpr int kFirstPassId = 100;
constexpr int kLastPassId = 110;
// Frames per lattice unit of distance from the shot point.
constexpr float kFillFramesPerUnit = 5.0f;

void StartFillWave();
void AddPendingWave();
void MarkLastCell();
bool FillWavesIdle();
bool FillCellsReady();
// The counters of a level's start, completion and leaving. A wave still
// pending when a level is left would hold every later win test, so the
// pending count is cleared here too.
void ResetFillWaves();
void OnLastFillLanded();
// trunc(5 x the distance from (a, b) to (c, r)).
int FillDelay(int theA, int theB, int theCol, int theRow);
