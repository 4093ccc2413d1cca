#include "game/shell/KeyFrame.h"

#include <cmath>

#include "framework/graphics/DrawMode.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"

KeyFrame::KeyFrame()
    : mAction(KEY_ACTION_NONE), mActionIndex(0), mActionValue(0), mLength(1), mEventId(0),
      mRefCount(0), mDeleteAtEnd(false), mDrawMode(Vesk::DRAW_MODE_NORMAL), mEasing(0),
      mStrip(nullptr), mNext(nullptr), mModifierSource(nullptr), mSharedLists(0),
      mListedParams(0), mNonSetParams(0)
{
    for (int p = 0; p < PARAM_COUNT; ++p)
    {
        mValues[p] = 0;
        mTargets[p] = 0;
        mModifiers[p] = nullptr;
        mFromCurrent[p] = false;
    }
    const int ones[] = {PARAM_SCALE_X, PARAM_SCALE_Y, PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA};
    for (int p : ones)
        mValues[p] = 1;
}

KeyFrame::~KeyFrame() {}

void KeyFrame::SetLength(int frames)
{
    mLength = frames < 0 ? 0 : (float)frames;
}

void KeyFrame::SetEasing(int kind)
{
    mEasing = kind;
}

void KeyFrame::SetDeleteAtEnd()
{
    mDeleteAtEnd = true;
}

void KeyFrame::SetAdditive()
{
    mDrawMode = Vesk::DRAW_MODE_ADDITIVE;
}

void KeyFrame::SetAction(int kind, int index, float value)
{
    mAction = kind;
    mActionIndex = index;
    mActionValue = value;
}

static void AppendModifier(KeyModifier*& head, KeyModifier* m)
{
    KeyModifier** link = &head;
    while (*link)
        link = &(*link)->mNext;
    *link = m;
}

void KeyFrame::AddParamKey(bool fromCurrent, int param, float value, int kind, float a, float b,
                           float c, const void* ref)
{
    if (param < 0 || param >= PARAM_COUNT)
        return;
    if (!mModifiers[param])
    {
        mValues[param] = value;
        mFromCurrent[param] = fromCurrent;
    }
    OwnModifiers(param);
    KeyModifier* m = new KeyModifier();
    m->Init(kind, ref, a, b, c);
    AppendModifier(mModifiers[param], m);
    NoteList(param);
}

void KeyFrame::AddVelocityKey(int param, float value, float speed, float factor, float accel,
                              float damping)
{
    if (param < 0 || param >= PARAM_COUNT)
        return;
    if (!mModifiers[param])
        mValues[param] = value;
    OwnModifiers(param);
    KeyModifier* m = new KeyModifier();
    m->Init(MOD_VELOCITY, nullptr, damping, accel, speed * factor);
    AppendModifier(mModifiers[param], m);
    NoteList(param);
}

void KeyFrame::SetVelocity(int param, float speed, float factor)
{
    if (param < 0 || param >= PARAM_COUNT)
        return;
    OwnModifiers(param);
    for (KeyModifier* m = mModifiers[param]; m; m = m->mNext)
        if (m->mKindCode == MOD_VELOCITY)
        {
            m->mArgC = m->mSavedC = speed * factor;
            return;
        }
}

void KeyFrame::SetRotationModifier(int kind, float a, float b, float c)
{
    if (!mModifiers[PARAM_ROTATION])
        return;
    OwnModifiers(PARAM_ROTATION);
    mModifiers[PARAM_ROTATION]->Init(kind, nullptr, a, b, c);
    NoteList(PARAM_ROTATION);
}

void KeyFrame::NoteList(int p)
{
    uint32_t bit = 1u << p;
    mListedParams = mModifiers[p] ? mListedParams | bit : mListedParams & ~bit;
    mNonSetParams &= ~bit;
    for (const KeyModifier* m = mModifiers[p]; m; m = m->mNext)
        if (m->mKindCode != MOD_SET)
        {
            mNonSetParams |= bit;
            break;
        }
}

static KeyModifier* CopyList(const KeyModifier* m)
{
    KeyModifier* head = nullptr;
    KeyModifier** link = &head;
    for (; m; m = m->mNext)
    {
        *link = new KeyModifier(*m);
        (*link)->mNext = nullptr;
        link = &(*link)->mNext;
    }
    return head;
}

static bool ListKeepsState(const KeyModifier* m)
{
    for (; m; m = m->mNext)
        if (m->KeepsState())
            return true;
    return false;
}

KeyFrame* KeyFrame::CopySharingModifiers()
{
    KeyFrame* copy = new KeyFrame();
    copy->mAction = mAction;
    copy->mActionIndex = mActionIndex;
    copy->mActionValue = mActionValue;
    copy->mLength = mLength;
    copy->mEventId = mEventId;
    copy->mDeleteAtEnd = mDeleteAtEnd;
    copy->mDrawMode = mDrawMode;
    copy->mEasing = mEasing;
    for (int p = 0; p < PARAM_COUNT; ++p)
    {
        copy->mValues[p] = mValues[p];
        copy->mTargets[p] = mTargets[p];
        copy->mFromCurrent[p] = mFromCurrent[p];
        // A list that keeps state would carry one object's frames into
        // another's: those are copied.
        if (!mModifiers[p])
            continue;
        if (ListKeepsState(mModifiers[p]))
            copy->mModifiers[p] = CopyList(mModifiers[p]);
        else
        {
            copy->mModifiers[p] = mModifiers[p];
            copy->mSharedLists |= 1u << p;
        }
    }
    copy->mListedParams = mListedParams;
    copy->mNonSetParams = mNonSetParams;
    if (mStrip)
        copy->mStrip = mStrip->AddRef();
    if (copy->mSharedLists)
        copy->mModifierSource = AddRef();
    return copy;
}

void KeyFrame::OwnModifiers(int p)
{
    uint32_t bit = 1u << p;
    if (!(mSharedLists & bit))
        return;
    mModifiers[p] = CopyList(mModifiers[p]);
    mSharedLists &= ~bit;
    if (!mSharedLists)
    {
        mModifierSource->Release();
        mModifierSource = nullptr;
    }
}

void KeyFrame::FillTargets(KeyFrame* next)
{
    const float* source = next ? next->mValues : mValues;
    for (int p = 0; p < PARAM_COUNT; ++p)
        mTargets[p] = source[p];
}

void KeyFrame::ResetModifiers()
{
    for (int p = 0; p < PARAM_COUNT; ++p)
        for (KeyModifier* m = mModifiers[p]; m; m = m->mNext)
            m->Reset();
}

KeyFrame* KeyFrame::AddRef()
{
    ++mRefCount;
    return this;
}

void KeyFrame::Release()
{
    if (--mRefCount <= 0)
    {
        Destroy();
        delete this;
    }
}

void KeyFrame::Destroy()
{
    if (mStrip)
        mStrip->Release();
    mStrip = nullptr;
    for (int p = 0; p < PARAM_COUNT; ++p)
    {
        KeyModifier* m = mSharedLists & (1u << p) ? nullptr : mModifiers[p];
        while (m)
        {
            KeyModifier* next = m->mNext;
            delete m;
            m = next;
        }
        mModifiers[p] = nullptr;
    }
    mSharedLists = 0;
    mListedParams = mNonSetParams = 0;
    if (mModifierSource)
        mModifierSource->Release();
    mModifierSource = nullptr;
}

static float Distance(float x0, float y0, float x1, float y1)
{
    return sqrtf((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

static float EasedProgress(ObjBase* obj, KeyFrame* kf)
{
    float a = obj->mTimer / kf->mLength;
    switch (kf->mEasing)
    {
    case 0:
    case 3:
        return a;
    case 1:
        return a * a;
    case 2:
        return a * a * a;
    case 4:
    case 5:
        return (1 - cosf(3.1415927f * a)) * 0.5f;
    case 6:
    {
        float d1 = Distance(obj->mParams[PARAM_X], obj->mParams[PARAM_Y], kf->mTargets[PARAM_X],
                            kf->mTargets[PARAM_Y]);
        float d0 = Distance(kf->mValues[PARAM_X], kf->mValues[PARAM_Y], kf->mTargets[PARAM_X],
                            kf->mTargets[PARAM_Y]);
        // A key frame that starts on its target has arrived.
        if (d1 <= kf->mLength || d0 == 0)
            return 1;
        return d1 / d0;
    }
    case 7:
        return 1;
    default:
        return 0.5f;
    }
}

static bool EndConditionMet(ObjBase* obj, KeyFrame* kf)
{
    int i = kf->mActionIndex;
    float v = kf->mActionValue;
    bool validIndex = i >= 0 && i < PARAM_COUNT;
    switch (kf->mAction)
    {
    case KEY_ACTION_PARAM_ABOVE:
        return validIndex && obj->mParams[i] > v;
    case KEY_ACTION_WORLD_ABOVE:
        return validIndex && obj->mWorldParams[i] > v * gPositionScaleY;
    case KEY_ACTION_WORLD_BELOW:
        return validIndex && obj->mWorldParams[i] < v * gPositionScaleY;
    case KEY_ACTION_NEAR_TARGET:
        return Distance(obj->mParams[PARAM_X], obj->mParams[PARAM_Y], kf->mTargets[PARAM_X],
                        kf->mTargets[PARAM_Y]) <= 8;
    case KEY_ACTION_OFF_WINDOW:
    {
        if (!gKeyFrameApp)
            return false;
        float wx = obj->mWorldParams[PARAM_X], wy = obj->mWorldParams[PARAM_Y];
        return wx < 0 || wx >= gKeyFrameApp->mWidth || wy < 0 || wy >= gKeyFrameApp->mHeight;
    }
    case KEY_ACTION_AT_ONCE:
        return true;
    default:
        return false;
    }
}

float ComputeProgress(ObjBase* obj, KeyFrame* kf)
{
    float t = EasedProgress(obj, kf);
    if (EndConditionMet(obj, kf))
        t = 1;
    float twice = 2 * t;
    obj->mProgress = twice <= 1 ? twice : 2 - twice;
    return t;
}
