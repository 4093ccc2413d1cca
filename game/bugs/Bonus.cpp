#include "game/bugs/Bonus.h"

#include <cmath>
#include <cstring>

#include "game/bugs/BonusCoin.h"
#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/level/BackDrop.h"
#include "game/level/LevelObj.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/GameApp.h"
#include "game/shell/SoundQueue.h"
#include "game/shell/KeyFrame.h"

Bonus* gCurrentBonus = nullptr;
BonusStrips gBonusStrips = {};

namespace
{
const float kPi = 3.14159265f;
const float kRock = 0.034906585f;

// The speed too: a glide's first frame moves by the speed the last glide
// left, so a fired bonus would start its next flight at its end speed.
void RestParams(ObjBase* obj)
{
    const int zero[] = {PARAM_X,        PARAM_Y,        PARAM_ALPHA,    PARAM_SCALE_X, PARAM_SCALE_Y,
                        PARAM_OFFSET_X, PARAM_OFFSET_Y, PARAM_ROTATION, PARAM_SPEED};
    for (int p : zero)
        obj->SetParam(p, 0);
    obj->SetParam(PARAM_DEPTH, 5.5f);
}

Anim* Strip(const char* name, int cell, int frames, bool uniform)
{
    return LoadAnim(name, 2, false, cell, cell, frames, uniform);
}
} // namespace

Bonus::Bonus()
{
    RestParams(this);
}

// A bonus deleted with its level leaves no pointer to it behind, nor the
// bugs slowed down.
Bonus::~Bonus()
{
    if (gCurrentBonus == this)
    {
        gCurrentBonus = nullptr;
        BugObj::SetSlowDown(0);
    }
    Player* p = gCurrentPlayer;
    if (p != nullptr && p->mHeldBonus == this)
    {
        p->mHeldBonus = nullptr;
        p->mHolding = 0;
        p->mHeldUses = 0;
    }
}

void Bonus::LoadImages()
{
    BonusStrips& s = gBonusStrips;
    s.mCocoBomb = Strip("images/cocobomb", 0, 1, true);
    s.mMissile = Strip("images/missile", 0, 1, false);
    s.mCannonBall = Strip("images/cannonball", 0, 1, true);
    s.mCannon = Strip("images/cannon", 0, 1, true);
    s.mParrotFly = Strip("images/parrot_fly", 96, 11, false);
    s.mParrotWalk = Strip("images/parrot_walk", 96, 20, false);
    s.mParrotPeck = Strip("images/parrot_peck", 96, 17, false);
    s.mDiscoBall = Strip("images/bonus_discoball", 96, 6, true);
    s.mMilkDrop = Strip("images/bonus_milkdrop", 0, 1, false);
    s.mDrop = Strip("images/drop", 0, 1, false);
    s.mTarzan = Strip("images/bonus_tarzan", 0, 1, false);
    s.mPaper = Strip("images/bonus_paper", 0, 1, false);
    s.mZapper = LoadAnim("images/bonus_zapper", 2, false, 63, 85, 2, false);
    s.mSwatter = Strip("images/bonus_swatter", 0, 1, false);
    s.mMine = Strip("images/bonus_mine", 0, 1, true);
    s.mPloon = LoadAnim("images/bonus_ploon", 2, false, 63, 75, 2, false);
    s.mPloonBall = Strip("images/bonus_ploon_ball", 0, 1, true);
}

void Bonus::Init(int type)
{
    mType = type;
    CreateEffectSet();
    mEffectSet->CreatePreset3(-1);
    mEffectSet->CreatePreset1(-1, 40);
    mEffectSet->CreatePreset4(-1, 100);
    mOneShot = type == BONUS_SHOT_SPEED || type == BONUS_SPEAR_CRAFT || type == BONUS_PARROT;
    Deactivate(this);
}

void Bonus::SetValue(int value) { mValue = value; }

void Bonus::Reset()
{
    gCurrentBonus = nullptr;
    RestParams(this);
    mCaption[0] = 0;
    mBonusState = BONUS_IDLE;
    mAimDirection = 1;
    Deactivate(this);
}

void Bonus::Stop()
{
    gCurrentBonus = nullptr;
    Reset();
}

bool Bonus::OnBugsCleared() { return false; }

void Bonus::Use()
{
    mAimDirection = 1;
    gCurrentBonus = this;
    Activate(this, false);
    SetHidden(false);
    BugObj::RequestSound(35, 0);
    if (gCurrentLevel != nullptr && LevelObj::IsPlaying(gCurrentLevel))
        LevelObj::ShowMessage(0, mCaption, 620, 496, 0, 1.8f, 0.1f, 1, 0.2f, 4);
    mBonusState = BONUS_IN_USE;
}

bool Bonus::TurnAim()
{
    if (mBonusState != BONUS_HELD || gCurrentPlayer == nullptr)
        return false;
    mAimDirection = mType == BONUS_MISSILE ? Player::FlipAim() : Player::CycleAim();
    return true;
}

bool Bonus::Deploy() { return true; }

void Bonus::BecomeHeld()
{
    mBonusState = BONUS_HELD;
    SetParam(PARAM_ROTATION, 0);
    TurnAim();
}

bool Bonus::Deploy(Bonus* bonus) { return bonus != nullptr && bonus->Deploy(); }

bool Bonus::TurnAim(Bonus* bonus) { return bonus != nullptr && bonus->TurnAim(); }

void Bonus::OnSequenceEvent(ObjBase* source)
{
    if (source != nullptr && source->mCurrentKeyFrame != nullptr && source->mCurrentKeyFrame->mEventId == 2)
        Reset();
}

bool Bonus::Update()
{
    if (!ObjBase::Update())
        return false;
    return gCurrentLevel == nullptr || LevelObj::IsPlaying(gCurrentLevel);
}

void Bonus::Draw(Vesk::Graphics* g)
{
    Player* p = gCurrentPlayer;
    if (p != nullptr && mParent != nullptr && mParent == p->mAimMarker && p->mHidden)
        return;
    ObjBase::Draw(g);
}

uint64_t Bonus::DrawExtraState() const
{
    Player* p = gCurrentPlayer;
    return p != nullptr && mParent != nullptr && mParent == p->mAimMarker && p->mHidden ? 1 : 0;
}

void Bonus::SetCaption(const char* caption)
{
    std::strncpy(mCaption, caption, kCaptionSize - 1);
    mCaption[kCaptionSize - 1] = 0;
}

void Bonus::HoldOnMonkey(float x, float y, float depth, int uses, int heldSequence)
{
    SetParam(PARAM_X, x);
    SetParam(PARAM_Y, y);
    SetParam(PARAM_DEPTH, depth);
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    SetParam(PARAM_ALPHA, 0);
    SetParam(PARAM_FRAME, 0);
    Player::HoldBonus(this, uses);
    BecomeHeld();
    Activate(this, false);
    PlaySequence(heldSequence);
}

void Bonus::ReleaseIfHeld()
{
    if (gCurrentPlayer != nullptr && gCurrentPlayer->mHeldBonus == this)
        Player::ReleaseBonus();
}

bool Bonus::DropOnField(int sound, float depth, int sequence)
{
    if (mBonusState != BONUS_HELD)
        return false;
    if (sound > 0)
        BugObj::RequestSound(sound, 0);
    ReleaseIfHeld();
    MoveToField(this);
    if (depth >= 0)
        SetParam(PARAM_DEPTH, depth);
    SetParam(PARAM_HEADING, AimHeading(mAimDirection));
    UpdateWorld();
    PlaySequence(sequence);
    return true;
}

void Bonus::HoldRotationAtZero()
{
    mParams[PARAM_ROTATION] = 0;
    mWorldParams[PARAM_ROTATION] = 0;
}

KeyFrame* Bonus::GlideKey(int length, float speed, float alpha, float scale, bool alphaMoves)
{
    KeyFrame* key = NewKey(length);
    Keyed(key, PARAM_X, 0, MOD_MOVE_X);
    Keyed(key, PARAM_Y, 0, MOD_MOVE_Y);
    Keyed(key, PARAM_SPEED, speed, MOD_INTERPOLATE);
    Keyed(key, PARAM_ALPHA, alpha, alphaMoves ? MOD_INTERPOLATE : MOD_SET);
    Keyed(key, PARAM_SCALE_X, scale, MOD_INTERPOLATE);
    Keyed(key, PARAM_SCALE_Y, scale, MOD_INTERPOLATE);
    return key;
}

int Bonus::AddHeldSequence(Anim* strip, float alpha, float scaleX, float scaleY, float alpha2, float scaleX2,
                           float scaleY2, float offsetX)
{
    auto key = [strip](int length, int easing, float a, float sx, float sy, float ox, float rotation) {
        return MakeKey(length, 0,
                       {{PARAM_ALPHA, a, kToNext},
                        {PARAM_SCALE_X, sx, kToNext},
                        {PARAM_SCALE_Y, sy, kToNext},
                        {PARAM_OFFSET_X, ox, kToNext},
                        {PARAM_ROTATION, rotation, kToNext}},
                       strip, easing);
    };
    KeyFrame* rock = key(75, 5, alpha, scaleX, scaleY, offsetX, 0);
    return AddKeySequence(this, {key(5, 0, 0, 0, 0, 0, 0), rock, key(65, 5, alpha2, scaleX2, scaleY2, offsetX, kRock)},
                          rock);
}

void Bonus::MoveToField(ObjBase* obj)
{
    ObjBase* layer = gCurrentLevel != nullptr ? gCurrentLevel->mPlayLayer : nullptr;
    if (layer == nullptr)
        return;
    float x = (obj->mWorldParams[PARAM_X] - layer->mWorldParams[PARAM_X]) / gPositionScaleX;
    float y = (obj->mWorldParams[PARAM_Y] - layer->mWorldParams[PARAM_Y]) / gPositionScaleY;
    obj->SetParent(layer, nullptr);
    obj->SetParam(PARAM_X, x);
    obj->SetParam(PARAM_Y, y);
}

void Bonus::CoverScreen()
{
    if (gCurrentLevel != nullptr && gCurrentLevel->mPlayLayer != nullptr)
        SetParent(gCurrentLevel->mPlayLayer, nullptr);
    SetHidden(true);
    const float look[][2] = {{PARAM_X, 0},       {PARAM_Y, 0},       {PARAM_DEPTH, 20}, {PARAM_ALPHA, 1},
                             {PARAM_SCALE_X, 2}, {PARAM_SCALE_Y, 2}, {PARAM_FRAME, 0}};
    for (const auto& l : look)
        SetParam((int)l[0], l[1]);
}

bool Bonus::StepCountDown(int& countDown)
{
    if (countDown == 0)
    {
        countDown = -99;
        Stop();
        return false;
    }
    if (countDown < 0)
        return false;
    --countDown;
    return true;
}

void Bonus::DimBackDrop(bool& dimmed)
{
    if (gBackDrop != nullptr)
        gBackDrop->Dim();
    dimmed = true;
}

void Bonus::UndimBackDrop(bool& dimmed)
{
    if (dimmed && gBackDrop != nullptr)
        gBackDrop->Undim();
    dimmed = false;
}

void Bonus::StopLoopSound(int id)
{
    SoundQueue* queue = gGameApp != nullptr ? gGameApp->mSoundQueue : nullptr;
    if (queue == nullptr)
        return;
    queue->StopLoop(id);
    for (SoundSlot* slot : queue->mSlots)
        if (slot != nullptr && slot->mId == id && slot->mLoop)
            slot->mRequested = false;
}

float Bonus::AimHeading(int direction)
{
    const float headings[4] = {kPi / 2, 0, 3 * kPi / 2, kPi};
    return headings[direction & 3];
}

void Bonus::PointAhead(float distance, float* x, float* y) const
{
    *x = mScreenX;
    *y = mScreenY;
    switch (mAimDirection & 3)
    {
    case 0: *y -= distance; break;
    case 1: *x += distance; break;
    case 2: *y += distance; break;
    default: *x -= distance; break;
    }
}

namespace
{
// A held bonus goes back to the coin; a current one that is still active
// is reset when it was the held one, else stopped.
void EndBonuses(bool hideCoin)
{
    Bonus* released = Player::ReleaseBonus();
    if (hideCoin)
        BonusCoin::Hide();
    BugObj::SetKillZone(KILL_ZONE_OFF, 0, 0, 0, 0);
    Bonus* current = gCurrentBonus;
    if (current != nullptr && current->IsActive())
    {
        if (current == released)
            current->Reset();
        else
            current->Stop();
        gCurrentBonus = nullptr;
    }
}
} // namespace

void EndBonusesForLevel() { EndBonuses(true); }

void EndCurrentBonus() { EndBonuses(false); }

void OnLastBugGone()
{
    BonusCoin::Hide();
    BugObj::SetKillZone(KILL_ZONE_OFF, 0, 0, 0, 0);
    Bonus* current = gCurrentBonus;
    if (current != nullptr && current->IsActive() && current->OnBugsCleared())
        gCurrentBonus = nullptr;
}

void EndShotBonus()
{
    Bonus* current = gCurrentBonus;
    if (current != nullptr && current->mOneShot && current->mBonusState == BONUS_IN_USE && current->IsActive())
    {
        current->Stop();
        gCurrentBonus = nullptr;
    }
}
