#include "game/bugs/BonusCoin.h"

#include <cmath>

#include "game/bugs/BonusEffect.h"
#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/RavuvoBonus.h"
#include "game/level/FillObj.h"
#include "game/level/LevelObj.h"
#include "game/level/Player.h"
#include "game/level/ScoreBoard.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"

BonusCoin* gBonusCoin = nullptr;
int gBonusDelivery[BONUS_TYPE_COUNT] = {};

namespace
{
const float kPi = 3.14159265f;
const float kNoTarget = 9999;
Anim* gIconStrip = nullptr;

void SetColour(ObjBase* obj, float r, float g, float b)
{
    obj->SetParam(PARAM_RED, r);
    obj->SetParam(PARAM_GREEN, g);
    obj->SetParam(PARAM_BLUE, b);
}

float DistanceBetween(float x0, float y0, float x1, float y1)
{
    return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

bool BonusStillPays()
{
    Player* p = gCurrentPlayer;
    return p != nullptr && p->mFillPercent < Player::FillTarget() && gLiveBugCount > 0;
}

// A coin hidden in flight (its level won, left or out of bugs) or landing
// after play has stopped (game over) never starts its power-up.
bool LevelStillPlays(const BonusCoin* coin) { return !coin->mLeaving && LevelObj::IsPlaying(gCurrentLevel); }
} // namespace

void BonusCoin::LoadImages()
{
    gIconStrip = LoadAnim("images/bonuses", 2, false, 72, 72, 20, true);
    for (int type = 0; type < BONUS_TYPE_COUNT; ++type)
        gBonusDelivery[type] = 0;
    gBonusDelivery[BONUS_RAIN] = 2;
    gBonusDelivery[BONUS_HURRICANE] = 2;
    gBonusDelivery[BONUS_EARTHQUAKE] = 3;
    gBonusDelivery[BONUS_TARZAN] = 4;
    gBonusDelivery[BONUS_DISCO] = 5;
    gBonusDelivery[BONUS_ATTACK] = 1;
}

BonusCoin::BonusCoin()
{
    SetObjectName(this, "BonusCoin");
    mObjectId = 0;
    gBonusCoin = nullptr;
    mLayer = 2;
    SetParam(PARAM_X, 0);
    SetParam(PARAM_Y, 0);
    SetParam(PARAM_DEPTH, 3);
    SetParam(PARAM_ALPHA, 1);
    SetParam(PARAM_SCALE_X, 1);
    SetParam(PARAM_SCALE_Y, 1);

    mEffect = new BonusEffect();
    mEffect->SetParent(this, nullptr);
    CreateEffectSet();
    mEffectSet->CreatePreset11(25);

    KeyFrame* rest = NewKey(150);
    AddKeySequence(this, {rest}, rest);
    mFlightKey = MakeKey(50, 0,
                         {{PARAM_X, 0, MOD_MOVE_X},
                          {PARAM_Y, 0, MOD_MOVE_Y},
                          {PARAM_SPEED, 1.5f, kToNext},
                          {PARAM_ALPHA, 0, kHold}});
    mFlightKey->SetAction(KEY_ACTION_OFF_WINDOW, 0, 0);
    mFlightSequence = AddKeySequence(this, {mFlightKey, MakeKey(1, 3, {{PARAM_SPEED, 38, kHold}, {PARAM_ALPHA, 0, kHold}})});
    mFadeSequence = AddKeySequence(this, {NewKey(400), NewKey(1)});

    BuildIcon();
    for (int k = 0; k < kSparkles; ++k)
        BuildSparkle(k);

    int order[BONUS_TYPE_COUNT];
    ShuffleIndices(BONUS_TYPE_COUNT, order);
    mBonusCount = 0;
    Player* p = gCurrentPlayer;
    for (int type : order)
    {
        if (type == BONUS_UNUSED || (p != nullptr && p->mBonusDisabled[type] != 0))
            continue;
        Bonus* bonus = MakeBonus(type);
        SetObjectName(bonus, "BonusObj");
        bonus->Init(type);
        bonus->SetParent(this, nullptr);
        mBonuses[mBonusCount] = bonus;
        mTypes[mBonusCount] = type;
        ++mBonusCount;
    }
    OfferRandom();
    SetHidden(true);
    Deactivate(this);
}

BonusCoin::~BonusCoin()
{
    if (gBonusCoin == this)
        gBonusCoin = nullptr;
    // A power-up the monkey holds (the level deleted without its end, as
    // when the program closes) comes back to be deleted with its coin.
    if (gCurrentPlayer != nullptr && gCurrentPlayer->mHeldBonus != nullptr &&
        gCurrentPlayer->mHeldBonusParent == this)
        Player::ReleaseBonus();
    // The fill squares outlive the level's coin.
    if (mFillCell != nullptr && mFillCell->mCoin == this)
        mFillCell->mCoin = nullptr;
}

void BonusCoin::BuildIcon()
{
    mIcon = new ObjBase();
    mIcon->SetParent(this, nullptr);
    for (int p : {PARAM_X, PARAM_Y, PARAM_ALPHA, PARAM_SCALE_X, PARAM_SCALE_Y, PARAM_OFFSET_X, PARAM_OFFSET_Y})
        mIcon->SetParam(p, 0);
    mIcon->SetParam(PARAM_DEPTH, 5.5f);
    mIcon->mStrip = gIconStrip;
    mIcon->SetEventTarget(this);
    auto key = [](int length, int event, float alpha, float scale, float rotation) {
        return MakeKey(length, event,
                       {{PARAM_ALPHA, alpha, kToNext},
                        {PARAM_SCALE_X, scale, kToNext},
                        {PARAM_SCALE_Y, scale, kToNext},
                        {PARAM_ROTATION, rotation, kToNext}},
                       gIconStrip);
    };
    KeyFrame* hold = key(20, 0, 1, 0.85f, 0);
    mIconShowSequence = AddKeySequence(
        mIcon, {key(10, 0, 0, 1, -0.034906585f), key(10, 0, 1, 1, 0), key(20, 1, 1, 0.85f, 0), hold}, hold);
    KeyFrame* leave = MakeKey(12, 0, {{PARAM_ALPHA, 1, kToNext}, {PARAM_SCALE_X, 0.85f, kToNext}, {PARAM_SCALE_Y, 0.85f, kToNext}},
                              gIconStrip);
    KeyFrame* gone = MakeKey(1, 4, {{PARAM_ALPHA, 0.5f, kHold}, {PARAM_SCALE_X, 0, kHold}, {PARAM_SCALE_Y, 0, kHold}},
                             gIconStrip);
    mIconLeaveSequence = AddKeySequence(mIcon, {leave, gone});
    mIcon->Activate(mIcon, false);
}

void BonusCoin::BuildSparkle(int k)
{
    ObjBase* s = new ObjBase();
    s->SetParent(this, nullptr);
    float a = 5.0f * k * kPi / 180 - 1.3613569f;
    float d = 50.0f + (k % 8);
    float ox = d * std::cos(a), oy = d * std::sin(a);
    float rx = 30 * std::cos(a), ry = 30 * std::sin(a);
    s->mStrip = gParticleStrip;
    s->SetParam(PARAM_FRAME, 0);
    s->SetAdditive();
    s->mLayer = 2;
    for (int p : {PARAM_X, PARAM_Y, PARAM_ALPHA, PARAM_SCALE_X, PARAM_SCALE_Y})
        s->SetParam(p, 0);
    s->SetParam(PARAM_DEPTH, -0.01f - k / 300.0f);
    SetColour(s, 0.3f, 0.8f, 1);
    s->SetEventTarget(this);
    auto key = [&](int length, int event, bool out, float alpha, float scale) {
        KeyFrame* f = MakeKey(length, event,
                              {{PARAM_X, out ? ox : rx, kToNext},
                               {PARAM_Y, out ? oy : ry, kToNext},
                               {PARAM_SCALE_X, scale, kToNext},
                               {PARAM_SCALE_Y, scale, kToNext}},
                              gParticleStrip);
        if (alpha >= 0)
            Keyed(f, PARAM_ALPHA, alpha, kToNext);
        SetKeyAdditive(f);
        return f;
    };
    KeyFrame* ring = key(50, 0, false, 0.2f, 0.35f);
    AddKeySequence(s, {key(50 + k % 8, 0, true, 0, 0), ring}, ring);
    KeyFrame* ring2 = key(50, 0, false, 0.2f, 0.35f);
    AddKeySequence(s, {key(20, 0, false, 0.2f, 0.35f), key(10, 5, true, 0, 0.3f), ring2}, ring2);
    AddKeySequence(s, {key(8, 0, false, -1, 0.35f), key(8, 6, true, -1, 0)});
    s->Deactivate(s);
    mSparkles[k] = s;
}

void BonusCoin::OfferRandom()
{
    // No bonus enabled: nothing to offer, and the coin never appears.
    mOfferedIndex = mBonusCount > 0 ? (int)(GameRandom() % (unsigned)mBonusCount) : 0;
}

void BonusCoin::Appear(int col, int row)
{
    mColumn = col;
    mRow = row;
    if (mBonusCount == 0)
        return;
    mLeaving = false;
    mTargetX = mTargetY = kNoTarget;
    mTargetObject = nullptr;
    mObjectId = 0;
    gBonusCoin = this;
    SetParam(PARAM_X, col * 31 + 15.5f);
    SetParam(PARAM_Y, row * 31 + 15.5f);
    SetParam(PARAM_DEPTH, 3);
    PlaySequence(0);
    UpdateWorld();
    mCollected = 0;
    OfferRandom();
    if (gNewBonusType >= 0)
        for (int i = 0; i < mBonusCount; ++i)
            if (mTypes[i] == gNewBonusType)
            {
                mOfferedIndex = i;
                gNewBonusType = -1;
                break;
            }
    mIcon->SetParam(PARAM_FRAME, (float)OfferedType());
    mIcon->PlaySequence(mIconShowSequence);
    for (ObjBase* s : mSparkles)
    {
        if (mBonusCount >= 2)
        {
            s->PlaySequence(0);
            SetColour(s, 0.3f, 1, 0.8f);
            s->Activate(s, false);
        }
        else
            s->Deactivate(s);
    }
    mIcon->Activate(mIcon, false);
    mIcon->SetHidden(false);
    Activate(this, false);
}

void BonusCoin::RestartRing()
{
    for (ObjBase* s : mSparkles)
        s->PlaySequence(1);
    mEffectSet->FirePreset11(0, 0);
}

bool BonusCoin::Update()
{
    if (!ObjBase::Update())
        return false;
    if (mLeaving)
        return true;
    if (!mCollected && mBonusCount > 1 && !mHidden)
    {
        if (++mRingCounter >= 12)
        {
            mRingCounter = 0;
            SetColour(mSparkles[mNextSparkle], 1, 0.1f, 0.1f);
            if (++mNextSparkle >= kSparkles)
            {
                mNextSparkle = 0;
                RestartRing();
                BugObj::RequestSound(29, 0);
                mOfferedIndex = (mOfferedIndex + 1) % mBonusCount;
                mIcon->SetParam(PARAM_FRAME, (float)OfferedType());
            }
        }
    }
    bool steering = false;
    float heading = 0, distance = 0, reach = 0;
    if (mTargetObject != nullptr)
    {
        heading = FAtan2(mWorldParams[PARAM_Y] - mTargetObject->mWorldParams[PARAM_Y],
                         mTargetObject->mWorldParams[PARAM_X] - mWorldParams[PARAM_X]);
        distance = DistanceBetween(mScreenX, mScreenY, mTargetObject->mScreenX, mTargetObject->mScreenY);
        reach = 39;
        steering = true;
    }
    else if (mTargetX < kNoTarget)
    {
        heading = FAtan2(mScreenY - mTargetY, mTargetX - mScreenX);
        distance = DistanceBetween(mScreenX, mScreenY, mTargetX, mTargetY);
        reach = 8;
        steering = true;
    }
    if (steering)
    {
        SetParam(PARAM_HEADING, heading);
        if (distance < reach)
        {
            mFlightKey->SetAction(KEY_ACTION_AT_ONCE, 0, 0);
            UpdateWorld();
        }
        mTurnRate = 0;
        mIcon->SetParam(PARAM_ROTATION, 0);
    }
    else
    {
        if (std::fabs(mTurnRate - 0.6f) <= 0.02f)
            mTurnRate = 0.6f;
        else
            mTurnRate += mTurnRate < 0.6f ? 0.02f : -0.02f;
        if (Player::IsNear(this, 124))
            mTurnRate += Player::AimMotion() / 7;
        mIcon->SetParam(PARAM_ROTATION, mIcon->mBaseParams[PARAM_ROTATION] + mTurnRate * kPi / 180);
    }
    return true;
}

void BonusCoin::Collect()
{
    mDeliverToPlayer = false;
    mCollected = 1;
    mRingCounter = 0;
    if (BonusStillPays())
    {
        mFlightKey->SetAction(KEY_ACTION_OFF_WINDOW, 0, 0);
        mFlightKey->SetLength(50);
        static const float points[4][2] = {{0, -600}, {256, 600}, {960, -600}, {-832, -600}};
        int kind = gBonusDelivery[OfferedType()];
        if (kind == 0)
        {
            mTargetObject = gCurrentPlayer;
            mDeliverToPlayer = true;
        }
        else if (kind == 1)
            mTargetObject = gCurrentPlayer != nullptr ? (ObjBase*)gCurrentPlayer->mScoreBoard : nullptr;
        else
        {
            mTargetX = points[kind - 2][0];
            mTargetY = points[kind - 2][1];
        }
        SetParam(PARAM_DEPTH, 24);
        PlaySequence(mFlightSequence);
    }
    else
    {
        BurstBananas();
        mIcon->PlaySequence(mIconLeaveSequence);
    }
    for (ObjBase* s : mSparkles)
        s->Deactivate(s);
    Player::SetShotLock(60);
}

void BonusCoin::HandOut(Bonus* bonus)
{
    // The coin's power-ups serve every level played in place: one still
    // finishing when play stopped (its count-downs stand still outside play)
    // starts afresh.
    if (bonus->mBonusState != BONUS_IDLE)
        bonus->Reset();
    bonus->Use();
}

void BonusCoin::BurstBananas()
{
    if (gCurrentLevel != nullptr && gCurrentLevel->mRavuvoBurst != nullptr)
    {
        UpdateWorld();
        gCurrentLevel->mRavuvoBurst->Burst(mScreenX, mScreenY);
    }
}

void BonusCoin::OnSequenceEvent(ObjBase* source)
{
    if (source == nullptr || source->mCurrentKeyFrame == nullptr)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 3:
        if (BonusStillPays() && LevelStillPlays(this))
        {
            BonusEffect::Fire(mDeliverToPlayer && gCurrentPlayer != nullptr ? gCurrentPlayer->mBonusEffect : mEffect);
            mIcon->SetHidden(true);
            mTargetObject = nullptr;
            mTargetX = mTargetY = kNoTarget;
            HandOut(mBonuses[mOfferedIndex]);
            PlaySequence(mFadeSequence);
        }
        else
        {
            BurstBananas();
            mIcon->PlaySequence(mIconLeaveSequence);
            mDeliverToPlayer = false;
            mRingCounter = 0;
            mCollected = 1;
        }
        break;
    case 4:
        // A coin hidden in flight flies on and pays its bananas when the
        // flight ends; only then does it go.
        if (mCurrentKeyFrame != mFlightKey)
            Deactivate(this);
        break;
    case 5:
    case 6: SetColour(source, 0.3f, 0.8f, 1); break;
    default: break;
    }
}

void BonusCoin::Hide()
{
    BonusCoin* coin = gBonusCoin;
    if (coin == nullptr)
        return;
    coin->mTargetObject = nullptr;
    coin->mLeaving = true;
    for (ObjBase* s : coin->mSparkles)
        s->PlaySequence(2);
    coin->mTurnRate = 0.6f;
    coin->mNextSparkle = 0;
    coin->mRingCounter = 0;
    if (coin->mFillCell != nullptr)
    {
        coin->mFillCell->mCoin = nullptr;
        coin->mFillCell = nullptr;
    }
    coin->mIcon->PlaySequence(coin->mIconLeaveSequence);
}
