#include "game/bugs/BugObj.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/bugs/BugImg.h"
#include "game/bugs/BugKeys.h"
#include "game/shell/KeyModifier.h"
#include "game/bugs/DeathPuff.h"
#include "game/bugs/Bonus.h"
#include "game/bugs/RavuvoBonus.h"
#include "game/level/GridCell.h"
#include "game/level/FillObj.h"
#include "game/level/LevelObj.h"
#include "game/level/PipeObj.h"
#include "game/level/Player.h"
#include "game/level/RopeObj.h"
#include "game/level/WalkThru.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/SoundQueue.h"

BugObj* gBugRegistry[BugObj::kRegistrySize];
int gBugRegistryCount = 0;
int gLiveBugCount = 0;
int gKillCombo = 0;
float gBugDepthOffset = 0;
int gBugSlowDown = 0;
KillZone gKillZone = {KILL_ZONE_OFF, 0, 0, 0, 0};
bool gDiscoKills = false;
BugHitBox gBugHitBox = {0, 0, 0, 0};

namespace
{
int gRegistryTurnedAway = 0;
const float kPi = 3.1415927f;

bool InsideKillZone(float x, float y)
{
    return gKillZone.mLeft <= x && x <= gKillZone.mRight && gKillZone.mTop <= y && y <= gKillZone.mBottom;
}

int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
} // namespace

void ResetCombo() { gKillCombo = 0; }

void ResetBugGlobals()
{
    gBugDepthOffset = 0;
    gBugSlowDown = 0;
    gKillCombo = 0;
}

int ComboSound() { return std::min(gKillCombo - 1, 8) + 7; }

BugObj::BugObj()
{
    mKind = 3;
    Player::CountBugSpawned();
    SetParam(PARAM_DEPTH, 5 + gBugDepthOffset);
    gBugDepthOffset -= 0.005f;
    if (gCurrentLevel)
        SetParent(gCurrentLevel->mPlayLayer, nullptr);
    mDeathPuff = new DeathPuff(this);
    SetKillZone(KILL_ZONE_OFF, 0, 0, 0, 0);
    Register(this);
    gLiveBugCount += 1;
}

BugObj::~BugObj()
{
    if (gCurrentLevel)
        gCurrentLevel->UnlinkBug(this);
    delete mDeathPuff;
    mDeathPuff = nullptr;
    UnlinkChain();
    Unregister(mRegistryIndex);
    mRegistryIndex = -1;
    if (!mKillCounted)
    {
        gLiveBugCount -= 1;
        if (gLiveBugCount == 0)
            OnLastBugGone();
    }
}

void BugObj::SetKindAndSize(int kind, int width, int height)
{
    mBugKind = kind;
    mWidth = width;
    mHeight = height;
}

void BugObj::SetName(const char* name) { SetObjectName(this, name); }

void BugObj::RequestSound(int id, int pitchRange, bool loop)
{
    if (gGameApp && gGameApp->mSoundQueue)
        gGameApp->mSoundQueue->Request(id, pitchRange, loop);
}

float BugObj::ScreenX() const { return mSprite ? mSprite->mScreenX : mScreenX; }
float BugObj::ScreenY() const { return mSprite ? mSprite->mScreenY : mScreenY; }

float BugObj::DistanceTo(float x, float y) const
{
    float dx = ScreenX() - x;
    float dy = ScreenY() - y;
    return FSqrt(dx * dx + dy * dy);
}

void BugObj::Spawn(int segmentKind, int /*spacing*/, BugObj* leader, BugObj* prev)
{
    mLeader = leader ? leader : this;
    mSegmentKind = segmentKind;
    mLayer = 2;
    mPrevSegment = prev;
    if (prev)
        prev->mNextSegment = this;
    BuildLeave();
    BuildDeath();

    KeyFrame* s1 = NewKey(80, 0, 1);
    Keyed(s1, PARAM_X, 0, MOD_INTERPOLATE);
    Keyed(s1, PARAM_ROTATION, 0, MOD_INTERPOLATE);
    KeyFrame* s2 = NewKey(1, 1);
    Keyed(s2, PARAM_X, 0, MOD_INTERPOLATE);
    Keyed(s2, PARAM_ROTATION, 0, MOD_SET);
    mSpinOffKeys[0] = s1;
    mSpinOffKeys[1] = s2;
    mSpinOffSequence = AddKeySequence(this, {s1, s2});
}

bool BugObj::Update()
{
    if (mAlive)
    {
        if (mSlowCounter < gBugSlowDown)
        {
            mSlowCounter += 1;
            return true;
        }
        mSlowCounter = 0;
    }

    float x = mParams[PARAM_X];
    float y = mParams[PARAM_Y];
    float worldX = mWorldParams[PARAM_X];
    float worldY = mWorldParams[PARAM_Y];

    if (!ObjBase::Update())
        return false;
    if (!mAlive)
        return true;

    if (!mLeaving)
    {
        if (mStunFrames > 0)
        {
            mParams[PARAM_X] = x;
            mParams[PARAM_Y] = y;
            mWorldParams[PARAM_X] = worldX;
            mWorldParams[PARAM_Y] = worldY;
            if (mStunFrames == 1)
                EndStun();
            mTimer -= 1;
            mStunFrames -= 1;
        }

        int column = ClampInt(static_cast<int>((mParams[PARAM_X] + 15.5f) / 31), 0, 39);
        int row = ClampInt(static_cast<int>((mParams[PARAM_Y] + 15.5f) / 31), 0, 31);
        if (column != mColumn || row != mRow)
        {
            if (gCurrentLevel)
                gCurrentLevel->UnlinkBug(this);
            mColumn = column;
            mRow = row;
            if (gCurrentLevel)
                gCurrentLevel->LinkBug(this);
        }

        if (gKillZone.mMode == KILL_ZONE_STICK && InsideKillZone(ScreenX(), ScreenY()))
        {
            MarkForRavuvo();
            mStunFrames += 10;
        }
        else if (gKillZone.mMode == KILL_ZONE_KILL && InsideKillZone(ScreenX(), ScreenY()))
        {
            RequestSound(36, 0);
            MarkForRavuvo();
            Kill(true, true, false);
        }

        if (mRow >= 0 && mRow < 32 && mColumn >= 0 && mColumn < 40)
        {
            for (int r = std::max(mRow - 1, 0); r <= std::min(mRow + 1, 31); ++r)
                for (int c = std::max(mColumn - 1, 0); c <= std::min(mColumn + 1, 39); ++c)
                {
                    FillObj* fill = CellAt(c, r).fill;
                    if (fill && fill->IsKilling())
                        Kill(true, true, false);
                }
        }
    }

    if (!mAlive)
        return true;

    if (mSprite)
        gBugHitBox = {mSprite->mScreenX, mSprite->mScreenY, mSprite->mSizeW, mSprite->mSizeH};
    else
        gBugHitBox = {mScreenX, mScreenY, 54, 54};

    if (mLeaving)
        return true;

    int hit = RopeObj::CheckBugHit();
    if (hit == 2)
    {
        MarkForRavuvo();
        Kill(true, true, false);
    }
    else if (hit == 3 && !(mSprite && mSprite->mDancing))
    {
        Stun(STUN_DAZED, 200);
    }
    return true;
}

void BugObj::OnSequenceEvent(ObjBase* source)
{
    if (source && source->mCurrentKeyFrame && source->mCurrentKeyFrame->mEventId == 1)
        Kill(true, true, false);
}

void BugObj::OnRopeNear(bool, float, float) {}

void BugObj::Retire() { mAlive = false; }

bool BugObj::Stun(int kind, int frames)
{
    if (!mAlive)
        return false;
    for (BugObj* segment = mLeader ? mLeader : this; segment; segment = segment->mNextSegment)
    {
        segment->mStunKind = kind;
        segment->mStunFrames = frames;
    }
    return true;
}

int BugObj::EndStun()
{
    int old = mStunKind;
    if (mAlive)
    {
        mRavuvoMark = false;
        mStunKind = STUN_NONE;
        mStunFrames = 0;
    }
    return old;
}

int BugObj::Kill(bool chain, bool animate, bool mark)
{
    if (!mAlive)
        return 0;
    if (mark || gDiscoKills)
        mRavuvoMark = true;
    WalkThru::NoteBugKilled();
    mStunFrames = 0;
    mAlive = false;
    if (mSprite)
        mDeathPuff->Burst(mSprite->mParams[PARAM_X] * mSprite->mParams[PARAM_SCALE_X],
                          mSprite->mParams[PARAM_Y] * mSprite->mParams[PARAM_SCALE_Y]);
    else
        mDeathPuff->Burst(0, 0);
    if (gCurrentLevel)
        gCurrentLevel->UnlinkBug(this);
    Player::CountBugKilled();
    if (animate)
        PlaySequence(mDeathSequence);
    else
        DeleteLater();

    gLiveBugCount -= 1;
    mKillCounted = true;
    if (gLiveBugCount == 0)
        OnLastBugGone();

    if (chain)
    {
        if (mPrevSegment)
        {
            for (BugObj* s = mNextSegment; s; s = s->mNextSegment)
            {
                s->mStunKind = STUN_DAZED;
                s->mStunFrames = 100000;
            }
        }
        else
        {
            for (BugObj* s = mNextSegment; s; s = s->mNextSegment)
                s->Kill(false, true, false);
        }
    }

    if (mLeader == this || mLeader == nullptr)
    {
        if (mRavuvoMark)
        {
            mRavuvoMark = false;
            if (gCurrentLevel && gCurrentLevel->mRavuvoBurst)
                gCurrentLevel->mRavuvoBurst->Burst(mScreenX, mScreenY);
        }
        gKillCombo += 1;
        int points = 100 * gKillCombo;
        if (gCurrentLevel)
            gCurrentLevel->ShowScorePopup(points, mParams[PARAM_X], mParams[PARAM_Y]);
        RequestSound(ComboSound(), 0);
        Player::AddScore(points);
    }
    return 1;
}

void BugObj::PlaceAtCell(int column, int row)
{
    mParams[PARAM_X] = 31.0f * column;
    mParams[PARAM_Y] = 31.0f * row;
    mColumn = column;
    mRow = row;
    mPlaced = true;
}

void BugObj::BlowAway()
{
    MarkForRavuvo();
    mLeaving = true;
    SetKeyValue(mSpinOffKeys[0], PARAM_X, mParams[PARAM_X]);
    SetKeyValue(mSpinOffKeys[0], PARAM_ROTATION, mParams[PARAM_ROTATION]);
    SetKeyValue(mSpinOffKeys[1], PARAM_X, mParams[PARAM_X] + 1900);
    SetKeyValue(mSpinOffKeys[1], PARAM_ROTATION, mParams[PARAM_ROTATION] - kPi / 2);
    PlaySequence(mSpinOffSequence);
}

void BugObj::CarryOff(ObjBase* carrier)
{
    MarkForRavuvo();
    Kill(false, false, false);
    if (carrier && mSprite)
    {
        if (carrier->mStrip != nullptr)
            carrier->mStrip->Release();
        carrier->mStrip = mSprite->mStrip ? mSprite->mStrip->AddRef() : nullptr;
        carrier->SetParam(PARAM_ROTATION, mParams[PARAM_ROTATION] + kPi / 2);
        carrier->SetParam(PARAM_SCALE_X, mSprite->mParams[PARAM_SCALE_X]);
        carrier->SetParam(PARAM_SCALE_Y, mSprite->mParams[PARAM_SCALE_Y]);
    }
    SetParam(PARAM_ALPHA, 0);
}

bool BugObj::OverlapsPlacedBug(int row, int column) const
{
    for (int i = 0; BugObj* other = RegistryAt(i); ++i)
    {
        if (other == this || !other->mPlaced)
            continue;
        bool columns = column - mWidth <= other->mColumn + other->mWidth &&
                       other->mColumn - other->mWidth <= column + mWidth;
        bool rows = row - mHeight <= other->mRow + other->mHeight &&
                    other->mRow - other->mHeight <= row + mHeight;
        if (columns && rows)
            return true;
    }
    return false;
}

void BugObj::UnlinkChain()
{
    if (!mPrevSegment && mNextSegment)
    {
        BugObj* head = mNextSegment;
        head->mPrevSegment = nullptr;
        for (BugObj* s = head; s; s = s->mNextSegment)
            s->mLeader = head;
    }
    else if (mPrevSegment)
    {
        mPrevSegment->mNextSegment = mNextSegment;
        if (mNextSegment)
            mNextSegment->mPrevSegment = mPrevSegment;
    }
    mLeader = nullptr;
    mNextSegment = nullptr;
    mPrevSegment = nullptr;
}

// Registry

void BugObj::Register(BugObj* bug)
{
    if (gBugRegistryCount < kRegistrySize)
    {
        gBugRegistry[gBugRegistryCount] = bug;
        bug->mRegistryIndex = gBugRegistryCount;
        gBugRegistryCount += 1;
    }
    else
    {
        bug->mRegistryIndex = -1;
        gRegistryTurnedAway += 1;
    }
}

void BugObj::Unregister(int index)
{
    if (index < 0 || gBugRegistryCount == 0 || index >= gBugRegistryCount)
        return;
    gBugRegistryCount -= 1;
    for (int i = index; i < gBugRegistryCount; ++i)
    {
        gBugRegistry[i] = gBugRegistry[i + 1];
        gBugRegistry[i]->mRegistryIndex = i;
    }
    gBugRegistry[gBugRegistryCount] = nullptr;
}

void BugObj::ClearRegistry()
{
    // Bugs still alive (retiring ones finishing their leave) are let go:
    // their later destruction must neither unregister a slot that by then
    // holds another bug nor count them off the new level's bugs.
    for (int i = 0; i < gBugRegistryCount; ++i)
    {
        gBugRegistry[i]->mRegistryIndex = -1;
        gBugRegistry[i]->mKillCounted = true;
    }
    for (int i = 0; i < kRegistrySize; ++i)
        gBugRegistry[i] = nullptr;
    gBugRegistryCount = 0;
    gLiveBugCount = 0;
    gRegistryTurnedAway = 0;
}

BugObj* BugObj::RegistryAt(int i)
{
    if (gBugRegistryCount == 0 || i < 0 || i >= gBugRegistryCount || i >= kRegistrySize)
        return nullptr;
    return gBugRegistry[i];
}

int BugObj::RegistryCount() { return gBugRegistryCount; }

bool BugObj::IsRegistered(const BugObj* bug)
{
    if (bug == nullptr)
        return false;
    for (int i = 0; i < gBugRegistryCount; ++i)
        if (gBugRegistry[i] == bug)
            return true;
    return false;
}

int BugObj::RegistryTurnedAway() { return gRegistryTurnedAway; }

void BugObj::RenumberRegistry()
{
    for (int i = 0; i < gBugRegistryCount; ++i)
        gBugRegistry[i]->mRegistryIndex = i;
}

void BugObj::SortBySize()
{
    // Stable, with the registry index breaking ties, so placement repeats.
    std::stable_sort(gBugRegistry, gBugRegistry + gBugRegistryCount, [](const BugObj* a, const BugObj* b) {
        int areaA = a->mWidth * a->mHeight;
        int areaB = b->mWidth * b->mHeight;
        if (areaA != areaB)
            return areaA > areaB;
        return a->mRegistryIndex < b->mRegistryIndex;
    });
    RenumberRegistry();
}

void BugObj::ShuffleRegistry()
{
    int count = gBugRegistryCount;
    for (int i = 0; i < count; ++i)
    {
        int j = static_cast<int>(static_cast<unsigned>(RuntimeRand()) % static_cast<unsigned>(count));
        std::swap(gBugRegistry[i], gBugRegistry[j]);
    }
    if (count > 0)
        RenumberRegistry();
}

BugObj* BugObj::FindBugNear(float x, float y, float radius)
{
    for (int i = 0; BugObj* bug = RegistryAt(i); ++i)
        if (bug->mAlive && !bug->mPicked && bug->DistanceTo(x, y) <= radius)
            return bug;
    return nullptr;
}

bool BugObj::KillAllNear(float x, float y, float radius)
{
    bool any = false;
    for (int i = 0; BugObj* bug = RegistryAt(i); ++i)
    {
        if (bug->DistanceTo(x, y) <= radius)
        {
            any = true;
            bug->MarkForRavuvo();
            bug->Kill(true, true, false);
        }
    }
    return any;
}

BugObj* BugObj::KillFirstNear(float x, float y, float radius)
{
    for (int i = 0; BugObj* bug = RegistryAt(i); ++i)
    {
        if (bug->mAlive && bug->DistanceTo(x, y) <= radius)
        {
            bug->MarkForRavuvo();
            bug->Kill(true, true, false);
            return bug;
        }
    }
    return nullptr;
}

BugObj* BugObj::FindNearest(float x, float y, float* distance)
{
    BugObj* best = nullptr;
    float bestDistance = 9999;
    for (int i = 0; BugObj* bug = RegistryAt(i); ++i)
    {
        if (!bug->mAlive)
            continue;
        float d = bug->DistanceTo(x, y);
        if (d <= bestDistance)
        {
            bestDistance = d;
            best = bug;
        }
    }
    if (distance)
        *distance = (best && bestDistance < 1920) ? bestDistance : 0;
    return best;
}

namespace
{
// Walks the registry once round from a random start to the first live,
// pickable bug that is accepted; the registry holds at least one bug.
template <class Accepts> BugObj* FirstFromRandomStart(Accepts accepts)
{
    int count = gBugRegistryCount;
    int start = static_cast<int>(static_cast<unsigned>(GameRandom()) % static_cast<unsigned>(count));
    for (int n = 0; n < count; ++n)
    {
        BugObj* bug = gBugRegistry[(start + n) % count];
        if (bug->mAlive && bug->mPickable && accepts(bug))
            return bug;
    }
    return nullptr;
}
} // namespace

BugObj* BugObj::PickRandomTarget()
{
    if (gBugRegistryCount < 1)
        return nullptr;
    // Chains only when no single bug is left, and then only their heads.
    BugObj* bug = FirstFromRandomStart(
        [](BugObj* b)
        { return !b->mPicked && b->mBugKind != BUG_CATERPILLAR && b->mBugKind != BUG_CENTIPEDE; });
    if (!bug)
        bug = FirstFromRandomStart([](BugObj* b) { return !b->mPicked && b->mLeader == b; });
    if (bug)
        bug->mPicked = true;
    return bug;
}

BugObj* BugObj::PickRandomBugAbove(float y)
{
    if (gBugRegistryCount < 1)
        return nullptr;
    return FirstFromRandomStart([y](BugObj* b) { return b->ScreenY() < y; });
}

void BugObj::WarnRopeNear(PipeObj* endA, PipeObj* endB, bool vertical)
{
    if (!endA || !endB)
        return;
    if (!vertical)
    {
        float line = endA->mParams[PARAM_Y];
        float px = (endA->mParams[PARAM_X] + endB->mParams[PARAM_X]) / 2;
        for (int i = 0; BugObj* bug = RegistryAt(i); ++i)
            if (std::fabs(line - bug->mParams[PARAM_Y]) <= 248)
                bug->OnRopeNear(false, px, line);
    }
    else
    {
        float line = endA->mParams[PARAM_X];
        float py = (endA->mParams[PARAM_Y] + endB->mParams[PARAM_Y]) / 2;
        for (int i = 0; BugObj* bug = RegistryAt(i); ++i)
            if (std::fabs(line - bug->mParams[PARAM_X]) <= 248)
                bug->OnRopeNear(true, line, py);
    }
}

void BugObj::RetireAll()
{
    for (int i = 0; BugObj* bug = RegistryAt(i); ++i)
    {
        if (bug->IsActive())
            bug->Retire();
        else
            bug->DeleteLater();
    }
}

void BugObj::DanceAll()
{
    for (int i = 0; BugObj* bug = RegistryAt(i); ++i)
        bug->Stun(STUN_DANCE, 1500);
}

void BugObj::EndStunAll()
{
    for (int i = 0; BugObj* bug = RegistryAt(i); ++i)
        bug->EndStun();
}

void BugObj::SetKillZone(int mode, float left, float top, float right, float bottom)
{
    gKillZone = {mode, left, top, right, bottom};
}

void BugObj::SetSlowDown(int factor) { gBugSlowDown = factor; }

void BugObj::SetDiscoFlag(bool on) { gDiscoKills = on; }

int BugObj::ChooseDirection(BugObj* bug, PipeObj* target, bool random, bool excludeReverse)
{
    int excluded = (excludeReverse && bug->mHeading >= 0) ? (bug->mHeading + 2) & 3 : HEADING_NONE;
    if (!target)
        return excluded;
    unsigned start = static_cast<unsigned>(bug->mHeading + 1);
    if (random)
        start += static_cast<unsigned>(GameRandom()) % 3u;
    for (unsigned i = 0; i < 4; ++i)
    {
        int d = static_cast<int>((start + i) & 3u);
        if (target->mLinks[d] && d != excluded)
            return d;
    }
    return excluded;
}
