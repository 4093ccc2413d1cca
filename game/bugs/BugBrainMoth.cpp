#include "game/bugs/BugBrainMoth.h"

#include <cmath>

#include "game/bugs/FlyerGrid.h"
#include "game/bugs/MothObj.h"
#include "game/level/Player.h"
#include "game/shell/GameRandom.h"
#include "game/shell/MotionPath.h"

namespace
{
const float kDegree = 3.1415927f / 180.0f;
} // namespace

BugBrainMoth::BugBrainMoth() : BugBrainPathFlyer(gMothPaths, 100)
{
    SetName("BugBrainMoth");
    SetKindAndSize(BUG_FLY, 2, 1);
}

BugImg* BugBrainMoth::MakeSprite() { return new MothObj(); }

bool BugBrainMoth::Update()
{
    if (!BugObj::Update())
        return false;
    if (mLeaving)
        return true;
    if (mCooldown > 0)
        mCooldown -= 1;
    if (mAlive)
        UpdateFlight();
    return true;
}

void BugBrainMoth::LookAhead()
{
    if (IsBlockedAhead())
    {
        mCooldown = 120;
        StartDart(true);
    }
}

bool BugBrainMoth::IsBlockedAhead()
{
    return FlyerPathBlocked(mParams[PARAM_X], mParams[PARAM_Y], mDartAngle, 51);
}

void BugBrainMoth::StartDart(bool avoid)
{
    float d = 0;
    float angle = mParams[PARAM_HEADING];
    if (gCurrentPlayer && !avoid && mCooldown == 0)
    {
        float mothX = mWorldParams[PARAM_X];
        float mothY = mWorldParams[PARAM_Y];
        float monkeyX = gCurrentPlayer->mWorldParams[PARAM_X];
        float monkeyY = gCurrentPlayer->mWorldParams[PARAM_Y];
        d = std::sqrt((monkeyX - mothX) * (monkeyX - mothX) + (monkeyY - mothY) * (monkeyY - mothY));
        angle = std::atan2(mothY - monkeyY, monkeyX - mothX);
    }
    angle += (static_cast<int>(GameRandom() % 7) - 3) * kDegree;
    if (d >= 32)
        AimDart(this, &mKeys, angle, 20 + static_cast<int>(GameRandom() % 26), 0.7f, 0.5f);
    else
        AimDart(this, &mKeys, angle, 40, 0, 0);
    mDartAngle = angle;
}

void BugBrainMoth::StartFlee()
{
    MotionPath* path = gMothPaths[mPathSlot];
    int frames = static_cast<int>(path->mCount * 0.155f + static_cast<float>(GameRandom() % 41) + 5);
    StartPathFlight(this, &mKeys, path, frames, &mStartX, &mStartY, &mStartRotation);
}
