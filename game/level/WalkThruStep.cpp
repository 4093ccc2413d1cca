#include "game/level/WalkThruStep.h"

#include "game/level/WalkThru.h"

WalkThruStep::WalkThruStep() : mPicture(nullptr), mX(0), mY(0), mCountdown(-99)
{
    for (int i = 0; i < kWalkThruTriggerCount; ++i)
    {
        mListens[i] = 0;
        mNext[i] = nullptr;
    }
    // Every step ends with its level.
    mListens[TRIGGER_LEVEL_OVER] = 1;
}

void WalkThruStep::SetPosition(WalkThruStep* step, float x, float y)
{
    step->mX = x;
    step->mY = y;
}

WalkThruStep* WalkThruStep::AddTrigger(WalkThruStep* step, int trigger, WalkThruStep* next)
{
    if (trigger < 0 || trigger >= kWalkThruTriggerCount)
        return step;
    step->mListens[trigger] = 1;
    step->mNext[trigger] = next;
    if (trigger == TRIGGER_TIMEOUT)
        step->mCountdown = kWalkThruTimeout;
    return step;
}

WalkThruStep* WalkThruStep::NextStep(WalkThruStep* step, int trigger)
{
    if (trigger < 0 || trigger >= kWalkThruTriggerCount || !step->mListens[trigger])
        return nullptr;
    return step->mNext[trigger];
}

void WalkThruStep::Tick(WalkThruStep* step)
{
    if (!step->mListens[TRIGGER_TIMEOUT])
        return;
    if (step->mCountdown > 0)
        --step->mCountdown;
    else
        WalkThru::NoteTimeout();
}
