#include "game/level/RopeObj.h"

#include <cmath>

#include "game/bugs/BugObj.h"
#include "game/level/GridCell.h"
#include "game/level/KeyScript.h"
#include "game/level/LevelObj.h"
#include "game/level/LightningBolt.h"
#include "game/level/PipeObj.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/GameApp.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/SoundQueue.h"

namespace
{
const float kPi = 3.1415927f;
const float kCell = 31.0f;

Anim* gArrowStrips[4] = {};
Anim* gAuraStrip = nullptr;
Anim* gPartStrip = nullptr;
Anim* gSnapStrip = nullptr;

void RequestSound(int id)
{
    if (gGameApp != nullptr && gGameApp->mSoundQueue != nullptr)
        gGameApp->mSoundQueue->Request(id, 0, false);
}

PipeObj* PipeAt(int col, int row)
{
    if (!IsOnGrid(col, row))
        return nullptr;
    return CellAt(col, row).pipe;
}

// Head half-sizes along and across the flight, by arrow kind.
void HeadHalfSize(int kind, float& along, float& across)
{
    if (kind == ARROW_FLAMING)
    {
        along = 8;
        across = 5;
    }
    else if (kind == ARROW_MAGIC)
    {
        along = 9;
        across = 6;
    }
    else
    {
        along = 6;
        across = 4;
    }
}

bool BoxesTouch(float l1, float t1, float r1, float b1, float l2, float t2, float r2, float b2)
{
    return l1 <= r2 && l2 <= r1 && t1 <= b2 && t2 <= b1;
}
}

void RopeObj::LoadImages()
{
    const char* names[4] = {"images/rope_arrow_0", "images/rope_arrow_1", "images/rope_arrow_2",
                            "images/rope_arrow_3"};
    for (int i = 0; i < 4; ++i)
        gArrowStrips[i] = LoadAnim(names[i], 2, false, 64, 64, 16, false);
    gAuraStrip = LoadAnim("images/arrow_aura", 2, false, 0, 0, 1, false);
    gPartStrip = LoadAnim("images/rope_part", 2, false, 25, 25, 2, false);
    gSnapStrip = LoadAnim("images/rope_snap", 2, false, 0, 0, 1, false);
}

RopeObj::RopeObj()
{
    SetParent(gSceneRoot, nullptr);
    for (int i = 0; i < 2; ++i)
    {
        ObjBase* arrow = new ObjBase();
        arrow->SetParent(this, nullptr);
        arrow->mStrip = gArrowStrips[0];
        arrow->mObjectId = i;
        arrow->SetParam(PARAM_DEPTH, -1);
        arrow->SetEventTarget(this);
        arrow->CreateEffectSet();
        arrow->mEffectSet->CreatePreset2(2.0f);
        arrow->mEffectSet->CreatePreset10(2.0f);
        mArrows[i] = arrow;

        mFlightFrame[i] = KeyScript::Frame(10, 1);
        for (int p : {PARAM_X, PARAM_Y})
            KeyScript::Lerp(mFlightFrame[i], p, 0);
        KeyScript::Mod(mFlightFrame[i], PARAM_FRAME, 0, MOD_COUNT_UP, 50, 16, 0);
        // Key values add to the arrow's base alpha of 1: 0 keeps it, -1 is gone.
        KeyScript::Set(mFlightFrame[i], PARAM_ALPHA, 0);
        mStuckFrame[i] = KeyScript::Frame(250, 2);
        for (int p : {PARAM_X, PARAM_Y, PARAM_ALPHA})
            KeyScript::Lerp(mStuckFrame[i], p, 0);
        mEndFrame[i] = KeyScript::Frame(1, 3);
        for (int p : {PARAM_X, PARAM_Y})
            KeyScript::Set(mEndFrame[i], p, 0);
        KeyScript::Set(mEndFrame[i], PARAM_ALPHA, -1);
        mSeqFlight[i] = KeyScript::Add(arrow, {mFlightFrame[i], mStuckFrame[i], mEndFrame[i]}, -1);

        mPreviewNear[i] = KeyScript::Frame(50);
        mPreviewFar[i] = KeyScript::Frame(50, 5);
        for (KeyFrame* kf : {mPreviewNear[i], mPreviewFar[i]})
        {
            KeyScript::Lerp(kf, PARAM_X, 0);
            KeyScript::Lerp(kf, PARAM_Y, 0);
            KeyScript::Mod(kf, PARAM_FRAME, 0, MOD_COUNT_UP, 25, 16, 0);
            kf->SetEasing(4);
        }
        // Offsets to the base alpha of 1: the bob shows at 0.6 and 0.5.
        KeyScript::Lerp(mPreviewNear[i], PARAM_ALPHA, 0.6f - 1);
        KeyScript::Lerp(mPreviewFar[i], PARAM_ALPHA, 0.5f - 1);
        mSeqPreview[i] = KeyScript::Add(arrow, {mPreviewNear[i], mPreviewFar[i]}, 0);

        mReturnFrame[i] = KeyScript::Frame(35);
        for (int p : {PARAM_X, PARAM_Y, PARAM_ROTATION})
            KeyScript::Lerp(mReturnFrame[i], p, 0);
        mReturnFrame[i]->SetEasing(1);
        mReturnEndFrame[i] = KeyScript::Frame(1);
        for (int p : {PARAM_X, PARAM_Y})
            KeyScript::Set(mReturnEndFrame[i], p, 0);
        KeyScript::Set(mReturnEndFrame[i], PARAM_ROTATION, kPi);
        mSeqReturn[i] = KeyScript::Add(arrow, {mReturnFrame[i], mReturnEndFrame[i]}, -1);
        arrow->SetHidden(true);
    }

    for (int i = 0; i < kRopeParts; ++i)
    {
        ObjBase* part = new ObjBase();
        part->SetParent(this, nullptr);
        part->SetParam(PARAM_DEPTH, -i / 100.0f);
        part->mStrip = gPartStrip;
        for (int look = 0; look < 2; ++look)
        {
            KeyFrame* a = KeyScript::Frame(100);
            KeyFrame* b = KeyScript::Frame(100);
            KeyScript::Set(a, PARAM_FRAME, look == 0 ? 1.0f : 0.0f);
            KeyScript::Set(b, PARAM_FRAME, look == 0 ? 1.0f : 0.0f);
            // Offsets to the base alpha of 1: the preview's faint 0.2, the
            // laid rope's full alpha.
            float alpha = look == 0 ? 0.2f - 1 : 0.0f;
            KeyScript::Set(a, PARAM_ALPHA, alpha);
            KeyScript::Set(b, PARAM_ALPHA, alpha);
            KeyScript::Lerp(a, PARAM_SCALE_X, 0.05f);
            KeyScript::Lerp(a, PARAM_SCALE_Y, 0);
            KeyScript::Lerp(b, PARAM_SCALE_X, 0);
            KeyScript::Lerp(b, PARAM_SCALE_Y, 0.05f);
            KeyScript::Add(part, {a, b}, 0);
        }
        mGatherFrom[i] = KeyScript::Frame(25 + i % 4);
        mGatherFrom[i]->SetEasing(1);
        KeyScript::Lerp(mGatherFrom[i], PARAM_X, 0);
        KeyScript::Lerp(mGatherFrom[i], PARAM_Y, 0);
        mGatherTo[i] = KeyScript::Frame(1);
        KeyScript::Set(mGatherTo[i], PARAM_X, 0);
        KeyScript::Set(mGatherTo[i], PARAM_Y, 0);
        mPartSequenceGather = KeyScript::Add(part, {mGatherFrom[i], mGatherTo[i]}, -1);
        part->SetParam(PARAM_SCALE_X, 1);
        part->SetParam(PARAM_SCALE_Y, 1);
        part->Deactivate(part);
        mParts[i] = part;
    }

    mSnapMark = new ObjBase();
    mSnapMark->SetParent(this, nullptr);
    mSnapMark->SetParam(PARAM_DEPTH, 500);
    mSnapMark->mStrip = gSnapStrip;
    mSnapMark->SetParam(PARAM_SCALE_X, 0);
    mSnapMark->SetParam(PARAM_SCALE_Y, 0);
    mSnapMark->SetParam(PARAM_ALPHA, 0);
    {
        KeyFrame* a = KeyScript::Frame(2);
        KeyScript::Lerp(a, PARAM_SCALE_X, 0);
        KeyScript::Mod(a, PARAM_SCALE_X, 0, MOD_WOBBLE, 1, 1.1f, 0);
        KeyScript::Lerp(a, PARAM_SCALE_Y, 0);
        KeyScript::Mod(a, PARAM_SCALE_Y, 0, MOD_WOBBLE, 1, 1.1f, 0);
        KeyScript::Lerp(a, PARAM_ALPHA, 0);
        KeyFrame* b = KeyScript::Frame(40);
        KeyScript::Lerp(b, PARAM_SCALE_X, 1.1f);
        KeyScript::Lerp(b, PARAM_SCALE_Y, 1.1f);
        KeyScript::Lerp(b, PARAM_ALPHA, 0.9f);
        KeyFrame* c = KeyScript::Frame(1);
        KeyScript::Set(c, PARAM_SCALE_X, 1);
        KeyScript::Set(c, PARAM_SCALE_Y, 1);
        KeyScript::Set(c, PARAM_ALPHA, 0);
        KeyScript::Add(mSnapMark, {a, b, c}, -1);
    }
    mSnapMark->Deactivate(mSnapMark);

    CreateEffectSet();
    mEffectsA = mEffectSet;
    mEffectsA->CreatePreset8(100);
    mEffectsA->CreatePreset6(0, 128);
    mEffectsA->CreatePreset12(5);
    mEffectsB = new EffectSet(this);
    mEffectsB->CreatePreset8(100);
    mEffectsB->CreatePreset6(0, 128);

    mBolts[0] = new LightningBolt(5);
    mBolts[1] = new LightningBolt(10);
    Activate(this, true);
}

RopeObj::~RopeObj()
{
    delete mBolts[0];
    delete mBolts[1];
    // mEffectsA is the object's own set; the second one is ours to free.
    delete mEffectsB;
}

void RopeObj::SetEndPipes()
{
    if (mVertical)
    {
        mEndPipes[0] = PipeAt(mCol, mSpanStart);
        mEndPipes[1] = PipeAt(mCol, mSpanEnd);
    }
    else
    {
        mEndPipes[0] = PipeAt(mSpanStart, mRow);
        mEndPipes[1] = PipeAt(mSpanEnd, mRow);
    }
}

void RopeObj::SetArrowStrip(int arrow)
{
    int kind = Player::ArrowKind();
    if (kind < 0 || kind > 2)
        kind = 0;
    mArrows[arrow]->mStrip = gArrowStrips[kind];
}

void RopeObj::Launch(RopeObj* rope, bool vertical, int col, int row, int start, int end)
{
    if (rope == nullptr)
        return;
    rope->mShotArrowKind = Player::ArrowKind();
    rope->Restart();
    rope->mVertical = vertical;
    rope->mCol = col;
    rope->mRow = row;
    rope->mSpanStart = start;
    rope->mSpanEnd = end;
    rope->mCompleted = false;
    rope->mRopeState = ROPE_FLYING;
    rope->SetEndPipes();
    float sx = kCell * col;
    float sy = kCell * row;
    for (int i = 0; i < 2; ++i)
    {
        int t = i == 0 ? start : end;
        float tx = vertical ? sx : kCell * t;
        float ty = vertical ? kCell * t : sy;
        KeyFrame* flight = rope->mFlightFrame[i];
        flight->mValues[PARAM_X] = sx;
        flight->mValues[PARAM_Y] = sy;
        for (KeyFrame* kf : {rope->mStuckFrame[i], rope->mEndFrame[i]})
        {
            kf->mValues[PARAM_X] = tx;
            kf->mValues[PARAM_Y] = ty;
        }
        float d = std::fabs(vertical ? ty - sy : tx - sx);
        flight->SetLength((int)(Player::RopeSpeed() * d) + 10);
        flight->SetEasing(0);
        ObjBase* arrow = rope->mArrows[i];
        rope->SetArrowStrip(i);
        float rotation = vertical ? (i == 0 ? 0 : kPi) : (i == 0 ? kPi / 2 : 3 * kPi / 2);
        arrow->SetParam(PARAM_ROTATION, rotation);
        arrow->SetParam(PARAM_X, 0);
        arrow->SetParam(PARAM_Y, 0);
        arrow->Activate(arrow, false);
        arrow->PlaySequence(rope->mSeqFlight[i]);
        arrow->Update();
    }
    if (rope->mEndPipes[0] != nullptr && rope->mEndPipes[1] != nullptr)
        BugObj::WarnRopeNear(rope->mEndPipes[0], rope->mEndPipes[1], vertical);
    rope->Activate(rope, rope->mHidden);
}

void RopeObj::ShowPreview(RopeObj* rope, int start, int end, bool vertical, int col, int row)
{
    if (rope == nullptr || rope->mRopeState == ROPE_FLYING || rope->mRopeState == ROPE_SNAPPING ||
        gCurrentPlayer == nullptr || gCurrentLevel == nullptr)
        return;
    float dx = gCurrentPlayer->mParams[PARAM_X] - gCurrentLevel->mParams[PARAM_X];
    float dy = gCurrentPlayer->mParams[PARAM_Y] - gCurrentLevel->mParams[PARAM_Y] + 24;
    if (rope->mRopeState == ROPE_PREVIEW && rope->mVertical == (int)vertical && rope->mSpanStart == start &&
        rope->mSpanEnd == end && std::fabs(dx - rope->mPreviewDX) < 1.4f && std::fabs(dy - rope->mPreviewDY) < 1.4f)
        return;
    rope->mRopeState = ROPE_PREVIEW;
    rope->mVertical = vertical;
    rope->mCol = col;
    rope->mRow = row;
    rope->mSpanStart = start;
    rope->mSpanEnd = end;
    rope->SetEndPipes();
    bool magic = Player::ArrowKind() == ARROW_MAGIC;
    rope->mSparkTargets[0] = magic ? rope->mEndPipes[0] : nullptr;
    rope->mSparkTargets[1] = magic ? rope->mEndPipes[1] : nullptr;
    rope->mPreviewDX = dx;
    rope->mPreviewDY = dy;
    for (int i = 0; i < 2; ++i)
    {
        int t = i == 0 ? start : end;
        float back = i == 0 ? 39.0f : -39.0f;
        float farX = vertical ? dx : kCell * t;
        float farY = vertical ? kCell * t : dy;
        rope->mPreviewFar[i]->mValues[PARAM_X] = farX;
        rope->mPreviewFar[i]->mValues[PARAM_Y] = farY;
        rope->mPreviewNear[i]->mValues[PARAM_X] = vertical ? farX : farX + back;
        rope->mPreviewNear[i]->mValues[PARAM_Y] = vertical ? farY + back : farY;
        ObjBase* arrow = rope->mArrows[i];
        rope->SetArrowStrip(i);
        arrow->SetParam(PARAM_ROTATION, vertical ? (i == 0 ? 0 : kPi) : (i == 0 ? kPi / 2 : 3 * kPi / 2));
        arrow->SetParam(PARAM_X, 0);
        arrow->SetParam(PARAM_Y, 0);
        arrow->Activate(arrow, false);
        arrow->PlaySequence(rope->mSeqPreview[i]);
        arrow->Update();
    }
    rope->Activate(rope, rope->mHidden);
    rope->LayOutParts(0);
}

void RopeObj::HidePreview(RopeObj* rope)
{
    if (rope == nullptr || rope->mRopeState != ROPE_PREVIEW)
        return;
    rope->mSparkTargets[0] = nullptr;
    rope->mSparkTargets[1] = nullptr;
    rope->Restart();
}

int RopeObj::State(RopeObj* rope)
{
    return rope != nullptr ? rope->mRopeState : ROPE_IDLE;
}

bool RopeObj::IsCompleted(RopeObj* rope)
{
    return rope != nullptr && rope->mCompleted;
}

void RopeObj::Restart()
{
    mArrived[0] = mArrived[1] = false;
    mArrowFlying[0] = mArrowFlying[1] = true;
    mRopeState = ROPE_IDLE;
    for (ObjBase* part : mParts)
    {
        part->PlaySequence(1);
        part->Deactivate(part);
    }
    for (ObjBase* arrow : mArrows)
    {
        arrow->SetParam(PARAM_X, 0);
        arrow->SetParam(PARAM_Y, 0);
        arrow->SetHidden(true);
    }
}

bool RopeObj::Update()
{
    if (!ObjBase::Update())
        return false;
    if (gCurrentLevel == nullptr)
        return true;
    for (int i = 0; i < 2; ++i)
    {
        if (mStrikeTimers[i] <= 0)
            continue;
        if (--mStrikeTimers[i] == 0)
            mBolts[i]->Stop();
        else
            mBolts[i]->Update();
    }
    switch (mRopeState)
    {
    case ROPE_IDLE:
        return true;
    case ROPE_SNAPPING:
        if (mSnapTimer > 0)
        {
            if (mSnapTimer % 4 == 0)
            {
                for (int i = 0; i < 2; ++i)
                {
                    if (mArrows[i]->IsActive())
                        (i == 0 ? mEffectsA : mEffectsB)
                            ->FirePreset6(mArrows[i]->mParams[PARAM_X], mArrows[i]->mParams[PARAM_Y]);
                }
            }
            --mSnapTimer;
        }
        if (mSnapTimer <= 0)
        {
            mRopeState = ROPE_IDLE;
            Restart();
        }
        return true;
    default:
        break;
    }
    int kind = Player::ArrowKind();
    for (ObjBase* arrow : mArrows)
    {
        if (kind == ARROW_FLAMING)
            arrow->mEffectSet->FirePreset2(0, 0);
        else if (kind == ARROW_MAGIC)
            arrow->mEffectSet->FirePreset10(0, 0);
    }
    if (mRopeState == ROPE_FLYING)
    {
        float x = gCurrentLevel->mWorldParams[PARAM_X] + kCell * mCol * mWorldParams[PARAM_SCALE_X] * gPositionScaleX;
        float y = gCurrentLevel->mWorldParams[PARAM_Y] + kCell * mRow * mWorldParams[PARAM_SCALE_Y] * gPositionScaleY -
                  24 * gScreenScaleY;
        Player::PlaceAt((int)x, (int)y);
        LayOutParts(1);
    }
    else if (mRopeState == ROPE_PREVIEW)
    {
        LayOutParts(0);
    }
    return true;
}

void RopeObj::LayOutParts(int sequence)
{
    int used = 0;
    float shot = kCell * (mVertical ? mRow : mCol);
    for (int a = 0; a < 2; ++a)
    {
        ObjBase* arrow = mArrows[a];
        float along = mVertical ? arrow->mParams[PARAM_Y] : arrow->mParams[PARAM_X];
        float across = mVertical ? mArrows[0]->mParams[PARAM_X] : mArrows[0]->mParams[PARAM_Y];
        float step = a == 0 ? 16.0f : -16.0f;
        for (float p = along + 2 * step; a == 0 ? p <= shot : p >= shot; p += step)
        {
            if (used >= kRopeParts)
                break;
            ObjBase* part = mParts[used++];
            part->SetParam(PARAM_SCALE_X, a == 0 ? 1.0f : -1.0f);
            part->SetParam(PARAM_X, mVertical ? across : p);
            part->SetParam(PARAM_Y, mVertical ? p : across);
            part->SetParam(PARAM_ROTATION, mVertical ? kPi / 2 : 0);
            if (!part->IsActive())
                part->Activate(part, false);
            part->UpdateWorld();
            if (part->mCurrentSequence != part->mSequences[sequence])
                part->PlaySequence(sequence);
        }
    }
    for (int i = used; i < kRopeParts; ++i)
    {
        if (mParts[i]->IsActive())
            mParts[i]->Deactivate(mParts[i]);
    }
}

void RopeObj::OnSequenceEvent(ObjBase* source)
{
    if (source == nullptr || source->mCurrentKeyFrame == nullptr)
        return;
    int event = source->mCurrentKeyFrame->mEventId;
    int arrow = source == mArrows[1] ? 1 : 0;
    if (source != mArrows[0] && source != mArrows[1])
        return;
    if (event == 5)
    {
        for (int i = 0; i < 2; ++i)
        {
            PipeObj* target = mSparkTargets[i];
            if (target == nullptr)
                continue;
            for (int n = 0; n < 6; ++n)
                (i == 0 ? mEffectsA : mEffectsB)->FirePreset8(0, 0, target);
        }
        return;
    }
    if (event != 2 || mRopeState != ROPE_FLYING)
        return;
    mArrowFlying[arrow] = false;
    if (mShotArrowKind == ARROW_MAGIC)
        MagicStrike(arrow);
    RequestSound(25);
    mArrived[arrow] = true;
    if (!mArrived[0] || !mArrived[1])
        return;
    mCompleted = true;
    mRopeState = ROPE_COMPLETED;
    mShotArrowKind = ARROW_PLAIN;
    mArrived[0] = mArrived[1] = false;
    LevelObj::PreviewSplit(mCol, mRow, mVertical, mSpanStart, mSpanEnd);
    LevelObj::CommitSplit(mCol, mRow, mVertical, mSpanStart, mSpanEnd);
}

void RopeObj::MagicStrike(int arrow)
{
    PipeObj* pipe = mEndPipes[arrow == 0 ? 1 : 0];
    if (pipe == nullptr)
        return;
    // A horizontal rope ends on a vertical wall: up and down the links;
    // a vertical one on a horizontal wall: left and right.
    PipeObj* from = pipe->mLinks[mVertical ? HEADING_LEFT : HEADING_UP];
    PipeObj* to = pipe->mLinks[mVertical ? HEADING_RIGHT : HEADING_DOWN];
    if (from == nullptr)
        from = pipe;
    if (to == nullptr)
        to = pipe;
    int c0 = from->mColumn, r0 = from->mRow, c1 = to->mColumn, r1 = to->mRow;
    for (int c = c0 < c1 ? c0 : c1; c <= (c0 < c1 ? c1 : c0); ++c)
    {
        for (int r = r0 < r1 ? r0 : r1; r <= (r0 < r1 ? r1 : r0); ++r)
        {
            if (!IsOnGrid(c, r))
                continue;
            BugObj* bug = CellAt(c, r).mFirstBug;
            while (bug != nullptr)
            {
                BugObj* next = bug->mCellNext;
                bug->Kill(false, true, false);
                bug = next;
            }
        }
    }
    mBolts[arrow]->Start((int)(kCell * c0), (int)(kCell * r0), (int)(kCell * c1), (int)(kCell * r1));
    mStrikeTimers[arrow] = 100;
}

int RopeObj::CheckBugHit()
{
    if (gCurrentLevel == nullptr || gCurrentLevel->mRope == nullptr)
        return 0;
    return gCurrentLevel->mRope->HitTest(gBugHitBox.mX, gBugHitBox.mY, gBugHitBox.mW, gBugHitBox.mH);
}

int RopeObj::HitTest(float x, float y, float w, float h)
{
    if (mRopeState != ROPE_FLYING || !mActive)
        return 0;
    float l = x - w / 2, r = x + w / 2, t = y - h / 2, b = y + h / 2;
    int kind = mShotArrowKind;
    float along, across;
    HeadHalfSize(kind, along, across);
    float hx = mVertical ? across : along;
    float hy = mVertical ? along : across;
    for (int i = 0; i < 2; ++i)
    {
        if (!mArrowFlying[i])
            continue;
        float ax = mArrows[i]->mScreenX, ay = mArrows[i]->mScreenY;
        if (!BoxesTouch(l, t, r, b, ax - hx, ay - hy, ax + hx, ay + hy))
            continue;
        if (kind == ARROW_FLAMING)
            return 2;
        if (kind == ARROW_MAGIC)
            return 3;
        Player::LoseLife();
        Snap(x, y);
        return 3;
    }
    if (kind != ARROW_PLAIN)
        return 0;
    float x0 = mArrows[0]->mScreenX, y0 = mArrows[0]->mScreenY;
    float x1 = mArrows[1]->mScreenX, y1 = mArrows[1]->mScreenY;
    float rl, rt, rr, rb;
    if (mVertical)
    {
        rl = x0 - 1;
        rr = x1 + 1;
        rt = y0;
        rb = y1;
    }
    else
    {
        rl = x0;
        rr = x1;
        rt = y0 - 1;
        rb = y1 + 1;
    }
    if (!BoxesTouch(l, t, r, b, rl, rt, rr, rb))
        return 0;
    Player::LoseLife();
    Snap(x, y);
    return 3;
}

void RopeObj::Snap(float x, float y)
{
    if (mRopeState == ROPE_SNAPPING)
        return;
    RequestSound(26);
    mRopeState = ROPE_SNAPPING;
    mSnapTimer = 310;
    float sx = kCell * mCol, sy = kCell * mRow;
    int nearest = -1;
    float best = 0;
    for (int i = 0; i < kRopeParts; ++i)
    {
        ObjBase* part = mParts[i];
        if (!part->IsActive())
            continue;
        mGatherFrom[i]->mValues[PARAM_X] = part->mParams[PARAM_X];
        mGatherFrom[i]->mValues[PARAM_Y] = part->mParams[PARAM_Y];
        mGatherTo[i]->mValues[PARAM_X] = sx;
        mGatherTo[i]->mValues[PARAM_Y] = sy;
        float d = (part->mScreenX - x) * (part->mScreenX - x) + (part->mScreenY - y) * (part->mScreenY - y);
        if (nearest < 0 || d < best)
        {
            nearest = i;
            best = d;
        }
        part->SetParam(PARAM_X, 0);
        part->SetParam(PARAM_Y, 0);
        part->PlaySequence(mPartSequenceGather);
        part->UpdateWorld();
    }
    if (nearest >= 0)
    {
        mSnapMark->SetParam(PARAM_X, mGatherFrom[nearest]->mValues[PARAM_X]);
        mSnapMark->SetParam(PARAM_Y, mGatherFrom[nearest]->mValues[PARAM_Y]);
        mSnapMark->Restart();
        mSnapMark->Activate(mSnapMark, false);
        mEffectsA->FirePreset12(mSnapMark->mParams[PARAM_X], mSnapMark->mParams[PARAM_Y]);
    }
    for (int i = 0; i < 2; ++i)
    {
        EffectSet* set = i == 0 ? mEffectsA : mEffectsB;
        set->FirePreset6(mArrows[i]->mParams[PARAM_X], mArrows[i]->mParams[PARAM_Y]);
        set->FirePreset6(mArrows[i]->mParams[PARAM_X], mArrows[i]->mParams[PARAM_Y]);
        mReturnFrame[i]->mValues[PARAM_X] = mArrows[i]->mParams[PARAM_X];
        mReturnFrame[i]->mValues[PARAM_Y] = mArrows[i]->mParams[PARAM_Y];
        mReturnFrame[i]->mValues[PARAM_ROTATION] = mArrows[i]->mParams[PARAM_ROTATION];
        mReturnEndFrame[i]->mValues[PARAM_X] = sx;
        mReturnEndFrame[i]->mValues[PARAM_Y] = sy;
        mArrows[i]->SetParam(PARAM_X, 0);
        mArrows[i]->SetParam(PARAM_Y, 0);
        mArrows[i]->SetParam(PARAM_ROTATION, 0);
        mArrows[i]->PlaySequence(mSeqReturn[i]);
        mArrows[i]->UpdateWorld();
    }
}
