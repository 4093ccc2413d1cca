#include "game/shell/ObjBase.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/display/DDImage.h"
#include "framework/graphics/DrawMode.h"
#include "framework/graphics/Graphics.h"
#include "framework/services/FloatMatrix3.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"

const int kKindParticle = 7;

ObjBase::ObjBase()
    : mStrip(nullptr), mDrawMode(Vesk::DRAW_MODE_NORMAL), mNotUpdatedYet(true), mHitTestable(false),
      mHidden(true), mWholePixels(false), mProgress(0), mNoColourInherit(false), mParent(nullptr),
      mOwner(nullptr), mKind(0), mTimer(0), mSpeed(1), mDeleteIndex(-1), mCurrentSequence(nullptr), mCurrentKeyFrame(nullptr), mSequenceCount(0), mEffectSet(nullptr), mObjectId(0), mState(0), mUserValue1(0),
      mUserValue2(0), mScreenX(0), mScreenY(0), mSizeW(16), mSizeH(16), mPrevX(0), mPrevY(0),
      mDeltaX(0), mDeltaY(0), mAvgDeltaX(0), mAvgDeltaY(0), mMaxAvgDelta(0), mLayer(1),
      mEventTarget(this), mListener(this), mActive(false)
{
    NoteSceneChange();
    for (int i = 0; i < kMaxSequences; ++i)
        mSequences[i] = nullptr;
    for (int l = 0; l < LIST_COUNT; ++l)
        mFirstChild[l] = mNextSibling[l] = mLastChild[l] = mPrevSibling[l] = nullptr;
    memset(mName, 0, sizeof mName);
    static uint64_t sSerials = 0;
    mSerial = ++sSerials;
    ++gLiveObjectCount;
    ResetParams();
    if (gSceneRoot)
    {
        mParent = gSceneRoot;
        gSceneRoot->AppendChild(LIST_ALL, this);
        gSceneRoot->AppendChild(LIST_INACTIVE, this);
    }
}

ObjBase::~ObjBase()
{
    NoteSceneChange();
    if (gPressedObject == this)
        gPressedObject = nullptr;
    if (gHoverObject == this)
        gHoverObject = nullptr;
    mEventTarget = nullptr;
    if (mDeleteIndex >= 0 && mDeleteIndex < gDeleteCount && gDeleteList[mDeleteIndex] == this)
        gDeleteList[mDeleteIndex] = nullptr;
    --gLiveObjectCount;
    gDrawCount = 0; // the draw list may hold this object
    for (int i = 0; i < mSequenceCount; ++i)
        delete mSequences[i];
    mSequenceCount = 0;
    mCurrentSequence = nullptr;
    mCurrentKeyFrame = nullptr;
    delete mEffectSet;
    mEffectSet = nullptr;
    if (mParent)
    {
        ObjBase::Deactivate(this);
        mParent->RemoveChild(LIST_INACTIVE, this);
        mParent->RemoveChild(LIST_ALL, this);
    }
    // An emitter takes its particles back before they would be deleted.
    for (ObjBase* child = mFirstChild[LIST_ALL]; child;)
    {
        ObjBase* next = child->mNextSibling[LIST_ALL];
        if (child->mKind == kKindParticle && child->mOwner && child->mOwner != this)
            child->mOwner->Deactivate(child);
        child = next;
    }
    while (ObjBase* child = mFirstChild[LIST_ALL])
    {
        if (child->mParent != this) // handed elsewhere by its owner
        {
            RemoveChild(LIST_ALL, child);
            continue;
        }
        delete child;
    }
    if (gSceneRoot == this)
        gSceneRoot = nullptr;
}

void ObjBase::ResetParams()
{
    NoteSceneChange();
    for (int p = 0; p < PARAM_COUNT; ++p)
        mParams[p] = mBaseParams[p] = mWorldParams[p] = 0;
    SetParam(PARAM_DEPTH, (float)gLiveObjectCount / 10000000.0f);
    const int ones[] = {PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA, PARAM_SCALE_X, PARAM_SCALE_Y};
    for (int p : ones)
        SetParam(p, 1);
}

void ObjBase::AppendChild(int list, ObjBase* child)
{
    NoteSceneChange();
    ++gSceneLinkChanges;
    child->mNextSibling[list] = nullptr;
    child->mPrevSibling[list] = mLastChild[list];
    if (mLastChild[list])
        mLastChild[list]->mNextSibling[list] = child;
    else
        mFirstChild[list] = child;
    mLastChild[list] = child;
}

void ObjBase::RemoveChild(int list, ObjBase* child)
{
    NoteSceneChange();
    ++gSceneLinkChanges;
    ObjBase* prev = child->mPrevSibling[list];
    ObjBase* next = child->mNextSibling[list];
    if (prev)
        prev->mNextSibling[list] = next;
    else if (mFirstChild[list] == child)
        mFirstChild[list] = next;
    else
        return; // not in this list
    if (next)
        next->mPrevSibling[list] = prev;
    else
        mLastChild[list] = prev;
    child->mNextSibling[list] = child->mPrevSibling[list] = nullptr;
}

void ObjBase::SetParent(ObjBase* parent, ObjBase* owner)
{
    if (!gSceneRoot)
        return;
    if (!parent)
        parent = gSceneRoot;
    if (parent == this || parent == mParent)
        return;
    // Moving an object under its own subtree would cut the subtree loose.
    for (ObjBase* up = parent; up; up = up->mParent)
        if (up == this)
        {
            OutputDebugStringA("ObjBase::SetParent: refused, the new parent lies below the object\n");
            return;
        }
    int list = mActive ? LIST_ACTIVE : LIST_INACTIVE;
    if (mParent)
    {
        mParent->RemoveChild(LIST_ALL, this);
        mParent->RemoveChild(list, this);
    }
    parent->AppendChild(LIST_ALL, this);
    parent->AppendChild(list, this);
    mParent = parent;
    if (owner)
        mOwner = owner;
}

void ObjBase::SetParam(int index, float value)
{
    NoteSceneChange();
    if (index < 0 || index >= PARAM_COUNT)
        return;
    mParams[index] = mBaseParams[index] = mWorldParams[index] = value;
    if (index == PARAM_X)
        mPrevX = value;
    else if (index == PARAM_Y)
        mPrevY = value;
}

void ObjBase::SetParamInt(int index, int value)
{
    SetParam(index, (float)value);
}

void ObjBase::SetXFromLeft(float x)
{
    NoteSceneChange();
    Anim* strip = mParent ? mParent->mStrip : nullptr;
    float v = x - (strip ? strip->GetCellWidth() / 2 : 960);
    mParams[PARAM_X] = mBaseParams[PARAM_X] = v;
}

void ObjBase::SetYFromTop(float y)
{
    NoteSceneChange();
    Anim* strip = mParent ? mParent->mStrip : nullptr;
    float v = y - (strip ? strip->GetCellHeight() / 2 : 600);
    mParams[PARAM_Y] = mBaseParams[PARAM_Y] = v;
}

void ObjBase::EnableMouse(float w, float h)
{
    NoteSceneChange();
    mHitTestable = true;
    if (!mStrip)
    {
        mSizeW = w;
        mSizeH = h;
    }
}

void ObjBase::SetHidden(bool hidden)
{
    NoteSceneChange();
    mHidden = hidden;
}

void ObjBase::SetEventTarget(ObjBase* target)
{
    NoteSceneChange();
    mEventTarget = target;
}

void ObjBase::SetListener(ObjBase* listener)
{
    NoteSceneChange();
    mListener = listener;
}

void ObjBase::SetAdditive()
{
    NoteSceneChange();
    mDrawMode = Vesk::DRAW_MODE_ADDITIVE;
}

void ObjBase::CreateEffectSet()
{
    NoteSceneChange();
    delete mEffectSet;
    mEffectSet = new EffectSet(this);
}

void ObjBase::Activate(ObjBase* obj, bool hidden)
{
    NoteSceneChange();
    if (!obj->mActive && obj->mParent)
    {
        obj->mParent->RemoveChild(LIST_INACTIVE, obj);
        obj->mParent->AppendChild(LIST_ACTIVE, obj);
        obj->mTimer = 0;
        obj->mActive = true;
        obj->mSpeed = 1;
        if (mStrip)
            UpdateSizeFromStrip();
    }
    obj->mHidden = hidden;
}

void ObjBase::Deactivate(ObjBase* obj)
{
    NoteSceneChange();
    if (!obj->mActive)
        return;
    if (gHoverObject == obj)
        gHoverObject = nullptr;
    if (obj->mParent)
    {
        obj->mParent->RemoveChild(LIST_ACTIVE, obj);
        obj->mParent->AppendChild(LIST_INACTIVE, obj);
    }
    obj->mActive = false;
}

void ObjBase::UpdateSizeFromStrip()
{
    NoteSceneChange();
    if (!mStrip)
    {
        mSizeW = mSizeH = 32;
        return;
    }
    mSizeW = 0.35f * mStrip->GetCellWidth();
    mSizeH = 0.35f * mStrip->GetCellHeight();
    if (mSizeH < mSizeW)
        mSizeH = mSizeW;
}

void ObjBase::ApplyKeyFrameStrip()
{
    NoteSceneChange();
    if (mCurrentKeyFrame && mCurrentKeyFrame->mStrip)
    {
        mStrip = mCurrentKeyFrame->mStrip;
        mDrawMode = mCurrentKeyFrame->mDrawMode;
        UpdateSizeFromStrip();
    }
}

void ObjBase::Restart()
{
    NoteSceneChange();
    mTimer = 0;
    mSpeed = 1;
    mDeltaX = mDeltaY = mAvgDeltaX = mAvgDeltaY = mMaxAvgDelta = 0;
    if (!mCurrentSequence)
        return;
    mCurrentSequence->Restart();
    mCurrentKeyFrame = mCurrentSequence->mFirst;
    ApplyKeyFrameStrip();
}

int ObjBase::AddSequence(KeySequence* seq, KeySequence* next)
{
    NoteSceneChange();
    if (!seq)
        return -1;
    if (mSequenceCount >= kMaxSequences)
    {
        OutputDebugStringA("ObjBase::AddSequence: 32 sequences already, the new one is dropped\n");
        delete seq;
        return -1;
    }
    if (!mCurrentSequence)
    {
        mCurrentSequence = seq;
        mCurrentKeyFrame = seq->mFirst;
        ApplyKeyFrameStrip();
    }
    mSequences[mSequenceCount] = seq;
    seq->mNextSequence = next;
    return mSequenceCount++;
}

void ObjBase::PlaySequence(int index)
{
    NoteSceneChange();
    if (index < 0 || index >= mSequenceCount || !mSequences[index]->mFirst)
        return;
    mCurrentSequence = mSequences[index];
    mCurrentSequence->Restart();
    mCurrentKeyFrame = mCurrentSequence->mFirst;
    ApplyKeyFrameStrip();
    mTimer = 0;
}

void ObjBase::ClearSequences()
{
    NoteSceneChange();
    if (mCurrentKeyFrame && mCurrentKeyFrame->mStrip && mStrip == mCurrentKeyFrame->mStrip)
        mStrip = nullptr;
    for (int i = 0; i < mSequenceCount; ++i)
    {
        delete mSequences[i];
        mSequences[i] = nullptr;
    }
    mSequenceCount = 0;
    mCurrentSequence = nullptr;
    mCurrentKeyFrame = nullptr;
}

void ObjBase::CopyFrom(ObjBase* src)
{
    NoteSceneChange();
    if (src == this)
        return;
    for (int i = 0; i < src->mSequenceCount; ++i)
    {
        KeySequence* copy = new KeySequence();
        copy->CopyFrom(src->mSequences[i]);
        copy->Restart();
        AddSequence(copy, nullptr);
    }
    if (mSequenceCount > 0)
    {
        mCurrentSequence = mSequences[0];
        mCurrentKeyFrame = mCurrentSequence->mFirst;
        if (mCurrentKeyFrame && mCurrentKeyFrame->mStrip)
        {
            mStrip = mCurrentKeyFrame->mStrip->AddRef();
            mDrawMode = mCurrentKeyFrame->mDrawMode;
            UpdateSizeFromStrip();
        }
    }
    if (src->mStrip)
    {
        mStrip = src->mStrip->AddRef();
        mDrawMode = src->mDrawMode;
        UpdateSizeFromStrip();
    }
    memcpy(mWorldParams, src->mWorldParams, sizeof mWorldParams);
    memcpy(mParams, src->mParams, sizeof mParams);
    memcpy(mBaseParams, src->mBaseParams, sizeof mBaseParams);
}

void ObjBase::OnSequenceEvent(ObjBase* obj)
{
    if (obj && obj != this)
        obj->OnSequenceEvent(this);
}

bool ObjBase::Update()
{
    NoteSceneChange();
    mPrevX = mParams[PARAM_X];
    mPrevY = mParams[PARAM_Y];
    mNotUpdatedYet = false;
    if (mCurrentSequence && mCurrentKeyFrame)
    {
        int code = StepSequence(this, mCurrentSequence);
        switch (code)
        {
        case STEP_RUNNING:
        {
            mTimer += mSpeed;
            float& alpha = mParams[PARAM_ALPHA];
            alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
            break;
        }
        case STEP_NEXT_FRAME:
        case STEP_NEXT_FRAME_STRIP:
            mTimer = 1;
            OnSequenceEvent(mEventTarget);
            if (code == STEP_NEXT_FRAME_STRIP)
                ApplyKeyFrameStrip();
            break;
        case STEP_ENDED:
            mTimer = 0;
            OnSequenceEvent(mEventTarget);
            if (!mCurrentKeyFrame)
            {
                ObjBase* asked = mOwner ? mOwner : mParent;
                if (asked)
                    asked->Deactivate(this);
            }
            break;
        case STEP_ENDED_DELETE:
            mTimer = 0;
            OnSequenceEvent(mEventTarget);
            DeleteLater();
            return false;
        case STEP_CONTINUE:
        {
            mTimer = 1;
            OnSequenceEvent(mEventTarget);
            KeySequence* next = mCurrentSequence->mNextSequence;
            if (next && next->mFirst)
            {
                mCurrentSequence = next;
                next->Restart();
                mCurrentKeyFrame = next->mFirst;
                ApplyKeyFrameStrip();
                StepSequence(this, next);
            }
            break;
        }
        default:
            break;
        }
    }
    else
        memcpy(mParams, mBaseParams, sizeof mParams);
    UpdateWorld();
    mDeltaX = mParams[PARAM_X] - mPrevX;
    mDeltaY = mParams[PARAM_Y] - mPrevY;
    mAvgDeltaX = (mDeltaX + mAvgDeltaX) * 0.5f;
    mAvgDeltaY = (mDeltaY + mAvgDeltaY) * 0.5f;
    return true;
}

void ObjBase::UpdateWorld()
{
    NoteSceneChange();
    float* W = mWorldParams;
    const float* C = mParams;
    if (!mParent)
        memcpy(W, mBaseParams, sizeof mWorldParams);
    else
    {
        const float* P = mParent->mWorldParams;
        // A parent that keeps its own colour and size to itself passes on
        // the size of the one above it.
        const float* S = mParent->mNoColourInherit && mParent->mParent ? mParent->mParent->mWorldParams : P;
        float x = C[PARAM_X], y = C[PARAM_Y];
        if (P[PARAM_ROTATION] != 0)
        {
            float a = -P[PARAM_ROTATION];
            float cs = FCos(a), sn = FSin(a);
            float rx = cs * x - sn * y;
            float ry = sn * x + cs * y;
            x = rx;
            y = ry;
        }
        W[PARAM_Y] = P[PARAM_Y] + y * fabsf(S[PARAM_SCALE_Y]) * gPositionScaleY;
        W[PARAM_X] = P[PARAM_X] + x * fabsf(S[PARAM_SCALE_X]) * gPositionScaleX;
        W[PARAM_DEPTH] = P[PARAM_DEPTH] + C[PARAM_DEPTH];
        W[PARAM_ROTATION] = C[PARAM_ROTATION] + P[PARAM_ROTATION];
        W[PARAM_HEADING] = P[PARAM_HEADING] + C[PARAM_HEADING];
        W[PARAM_SCALE_X] = C[PARAM_SCALE_X] * S[PARAM_SCALE_X];
        W[PARAM_SCALE_Y] = C[PARAM_SCALE_Y] * S[PARAM_SCALE_Y];
        W[PARAM_OFFSET_X] = C[PARAM_OFFSET_X] * gPositionScaleX * W[PARAM_SCALE_X];
        W[PARAM_OFFSET_Y] = C[PARAM_OFFSET_Y] * gPositionScaleY * W[PARAM_SCALE_Y];
        W[PARAM_EXTRA_WIDTH] = C[PARAM_EXTRA_WIDTH];
        W[PARAM_EXTRA_HEIGHT] = C[PARAM_EXTRA_HEIGHT];
        for (int p = PARAM_RED; p <= PARAM_ALPHA; ++p)
            W[p] = mParent->mNoColourInherit ? C[p] : P[p] * C[p];
    }
    float toVirtualX = gGameApp ? gGameApp->mWindowToVirtualX : 1.0f;
    float toVirtualY = gGameApp ? gGameApp->mWindowToVirtualY : 1.0f;
    mScreenX = W[PARAM_X] * toVirtualX - 960;
    mScreenY = W[PARAM_Y] * toVirtualY - 600;
}

void ObjBase::DeleteLater()
{
    if (mDeleteIndex >= 0)
        return;
    if (gDeleteCount >= kSceneListCapacity)
    {
        OutputDebugStringA("ObjBase::DeleteLater: the delete list is full, the object stays\n");
        return;
    }
    mDeleteIndex = gDeleteCount;
    gDeleteList[gDeleteCount++] = this;
}

static int TruncColour(float v)
{
    return (int)(v * 255);
}

void ObjBase::Draw(Vesk::Graphics* g)
{
    if (mHidden || !mStrip)
        return;
    DrawStrip(g);
}

void ObjBase::DrawStrip(Vesk::Graphics* g)
{
    const float* W = mWorldParams;
    Vesk::PlaneTransform transform;
    transform.ScaleBy(W[PARAM_SCALE_X], W[PARAM_SCALE_Y]);
    transform.MoveBy(W[PARAM_OFFSET_X], W[PARAM_OFFSET_Y]);
    transform.RotateBy(W[PARAM_ROTATION]);
    g->SetTintImages(true);
    g->SetColor(Vesk::Color(TruncColour(W[PARAM_RED]), TruncColour(W[PARAM_GREEN]),
                            TruncColour(W[PARAM_BLUE]), TruncColour(W[PARAM_ALPHA])));
    g->SetDrawMode(mDrawMode);
    int frame = (int)mParams[PARAM_FRAME];
    if (mWholePixels)
        mStrip->DrawFrameAtPixel(g, (int)W[PARAM_X], (int)W[PARAM_Y], transform,
                                 W[PARAM_EXTRA_WIDTH], W[PARAM_EXTRA_HEIGHT], frame);
    else
        mStrip->DrawFrame(g, W[PARAM_X], W[PARAM_Y], transform, W[PARAM_EXTRA_WIDTH],
                          W[PARAM_EXTRA_HEIGHT], frame);
    g->SetTintImages(false);
    g->SetDrawMode(Vesk::DRAW_MODE_NORMAL);
}

bool ObjDrawState::operator==(const ObjDrawState& theOther) const
{
    // Filled from zeroed memory, so the bytes compare; NaNs compare by bits.
    return memcmp(this, &theOther, sizeof *this) == 0;
}

uint64_t FoldDrawState(uint64_t theState, uint64_t theValue)
{
    return (theState ^ theValue) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
}

uint64_t FoldDrawState(uint64_t theState, float theValue)
{
    uint32_t bits;
    memcpy(&bits, &theValue, sizeof bits);
    return FoldDrawState(theState, (uint64_t)bits);
}

void AddFillToDrawBox(float theBox[4], int theX, int theY, int theWidth, int theHeight)
{
    if (theWidth < 1 || theHeight < 1)
        return;
    theBox[0] = std::min(theBox[0], (float)theX);
    theBox[1] = std::max(theBox[1], (float)(theX + theWidth));
    theBox[2] = std::min(theBox[2], (float)theY);
    theBox[3] = std::max(theBox[3], (float)(theY + theHeight));
}

bool ObjBase::DrawShowsOnlyItsState() const
{
    return true;
}

uint64_t ObjBase::DrawExtraState() const
{
    return 0;
}

bool ObjBase::DrawExtraBox(float theBox[4]) const
{
    (void)theBox;
    return false;
}

bool ObjBase::DrawReadsItsStrip() const
{
    return true;
}

bool ObjBase::DrawReloadsItsPicture() const
{
    return !mHidden && mStrip != nullptr && mStrip->mPictureReleased && DrawReadsItsStrip();
}

void ObjBase::PrepareDraw() {}

bool ObjBase::MouseOverChangesNothing() const
{
    return false;
}

void ObjBase::GetDrawState(ObjDrawState& theState) const
{
    memset(&theState, 0, sizeof theState);
    theState.mSerial = mSerial;
    theState.mExtra = DrawExtraState();
    if (theState.mExtra != 0)
    {
        float box[4] = {1e30f, -1e30f, 1e30f, -1e30f};
        theState.mExtraBoxKnown = DrawExtraBox(box);
        if (theState.mExtraBoxKnown)
            memcpy(theState.mExtraBox, box, sizeof box);
    }
    // What DrawStrip and Anim::DrawFrame read, in the same order.
    if (mHidden || !mStrip || !mStrip->mPicture || mStrip->mFrameCount < 1)
        return;
    int frame = (int)mParams[PARAM_FRAME];
    frame = frame < 0 ? 0 : (frame >= mStrip->mFrameCount ? mStrip->mFrameCount - 1 : frame);
    const AnimFrame& f = mStrip->mFrames[frame];
    if (f.mWidth < 1 || f.mHeight < 1)
        return;
    const float* W = mWorldParams;
    theState.mPicture = mStrip->mPicture;
    theState.mPixelsSerial = mStrip->mPicture->mPixelsSerial;
    theState.mFrameRect[0] = f.mX;
    theState.mFrameRect[1] = f.mY;
    theState.mFrameRect[2] = f.mWidth;
    theState.mFrameRect[3] = f.mHeight;
    const int colours[4] = {PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA};
    for (int i = 0; i < 4; ++i)
        theState.mColour[i] = TruncColour(W[colours[i]]);
    theState.mDrawMode = mDrawMode;
    theState.mWholePixels = mWholePixels;
    const int params[9] = {PARAM_X,        PARAM_Y,        PARAM_SCALE_X,     PARAM_SCALE_Y,    PARAM_OFFSET_X,
                           PARAM_OFFSET_Y, PARAM_ROTATION, PARAM_EXTRA_WIDTH, PARAM_EXTRA_HEIGHT};
    for (int i = 0; i < 9; ++i)
        theState.mParams[i] = W[params[i]];
    if (mWholePixels)
    {
        theState.mParams[0] = (float)(int)W[PARAM_X];
        theState.mParams[1] = (float)(int)W[PARAM_Y];
    }
}

bool ObjBase::OnMouseDown(ObjBase*, bool)
{
    return false;
}

bool ObjBase::OnClick(ObjBase*)
{
    return false;
}

void ObjBase::OnMouseOver(ObjBase*, bool) {}

void ObjBase::OnMouseLeave(ObjBase*) {}

void ObjBase::SpareCallback(ObjBase*) {}

void ObjBase::Command(int, int, int) {}
