#include "game/bugs/BonusTarzan.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/level/LevelObj.h"
#include "game/shell/Anim.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"

namespace
{
float CellWidth()
{
    return gBonusStrips.mTarzan != nullptr ? gBonusStrips.mTarzan->GetCellWidth() : 0;
}
} // namespace

void BonusTarzan::Init(int type)
{
    Bonus::Init(type);
    for (int i = 0; i < kSwingers; ++i)
    {
        mSoundDelays[i] = -1;
        mGrabbed[i] = false;
        mSwingers[i] = mHands[i] = nullptr;
    }
    mStopRequested = false;
    mSwingersOut = 0;
    mTargetCount = 0;
    mLaunching = false;
    BuildSwingers();
}

void BonusTarzan::BuildSwingers()
{
    Anim* strip = gBonusStrips.mTarzan;
    float w = CellWidth();
    for (int i = 0; i < kSwingers; ++i)
    {
        ObjBase* s = new ObjBase();
        // Under the bonus until it is handed out; then under the play layer.
        s->SetParent(this, nullptr);
        s->mStrip = strip;
        const float look[][2] = {{PARAM_ALPHA, 1},   {PARAM_X, 0},
                                 {PARAM_Y, 0},       {PARAM_DEPTH, 20.0f + i},
                                 {PARAM_SCALE_X, 1}, {PARAM_SCALE_Y, i == 1 ? -1.0f : 1.0f},
                                 {PARAM_ROTATION, 0}, {PARAM_OFFSET_X, w / 2}};
        for (const auto& l : look)
            s->SetParam((int)l[0], l[1]);
        s->SetEventTarget(this);
        float from = i == 1 ? 2.792527f : 6.6322517f, to = i == 1 ? 6.6322517f : 2.792527f;
        AddKeySequence(s, {MakeKey(330, 0, {{PARAM_ROTATION, from, kToNext}}, strip, 5),
                           MakeKey(1, 4, {{PARAM_ROTATION, to, kHold}}, strip)});
        s->Deactivate(s);
        ObjBase* hand = new ObjBase();
        hand->SetParent(s, nullptr);
        hand->SetParam(PARAM_X, w - 64);
        hand->SetParam(PARAM_DEPTH, 50);
        hand->Activate(hand, false);
        mSwingers[i] = s;
        mHands[i] = hand;
    }
}

void BonusTarzan::Use()
{
    SetCaption("MONKEY ATTACK");
    for (int i = 0; i < kSwingers; ++i)
    {
        mTargets[i] = nullptr;
        mGrabbed[i] = false;
        if (gCurrentLevel != nullptr && gCurrentLevel->mPlayLayer != nullptr)
            mSwingers[i]->SetParent(gCurrentLevel->mPlayLayer, nullptr);
    }
    mLaunching = true;
    mSwingersOut = 0;
    mLaunchCountDown = 0;
    mTargetCount = 0;
    Bonus::Use();
    SetHidden(true);
    const float look[][2] = {{PARAM_X, 0}, {PARAM_Y, 0}, {PARAM_DEPTH, 20}, {PARAM_ALPHA, 1}, {PARAM_FRAME, 0}};
    for (const auto& l : look)
        SetParam((int)l[0], l[1]);
    BugObj::SetSlowDown(2);
}

bool BonusTarzan::Update()
{
    if (!Bonus::Update())
        return false;
    for (int i = 0; i < kSwingers; ++i)
    {
        ObjBase* hand = mHands[i];
        if (mSwingers[i]->IsActive() && !mGrabbed[i])
        {
            BugObj* bug = BugObj::FindBugNear(hand->mScreenX, hand->mScreenY, 64);
            if (bug != nullptr)
            {
                mGrabbed[i] = true;
                bug->CarryOff(hand);
            }
        }
        if (mSoundDelays[i] > 0 && --mSoundDelays[i] == 0)
            BugObj::RequestSound(mSoundIds[i], 0);
    }
    if (mLaunching)
    {
        if (mLaunchCountDown < 1)
        {
            mLaunchCountDown = 75;
            if (!LaunchSwinger())
            {
                mLaunching = false;
                // No bug to swing at: nothing would ever end the slow-down.
                if (mSwingersOut == 0)
                    Reset();
            }
        }
        else
            --mLaunchCountDown;
    }
    return true;
}

bool BonusTarzan::LaunchSwinger()
{
    if (mTargetCount >= kSwingers || mSwingersOut >= kSwingers)
        return false;
    BugObj* bug = nullptr;
    for (int tries = 0; tries < 3; ++tries)
    {
        bug = BugObj::PickRandomBugAbove(300);
        if (bug == nullptr)
            return false;
        bool known = false;
        for (int t = 0; t < mTargetCount; ++t)
            known = known || mTargets[t] == bug;
        if (!known)
            break;
        bug = nullptr; // after three known bugs: a swing to a random spot
    }
    int n = mSwingersOut;
    ObjBase* s = mSwingers[n];
    mSoundIds[n] = 84 + n % 3;
    mSoundDelays[n] = 80;
    float reach = CellWidth() - 64;
    if (bug != nullptr)
    {
        s->SetParam(PARAM_X, bug->mParams[PARAM_X]);
        s->SetParam(PARAM_Y, bug->mParams[PARAM_Y] - reach);
        mTargets[mTargetCount++] = bug;
    }
    else
    {
        s->SetParam(PARAM_X, 400.0f + (float)(GameRandom() % 201u));
        s->SetParam(PARAM_Y, 100 - reach);
    }
    s->PlaySequence(0);
    s->Activate(s, false);
    s->UpdateWorld();
    // The hand is tested before its next update: from where it is now, not
    // where the last swing left it.
    mHands[n]->UpdateWorld();
    ++mSwingersOut;
    return true;
}

void BonusTarzan::OnSequenceEvent(ObjBase* source)
{
    int slot = -1;
    for (int i = 0; i < kSwingers; ++i)
        if (source == mSwingers[i])
            slot = i;
    if (slot < 0 || source->mCurrentKeyFrame == nullptr || source->mCurrentKeyFrame->mEventId != 4)
    {
        Bonus::OnSequenceEvent(source);
        return;
    }
    source->SetParam(PARAM_ROTATION, 0);
    source->Deactivate(source);
    // The last monkey still in the air is taken away with the bonus.
    if (--mSwingersOut <= 1)
        Reset();
}

void BonusTarzan::Stop()
{
    if (mStopRequested)
        return;
    mStopRequested = true;
    // The bugs get their speed back now; the monkeys out finish their swing.
    BugObj::SetSlowDown(0);
    if (mSwingersOut == 0)
        Reset();
}

void BonusTarzan::Reset()
{
    Bonus::Reset();
    BugObj::SetSlowDown(0);
    for (int i = 0; i < kSwingers; ++i)
    {
        mSwingers[i]->Deactivate(mSwingers[i]);
        mSoundDelays[i] = -1;
        mGrabbed[i] = false;
        // Empty-handed again for the next delivery.
        if (mHands[i]->mStrip != nullptr)
            mHands[i]->mStrip->Release();
        mHands[i]->mStrip = nullptr;
    }
    mTargetCount = 0;
    mSwingersOut = 0;
    mLaunching = false;
    mStopRequested = false;
}
