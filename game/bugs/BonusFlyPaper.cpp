#include "game/bugs/BonusFlyPaper.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/shell/KeyFrame.h"

void BonusFlyPaper::Init(int type)
{
    Bonus::Init(type);
    Anim* strip = gBonusStrips.mPaper;
    mStrip = strip;
    mHeldSequence = AddHeldSequence(strip, 0.8f, 0.49f, 0.5f, 0.75f, 0.5f, 0.49f);
    // The held look ends at 0.8 by 0.5, so the glide starts there.
    KeyFrame* glide = GlideKey(50, 0.3f, 0.8f, 0.5f, true);
    KeyFrame* settle = MakeKey(5, 5,
                               {{PARAM_ALPHA, 0.47f, kToNext},
                                {PARAM_SCALE_X, 1.01f, kToNext},
                                {PARAM_SCALE_Y, 1.01f, kToNext},
                                {PARAM_SPEED, 0, kHold}},
                               strip);
    KeyFrame* lie = MakeKey(10, 0, {{PARAM_ALPHA, 0.5f, kHold}, {PARAM_SCALE_X, 1, kHold}, {PARAM_SCALE_Y, 1, kHold}}, strip);
    mDropSequence = AddKeySequence(this, {glide, settle, lie}, lie);
    BuildLeave(strip, 12);
}

void BonusFlyPaper::Use()
{
    SetCaption("CLICK TO DROP FLYPAPER");
    Bonus::Use();
    HoldOnMonkey(64, 0, 1, 1, mHeldSequence);
}

bool BonusFlyPaper::Update()
{
    if (!Bonus::Update())
        return false;
    HoldRotationAtZero();
    return true;
}

void BonusFlyPaper::SetZone()
{
    BugObj::SetKillZone(KILL_ZONE_STICK, mScreenX - 40, mScreenY - 45, mScreenX + 40, mScreenY + 43);
}

void BonusFlyPaper::Stop() { PlaySequence(mLeaveSequence); }

void BonusFlyPaper::Reset()
{
    BugObj::EndStunAll();
    ReleaseIfHeld();
    Bonus::Reset();
}
