#include "game/bugs/BonusSwat.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/level/Player.h"
#include "game/shell/KeyFrame.h"

void BonusSwat::Init(int type)
{
    Bonus::Init(type);
    Anim* strip = gBonusStrips.mSwatter;
    mStrip = strip;
    mHeldSequence = AddHeldSequence(strip, 1, 0.6f, 0.6f, 1, 0.6f, 0.6f, 100);
    auto key = [strip](int length, int event, float sx, float sy, float offset, float rotation) {
        return MakeKey(length, event,
                       {{PARAM_SCALE_X, sx, kToNext},
                        {PARAM_SCALE_Y, sy, kToNext},
                        {PARAM_OFFSET_X, offset, kToNext},
                        {PARAM_ROTATION, rotation, kToNext},
                        {PARAM_ALPHA, 1, kHold}},
                       strip);
    };
    KeyFrame* rest = key(1, 0, 0.6f, 0.6f, 100, 0);
    mSwingSequence = AddKeySequence(this,
                                    {key(10, 0, 0.6f, 0.6f, 100, 0), key(10, 0, 0, 0.7f, 0, -0.08726647f),
                                     key(15, 0, -0.6f, 0.6f, 100, -0.34906587f), key(6, 0, -0.8f, 0.8f, 100, -0.34906587f),
                                     key(6, 5, 1.2f, 1.2f, 100, 0), key(5, 0, 1.2f, 1.2f, 100, 0), rest},
                                    rest);
    KeyFrame* fade = MakeKey(8, 0, {{PARAM_ALPHA, 1, kToNext}, {PARAM_SCALE_X, 0.6f, kToNext}, {PARAM_SCALE_Y, 0.6f, kToNext}},
                             strip);
    KeyFrame* gone = MakeKey(1, 6, {{PARAM_ALPHA, 0, kHold}, {PARAM_SCALE_X, 0, kHold}, {PARAM_SCALE_Y, 0, kHold}}, strip);
    mLeaveSequence = AddKeySequence(this, {fade, gone});
}

void BonusSwat::Use()
{
    SetCaption("CLICK TO SWAT BUGS");
    Bonus::Use();
    SetParam(PARAM_ROTATION, 0);
    SetParam(PARAM_OFFSET_X, 0);
    HoldOnMonkey(0, 0, 5.5f, 3, mHeldSequence);
}

bool BonusSwat::Deploy()
{
    if (mBonusState != BONUS_HELD)
        return false;
    SetParam(PARAM_ROTATION, 0);
    PlaySequence(mSwingSequence);
    UpdateWorld();
    return true;
}

void BonusSwat::OnSequenceEvent(ObjBase* source)
{
    int event = source == this && mCurrentKeyFrame != nullptr ? mCurrentKeyFrame->mEventId : 0;
    if (event == 5)
    {
        float x, y;
        PointAhead(110, &x, &y);
        bool hit = BugObj::KillAllNear(x, y, 96);
        if (hit)
            BugObj::RequestSound(27, 0);
        // The click has already counted its use down.
        if (hit || gCurrentPlayer == nullptr || gCurrentPlayer->mHeldUses < 1)
            Stop();
    }
    else if (event == 6)
        Reset();
    else
        Bonus::OnSequenceEvent(source);
}

void BonusSwat::Stop() { PlaySequence(mLeaveSequence); }

void BonusSwat::Reset()
{
    ReleaseIfHeld();
    Bonus::Reset();
}
