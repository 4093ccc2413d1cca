#include "game/shell/KeySequence.h"

#include "framework/graphics/DrawMode.h"
#include "game/shell/GameApp.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/ObjBase.h"
#include "game/shell/SoundQueue.h"

GameApp* gKeyFrameApp = nullptr;

void SetKeyFrameApp(GameApp* app)
{
    gKeyFrameApp = app;
}

KeySequence::KeySequence()
    : mCount(0), mFirst(nullptr), mNextSequence(nullptr), mStartDelay(0), mDelayLeft(0),
      mCurrent(nullptr), mLast(nullptr), mEntering(true)
{
}

KeySequence::~KeySequence()
{
    Clear();
}

void KeySequence::AddFrame(KeyFrame* kf, KeyFrame* next)
{
    kf->AddRef();
    if (!mFirst)
        mFirst = mCurrent = kf;
    else
        mLast->mNext = kf;
    mLast = kf;
    kf->mNext = next;
    ++mCount;
}

void KeySequence::SetStartDelay(bool once, int frames)
{
    if (frames < 0)
        return;
    mDelayLeft = frames;
    mStartDelay = once ? 0 : frames;
}

void KeySequence::Restart()
{
    KeyFrame* kf = mFirst;
    for (int i = 0; i < mCount && kf; ++i, kf = kf->mNext)
        kf->ResetModifiers();
    mCurrent = mFirst;
    if (mFirst)
        mFirst->FillTargets(mFirst->mNext);
    mDelayLeft = mStartDelay;
    mEntering = true;
}

void KeySequence::Clear()
{
    // Read each link before the release that may free its key frame.
    KeyFrame* kf = mFirst;
    for (int i = 0; i < mCount && kf; ++i)
    {
        KeyFrame* next = kf->mNext;
        kf->Release();
        kf = next;
    }
    mCount = 0;
    mFirst = mCurrent = mLast = nullptr;
    mNextSequence = nullptr;
    mStartDelay = mDelayLeft = 0;
    mEntering = true;
}

void KeySequence::CopyFrom(const KeySequence* source)
{
    mCount = source->mCount;
    mFirst = source->mFirst;
    mCurrent = source->mCurrent;
    mLast = source->mLast;
    mDelayLeft = source->mDelayLeft;
    mStartDelay = source->mStartDelay;
    mEntering = true;
    KeyFrame* kf = mFirst;
    for (int i = 0; i < mCount && kf; ++i, kf = kf->mNext)
        kf->AddRef();
}

Anim* KeySequence::GetCurrentStrip() const
{
    return mCurrent ? mCurrent->mStrip : nullptr;
}

int KeySequence::GetCurrentDrawMode() const
{
    return mCurrent ? mCurrent->mDrawMode : Vesk::DRAW_MODE_NORMAL;
}

int StepSequence(ObjBase* obj, KeySequence* seq)
{
    KeyFrame* kf = seq->mCurrent;
    if (!kf)
        return STEP_NOTHING;
    bool skipEntry = false;
    if (seq->mDelayLeft > 0)
    {
        bool holding = seq->mDelayLeft != seq->mStartDelay;
        --seq->mDelayLeft;
        if (holding)
            return STEP_NOTHING;
        skipEntry = true; // the first frame of a repeating hold is applied
    }
    if (!skipEntry && seq->mEntering)
    {
        seq->mEntering = false;
        if (kf->mAction == KEY_ACTION_SOUND && gGameApp && gGameApp->mSoundQueue)
            gGameApp->mSoundQueue->Request(kf->mActionIndex, (int)kf->mActionValue, false);
    }

    float t = kf->mLength < 1 ? 1.0f : ComputeProgress(obj, kf);
    // Parameters in ascending order, as a walk over all of them would go.
    for (uint32_t listed = kf->mListedParams; listed; listed &= listed - 1)
    {
        int p = __builtin_ctz(listed);
        for (KeyModifier* m = kf->mModifiers[p]; m; m = m->mNext)
            ApplyModifier(m, obj, p, t);
    }
    if (t < 1)
        return STEP_RUNNING;

    seq->mEntering = true;
    KeyFrame* next = kf->mNext;
    if (next)
        for (int p = 0; p < PARAM_COUNT; ++p)
            if (next->mFromCurrent[p])
                next->mValues[p] = obj->mParams[p];
    seq->mCurrent = next;
    obj->mCurrentKeyFrame = next;
    obj->mMaxAvgDelta = obj->mAvgDeltaX > obj->mAvgDeltaY ? obj->mAvgDeltaX : obj->mAvgDeltaY;

    if (next && (next->mLength >= 1 || next->mNext))
    {
        next->FillTargets(next->mNext);
        return next->mStrip ? STEP_NEXT_FRAME_STRIP : STEP_NEXT_FRAME;
    }
    if (seq->mNextSequence)
        return STEP_CONTINUE;
    return kf->mDeleteAtEnd ? STEP_ENDED_DELETE : STEP_ENDED;
}
