#include "game/level/FillWave.h"

#include "game/level/FillObj.h"
#include "game/level/GridCell.h"
#include "game/level/SoundRequest.h"
#include "game/level/WalkThru.h"

#include <cmath>

FillWaveState gFillWave;

namespace
{
constexpr int kSoundLastFill = 74;
}

void StartFillWave()
{
    gFillWave.mLongestDelay = 0;
    gFillWave.mLastCell = nullptr;
    gFillWave.mPassId = gFillWave.mPassId >= kLastPassId ? kFirstPassId : gFillWave.mPassId + 1;
}

void AddPendingWave() { ++gFillWave.mPending; }

void MarkLastCell()
{
    if (gFillWave.mLastCell != nullptr)
        gFillWave.mLastCell->mLastCell = true;
}

bool FillWavesIdle() { return gFillWave.mPending == 0; }

bool FillCellsReady() { return gFillWave.mShownAtStart > 0 && gFillWave.mAppeared >= gFillWave.mShownAtStart; }

void ResetFillWaves()
{
    gFillWave.mShownAtStart = 0;
    gFillWave.mAppeared = 0;
    gFillWave.mPending = 0;
    for (GridCell& aCell : gGrid)
        if (aCell.fill != nullptr)
            aCell.fill->SetCoin(nullptr);
}

void OnLastFillLanded()
{
    RequestSound(kSoundLastFill);
    WalkThru::NoteFillLanded();
}

int FillDelay(int theA, int theB, int theCol, int theRow)
{
    float dx = static_cast<float>(theCol - theA), dy = static_cast<float>(theRow - theB);
    return static_cast<int>(kFillFramesPerUnit * std::sqrt(dx * dx + dy * dy));
}
