#include "game/bugs/BonusZapper.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"

void BonusZapper::Init(int type)
{
    Bonus::Init(type);
    Anim* strip = gBonusStrips.mZapper;
    mStrip = strip;
    mHeldSequence = AddHeldSequence(strip, 1, 0.6f, 0.6f, 1, 0.6f, 0.6f);
    KeyFrame* glide = GlideKey(40, 1, 1, 0.6f);
    KeyFrame* settle =
        MakeKey(5, 5, {{PARAM_SCALE_X, 1.01f, kToNext}, {PARAM_SCALE_Y, 1.01f, kToNext}, {PARAM_SPEED, 0, kHold}}, strip);
    KeyFrame* lie = MakeKey(10, 0, {{PARAM_SCALE_X, 1, kHold}, {PARAM_SCALE_Y, 1, kHold}}, strip);
    mDropSequence = AddKeySequence(this, {glide, settle, lie}, lie);
    BuildLeave(strip, 20);
}

void BonusZapper::Use()
{
    SetCaption("CLICK TO DROP ZAPPER");
    Bonus::Use();
    HoldOnMonkey(64, 0, 1, 1, mHeldSequence);
}

bool BonusZapper::Update()
{
    if (!Bonus::Update())
        return false;
    HoldRotationAtZero();
    SetParam(PARAM_FRAME, (float)(GameRandom() & 1));
    return true;
}

void BonusZapper::SetZone()
{
    BugObj::SetKillZone(KILL_ZONE_KILL, mScreenX - 40, mScreenY - 50, mScreenX + 40, mScreenY + 50);
}

void BonusZapper::Stop()
{
    if (IsActive())
        PlaySequence(mLeaveSequence);
}

void BonusZapper::Reset()
{
    ReleaseIfHeld();
    Bonus::Reset();
}
