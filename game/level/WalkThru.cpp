#include "game/level/WalkThru.h"

#include <cstdio>
#include <cstring>

#include "game/level/KeyScript.h"
#include "game/level/LevelObj.h"
#include "game/shell/Anim.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"

WalkThru* gWalkThru = nullptr;
Anim* gWalkThruPictures[kWalkThruPictureCount] = {};

namespace
{
// The field's centre in scene-root units: the lattice centre (620, 496) in
// the level's frame.
void FieldCentre(float& x, float& y)
{
    x = -844 + 620;
    y = -480 + 496;
    if (gCurrentLevel != nullptr)
    {
        x = gCurrentLevel->mParams[PARAM_X] + 620;
        y = gCurrentLevel->mParams[PARAM_Y] + 496;
    }
}

// A step showing "text<number>" (0: an invisible step) at (x, y).
WalkThruStep* Step(int number, float x, float y)
{
    WalkThruStep* step = new WalkThruStep();
    step->mPicture = number > 0 ? gWalkThruPictures[number - 1] : nullptr;
    WalkThruStep::SetPosition(step, x, y);
    return step;
}

// The shrink-and-grow of one scale axis with its wobble.
KeyFrame* PopScale(KeyFrame* kf, int param)
{
    KeyScript::Lerp(kf, param, 0);
    return KeyScript::Mod(kf, param, 0, MOD_WOBBLE, 1, 1.1f, 0);
}
} // namespace

WalkThru::WalkThru()
    : mCloseAtEnd(false), mFiredTrigger(-1), mShowSequence(0), mHideSequence(0), mTriggerFlags(),
      mCurrentStep(nullptr), mSteps(), mStepCount(0)
{
    std::strcpy(mName, "WalkThru");
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    SetParam(PARAM_ALPHA, 0);
    SetParam(PARAM_DEPTH, 209);
    BuildSequences();
    Deactivate(this);
    PlaySequence(mShowSequence);
}

WalkThru::~WalkThru()
{
    if (mStrip != nullptr)
        mStrip->Release();
    mStrip = nullptr;
    for (int i = 0; i < mStepCount; ++i)
        delete mSteps[i];
    if (gWalkThru == this)
        gWalkThru = nullptr;
}

void WalkThru::BuildSequences()
{
    // Base scale and alpha are 0, so these values are absolute.
    KeyFrame* grow = KeyScript::Lerp(PopScale(PopScale(KeyScript::Frame(6), PARAM_SCALE_X), PARAM_SCALE_Y),
                                     PARAM_ALPHA, 0);
    KeyFrame* shown = KeyScript::Frame(15, kWalkThruShownEvent);
    for (int param : {PARAM_SCALE_X, PARAM_SCALE_Y, PARAM_ALPHA})
        KeyScript::Set(shown, param, 1);
    mShowSequence = KeyScript::Add(this, {grow, shown}, 1);

    KeyFrame* shrink = KeyScript::Frame(8);
    KeyFrame* gone = KeyScript::Frame(1, kWalkThruGoneEvent);
    for (int param : {PARAM_SCALE_X, PARAM_SCALE_Y, PARAM_ALPHA})
    {
        KeyScript::Lerp(shrink, param, 1);
        KeyScript::Set(gone, param, 0);
    }
    mHideSequence = KeyScript::Add(this, {shrink, gone}, -1);
}

void WalkThru::Begin(WalkThruStep* first, std::initializer_list<WalkThruStep*> steps)
{
    ShowStep(first);
    for (WalkThruStep* step : steps)
    {
        bool known = false;
        for (int i = 0; i < mStepCount; ++i)
            known = known || mSteps[i] == step;
        if (!known && mStepCount < kWalkThruMaxSteps)
            mSteps[mStepCount++] = step;
    }
    mCurrentStep = first;
    // A hint left from an earlier level would never hear its own end.
    if (gWalkThru != nullptr && gWalkThru != this)
        gWalkThru->End();
    gWalkThru = this;
    Activate(this, false);
}

void WalkThru::ShowStep(WalkThruStep* step)
{
    if (mStrip != nullptr)
        mStrip->Release();
    mStrip = step->mPicture != nullptr ? step->mPicture->AddRef() : nullptr;
    PlaySequence(mShowSequence);
    SetParam(PARAM_X, step->mX);
    SetParam(PARAM_Y, step->mY);
}

void WalkThru::End()
{
    if (mStrip != nullptr)
        mStrip->Release();
    mStrip = nullptr;
    for (int i = 0; i < mStepCount; ++i)
        delete mSteps[i];
    mStepCount = 0;
    mCurrentStep = nullptr;
    mCloseAtEnd = false;
    DeleteLater();
    if (gWalkThru == this)
        gWalkThru = nullptr;
}

void WalkThru::OnSequenceEvent(ObjBase* source)
{
    if (source == nullptr || source->mCurrentKeyFrame == nullptr)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case kWalkThruShownEvent:
        for (int& flag : mTriggerFlags)
            flag = 0;
        mFiredTrigger = -1;
        // The level's end must still close a step that was popping in.
        if (mCloseAtEnd)
            mTriggerFlags[TRIGGER_LEVEL_OVER] = 1;
        break;
    case kWalkThruGoneEvent:
    {
        if (mCurrentStep == nullptr)
        {
            DeleteLater();
            break;
        }
        WalkThruStep* next = WalkThruStep::NextStep(mCurrentStep, mFiredTrigger);
        mCurrentStep = next;
        if (next != nullptr && !mCloseAtEnd)
            ShowStep(next);
        else
            End();
        break;
    }
    default:
        break;
    }
}

bool WalkThru::Update()
{
    if (!ObjBase::Update())
        return false;
    if (mCurrentStep != nullptr && mFiredTrigger == -1)
    {
        WalkThruStep::Tick(mCurrentStep);
        // The lowest raised trigger the step listens to decides.
        for (int i = 0; i < kWalkThruTriggerCount; ++i)
        {
            if (mCurrentStep->mListens[i] && mTriggerFlags[i])
            {
                for (int& flag : mTriggerFlags)
                    flag = 0;
                mFiredTrigger = i;
                PlaySequence(mHideSequence);
                break;
            }
        }
    }
    return true;
}

void WalkThru::LoadImages()
{
    for (int i = 0; i < kWalkThruPictureCount; ++i)
    {
        char name[40];
        std::snprintf(name, sizeof(name), "images/walkthru/text%02d", i + 1);
        gWalkThruPictures[i] = LoadAnim(name, 2, false, 0, 0, 1, false);
    }
}

void WalkThru::StartLevel0Hints()
{
    float cx, cy;
    FieldCentre(cx, cy);
    WalkThruStep* a1 = Step(1, cx, -420);
    WalkThruStep* a2 = Step(0, cx - 200, -420);
    WalkThruStep* a3 = Step(2, cx - 200, -420);
    WalkThruStep* a4 = Step(3, cx + 200, -420);
    WalkThruStep::AddTrigger(a1, TRIGGER_SHOT, a2);
    WalkThruStep::AddTrigger(a2, TRIGGER_FILL_LANDED, a3);
    WalkThruStep::AddTrigger(a3, TRIGGER_FILL_LANDED, a4);
    WalkThruStep::AddTrigger(a4, TRIGGER_SHOT, nullptr);
    (new WalkThru())->Begin(a1, {a1, a2, a3, a4});
}

void WalkThru::StartLevel1Hints()
{
    float cx, cy;
    FieldCentre(cx, cy);
    WalkThruStep* b1 = Step(0, cx, cy);
    WalkThruStep* b2 = Step(4, cx, cy);
    WalkThruStep* b3 = Step(5, cx, cy);
    WalkThruStep* b4 = Step(7, cx, cy);
    WalkThruStep* b5 = Step(9, cx, cy);
    WalkThruStep::AddTrigger(b1, TRIGGER_TIMEOUT, b2);
    WalkThruStep::AddTrigger(b2, TRIGGER_SHOT, b3);
    WalkThruStep::AddTrigger(b2, TRIGGER_LIFE_LOST, b4);
    WalkThruStep::AddTrigger(b2, TRIGGER_BUG_KILLED, b5);
    WalkThruStep::AddTrigger(b3, TRIGGER_BUG_KILLED, b5);
    WalkThruStep::AddTrigger(b4, TRIGGER_TIMEOUT, b2);
    WalkThruStep::AddTrigger(b5, TRIGGER_TIMEOUT, nullptr);
    WalkThruStep::AddTrigger(b5, TRIGGER_SHOT, nullptr);
    (new WalkThru())->Begin(b1, {b1, b2, b3, b4, b5});
}

void WalkThru::StartLevel2Hints()
{
    float cx, cy;
    FieldCentre(cx, cy);
    WalkThruStep* c1 = Step(6, cx - 250, cy - 200);
    WalkThruStep* c2 = Step(7, cx - 250, cy - 200);
    WalkThruStep::AddTrigger(c1, TRIGGER_FLIP, c2);
    WalkThruStep::AddTrigger(c1, TRIGGER_TIMEOUT, c2);
    WalkThruStep::AddTrigger(c2, TRIGGER_TIMEOUT, nullptr);
    (new WalkThru())->Begin(c1, {c1, c2});
}

void WalkThru::StartForLevel(int level)
{
    switch (level)
    {
    case 0: StartLevel0Hints(); break;
    case 1: StartLevel1Hints(); break;
    case 2: StartLevel2Hints(); break;
    default: break;
    }
}

void WalkThru::EndActive()
{
    NoteLevelOver();
}

void WalkThru::Raise(int trigger)
{
    if (gWalkThru != nullptr)
        gWalkThru->mTriggerFlags[trigger] = 1;
}

void WalkThru::NoteShot() { Raise(TRIGGER_SHOT); }
void WalkThru::NoteLifeLost() { Raise(TRIGGER_LIFE_LOST); }
void WalkThru::NoteBugKilled() { Raise(TRIGGER_BUG_KILLED); }
void WalkThru::NoteFillLanded() { Raise(TRIGGER_FILL_LANDED); }
void WalkThru::NoteFlip() { Raise(TRIGGER_FLIP); }
void WalkThru::NoteTimeout() { Raise(TRIGGER_TIMEOUT); }

void WalkThru::NoteLevelOver()
{
    if (gWalkThru == nullptr)
        return;
    gWalkThru->mCloseAtEnd = true;
    Raise(TRIGGER_LEVEL_OVER);
}
