// The profile object's construction, its children and sequences, the reset
// and the small accessors on the current profile.
#include "game/level/Player.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/bugs/BonusEffect.h"
#include "game/level/KeyScript.h"
#include "game/level/ProfileRecord.h"
#include "game/level/ScoreBoard.h"
#include "game/shell/Anim.h"
#include "game/shell/Emitter.h"
#include "game/shell/GameApp.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjString.h"
#include "game/shell/QBFont.h"

namespace
{
const float kPi = 3.1415927f;

Anim* Strip(const char* name, int cellW, int cellH, int count)
{
    return LoadAnim(name, 2, false, cellW, cellH, count, false);
}

Anim* Picture(const char* name)
{
    return LoadAnim(name, 2, false, 0, 0, 1, false);
}

ObjBase* Child(ObjBase* parent, Anim* strip, float depth)
{
    ObjBase* child = new ObjBase();
    child->SetParent(parent, nullptr);
    child->mStrip = strip;
    child->SetParam(PARAM_DEPTH, depth);
    child->mWholePixels = true;
    return child;
}

// One key frame that repeats itself with the strip's frame counted up.
int CountingLoop(ObjBase* obj, Anim* strip, int length, float step, float frames)
{
    KeyFrame* kf = KeyScript::Strip(KeyScript::Frame(length), strip);
    KeyScript::Mod(kf, PARAM_FRAME, 0, MOD_COUNT_UP, step, frames, 0);
    return KeyScript::Add(obj, {kf}, 0);
}

int StillLoop(ObjBase* obj, Anim* strip, int length)
{
    return KeyScript::Add(obj, {KeyScript::Strip(KeyScript::Frame(length), strip)}, 0);
}
}

Player::Player()
{
    SetParam(PARAM_DEPTH, 2000);
    for (int p = PARAM_RED; p <= PARAM_ALPHA; ++p)
        SetParam(p, 0);
    BuildChildren();
    Reset(this, true);
    mMachine->Deactivate(mMachine);
    mLook->Deactivate(mLook);
    mHasCompletedLevel = 0;
    mTutorialDone = 0;
    mShotLock = 0;
    mTooCloseCooldown = 0;
    mTooCloseVoice = 0;
}

Player::~Player()
{
    // The scene owns the object; the profile table must not keep it.
    for (Player*& slot : gPlayers)
    {
        if (slot == this)
            slot = nullptr;
    }
    if (gCurrentPlayer == this)
    {
        gCurrentPlayer = nullptr;
        gCurrentPlayerIndex = -1;
    }
}

void Player::BuildChildren()
{
    Anim* machine = Strip("images/monkey_machine", 127, 127, 8);
    Anim* idle = Strip("images/monkey_idle", 127, 127, 20);
    Anim* drum = Strip("images/monkey_drum", 127, 127, 20);
    Anim* look[4] = {Strip("images/monkey_look_up", 127, 127, 10), Strip("images/monkey_look_down", 127, 127, 10),
                     Strip("images/monkey_look_left", 127, 127, 10),
                     Strip("images/monkey_look_right", 127, 127, 10)};
    Anim* spazz = Strip("images/monkey_look_spazz", 127, 127, 10);
    Anim* tangled = Strip("images/monkey_tangled", 127, 160, 5);
    Anim* falling = Strip("images/monkey_falling", 127, 160, 20);
    Anim* death = Strip("images/monkey_death", 131, 131, 25);
    Anim* speed = Picture("images/monkey_speed");
    Anim* tooclose = Picture("images/tooclose");
    Anim* flare = Picture("images/flare");

    mMachine = Child(this, machine, -1);
    mMachineSequence = CountingLoop(mMachine, machine, 16, 50, 8);
    mMachine->PlaySequence(mMachineSequence);

    mLook = Child(this, idle, 0);
    mLook->SetEventTarget(this);
    mSeqIdle = CountingLoop(mLook, idle, 60, 33, 20);
    mSeqDrum = CountingLoop(mLook, drum, 20, 100, 20);
    mSeqLookUp = StillLoop(mLook, look[0], 60);
    mSeqLookDown = StillLoop(mLook, look[1], 60);
    mSeqLookLeft = StillLoop(mLook, look[2], 60);
    mSeqLookRight = StillLoop(mLook, look[3], 60);
    {
        KeyFrame* spin = KeyScript::Lerp(KeyScript::Strip(KeyScript::Frame(50), spazz), PARAM_FRAME, 0);
        KeyFrame* end = KeyScript::Lerp(KeyScript::Frame(1, 9), PARAM_FRAME, 9);
        mSeqTooClose = KeyScript::Add(mLook, {spin, end}, -1);
    }
    mLook->PlaySequence(mSeqIdle);

    mAimMarker = new ObjBase();
    mAimMarker->SetParent(this, nullptr);
    mAimTurnFrom = KeyScript::Frame(15);
    KeyScript::Lerp(mAimTurnFrom, PARAM_ROTATION, 0);
    mAimTurnFrom->SetEasing(1);
    mAimTurnTo = KeyScript::Frame(15);
    KeyScript::Lerp(mAimTurnTo, PARAM_ROTATION, 0);
    KeyScript::Add(mAimMarker, {mAimTurnFrom, mAimTurnTo}, 1);
    mAimMarker->Activate(mAimMarker, true);

    mFlare = Child(this, flare, 1);
    mFlare->mWholePixels = false;
    mFlare->SetParam(PARAM_SCALE_X, 0);
    mFlare->SetParam(PARAM_SCALE_Y, 0);
    mFlare->SetParam(PARAM_ALPHA, 0);
    mFlare->SetAdditive();
    mFlare->SetEventTarget(this);
    {
        KeyFrame* a = KeyScript::Frame(30);
        KeyScript::Lerp(a, PARAM_ALPHA, 0.1f);
        KeyScript::Lerp(a, PARAM_SCALE_X, 0);
        KeyScript::Lerp(a, PARAM_SCALE_Y, 0.8f);
        a->SetEasing(1);
        KeyFrame* b = KeyScript::Frame(18, 10);
        KeyScript::Lerp(b, PARAM_ALPHA, 1);
        KeyScript::Lerp(b, PARAM_SCALE_X, 2.5f);
        KeyScript::Lerp(b, PARAM_SCALE_Y, 2.5f);
        KeyFrame* c = KeyScript::Frame(1);
        KeyScript::Set(c, PARAM_ALPHA, 0.1f);
        KeyScript::Set(c, PARAM_SCALE_X, 0);
        KeyScript::Set(c, PARAM_SCALE_Y, 0.6f);
        KeyScript::Add(mFlare, {a, b, c}, -1);
    }

    mFillText = new ObjString();
    mFillText->SetParent(this, nullptr);
    if (gGameApp != nullptr && gGameApp->mFont != nullptr)
        mFillText->SetFont(gGameApp->mFont);
    mFillText->CreateText("000", false, 0);
    mFillText->SetParam(PARAM_Y, -40);
    mFillText->SetParam(PARAM_DEPTH, 10);
    mFillText->SetParam(PARAM_RED, 1);
    mFillText->SetParam(PARAM_GREEN, 1);
    mFillText->SetParam(PARAM_BLUE, 0.2f);
    mFillText->SetEventTarget(this);
    {
        KeyFrame* a = KeyScript::Frame(5);
        KeyScript::Lerp(a, PARAM_ALPHA, -0.5f);
        KeyScript::Lerp(a, PARAM_SCALE_X, 0.3f);
        KeyScript::Lerp(a, PARAM_SCALE_Y, 0.3f);
        a->SetAdditive();
        KeyFrame* b = KeyScript::Frame(40);
        KeyScript::Lerp(b, PARAM_ALPHA, -0.1f);
        KeyScript::Lerp(b, PARAM_SCALE_X, 0.3f);
        KeyScript::Lerp(b, PARAM_SCALE_Y, 0.3f);
        b->SetAdditive();
        KeyFrame* c = KeyScript::Frame(1);
        KeyScript::Set(c, PARAM_ALPHA, -1);
        KeyScript::Set(c, PARAM_SCALE_X, 0);
        KeyScript::Set(c, PARAM_SCALE_Y, 0);
        KeyFrame* d = KeyScript::Frame(1, 8);
        KeyScript::Set(d, PARAM_ALPHA, -1);
        KeyScript::Set(d, PARAM_SCALE_X, 0);
        KeyScript::Set(d, PARAM_SCALE_Y, 0);
        KeyScript::Add(mFillText, {a, b, c, d}, -1);
    }
    mFillText->Deactivate(mFillText);

    mTooCloseMark = Child(this, tooclose, 1);
    mTooCloseMark->mWholePixels = false;
    mTooCloseMark->SetParam(PARAM_SCALE_X, 0);
    mTooCloseMark->SetParam(PARAM_SCALE_Y, 0);
    mTooCloseMark->SetParam(PARAM_ALPHA, 0);
    mTooCloseMark->SetAdditive();
    {
        KeyFrame* a = KeyScript::Frame(10);
        KeyScript::Lerp(a, PARAM_ALPHA, 0.5f);
        KeyScript::Lerp(a, PARAM_SCALE_X, 0);
        KeyScript::Lerp(a, PARAM_SCALE_Y, 0);
        KeyFrame* b = KeyScript::Frame(80);
        KeyScript::Lerp(b, PARAM_ALPHA, 1);
        KeyScript::Lerp(b, PARAM_SCALE_X, 1);
        KeyScript::Lerp(b, PARAM_SCALE_Y, 1);
        KeyFrame* c = KeyScript::Frame(1);
        KeyScript::Set(c, PARAM_ALPHA, 0);
        KeyScript::Set(c, PARAM_SCALE_X, 1.8f);
        KeyScript::Set(c, PARAM_SCALE_Y, 1.8f);
        KeyScript::Add(mTooCloseMark, {a, b, c}, -1);
    }
    mTooCloseMark->Deactivate(mTooCloseMark);

    const float headings[4] = {kPi / 2, 0, 3 * kPi / 2, kPi};
    for (int i = 0; i < 4; ++i)
    {
        Emitter* e = new Emitter(this);
        e->mStrip = speed;
        e->SetParam(PARAM_DEPTH, -0.7f);
        e->SetAdditive();
        e->SetParam(PARAM_ROTATION, headings[i]);
        e->SetParam(PARAM_HEADING, headings[i]);
        KeyFrame* life = KeyScript::Frame(40);
        KeyScript::Lerp(life, PARAM_SPEED, 4.1f);
        KeyScript::Mod(life, PARAM_X, 0, MOD_MOVE_X, 0, 0, 0);
        KeyScript::Mod(life, PARAM_Y, 0, MOD_MOVE_Y, 0, 0, 0);
        KeyScript::Lerp(life, PARAM_SCALE_X, 0);
        KeyScript::Lerp(life, PARAM_SCALE_Y, 0);
        KeyScript::Lerp(life, PARAM_ALPHA, 1);
        KeyFrame* end = KeyScript::Frame(1);
        KeyScript::Set(end, PARAM_SPEED, 0);
        KeyScript::Set(end, PARAM_SCALE_X, 1.2f);
        KeyScript::Set(end, PARAM_SCALE_Y, 1.2f);
        KeyScript::Set(end, PARAM_ALPHA, 0);
        KeyScript::Add(e, {life, end}, -1);
        e->Setup(16, 8, 1, 0, 24, 0, 0, 0);
        e->Deactivate(e);
        mSpeedFlares[i] = e;
    }

    mBonusEffect = new BonusEffect();
    mBonusEffect->SetParent(this, nullptr);

    // Sequence 0: the rest, at the base position in full colour.
    {
        KeyFrame* a = KeyScript::Frame(1);
        for (int p : {PARAM_X, PARAM_Y})
            KeyScript::Lerp(a, p, 0);
        for (int p : {PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA})
            KeyScript::Lerp(a, p, 1);
        KeyFrame* b = KeyScript::Frame(50);
        for (int p : {PARAM_X, PARAM_Y})
            KeyScript::Lerp(b, p, 0);
        for (int p : {PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA})
            KeyScript::Lerp(b, p, 1);
        KeyScript::Add(this, {a, b}, 1);
    }
    {
        KeyFrame* a = KeyScript::Strip(KeyScript::Frame(1), tangled);
        KeyFrame* b = KeyScript::Frame(50);
        KeyFrame* c = KeyScript::Set(KeyScript::Frame(1, 2), PARAM_FRAME, 4);
        mHitSequence = KeyScript::Add(this, {a, b, c}, -1);
    }
    {
        mFallKeyFrame = KeyScript::Strip(KeyScript::Frame(200), falling);
        KeyScript::Set(mFallKeyFrame, PARAM_ALPHA, 1);
        mFallKeyFrame->AddVelocityKey(PARAM_X, 0, 0, 1, 0, 1);
        mFallKeyFrame->AddVelocityKey(PARAM_Y, 0, 0, 1, -0.22f, 1);
        KeyScript::Mod(mFallKeyFrame, PARAM_FRAME, 0, MOD_COUNT_UP, 25, 20, 0);
        mFallKeyFrame->SetAction(KEY_ACTION_PARAM_ABOVE, PARAM_Y, 525);
        KeyFrame* die = KeyScript::Sound(KeyScript::Strip(KeyScript::Frame(100, 3), death), 37, 0);
        KeyScript::Lerp(die, PARAM_FRAME, 0);
        KeyScript::Set(die, PARAM_ALPHA, 1);
        KeyFrame* fade = KeyScript::Strip(KeyScript::Frame(5), death);
        KeyScript::Set(fade, PARAM_FRAME, 24);
        KeyScript::Lerp(fade, PARAM_ALPHA, 1);
        KeyFrame* gone = KeyScript::Set(KeyScript::Frame(30, 4), PARAM_ALPHA, 0);
        KeyFrame* wait = KeyScript::Set(KeyScript::Frame(100, 5), PARAM_ALPHA, 0);
        KeyFrame* respawn = KeyScript::Set(KeyScript::Frame(1, 7), PARAM_ALPHA, 0);
        mDeathSequence = KeyScript::Add(this, {mFallKeyFrame, die, fade, gone, wait, respawn}, -1);
    }
}

void Player::Reset(Player* p, bool full)
{
    if (p == nullptr)
        return;
    p->Restart();
    p->SetParam(PARAM_DEPTH, 500);
    p->mLookAmount = 0;
    p->mTooClose = false;
    p->mTooCloseNow = false;
    p->mPreviewShown = false;
    p->mInLevel = false;
    p->mFreeSpin = 0;
    p->mRespawnPhase = 0;
    p->mRopeSpeed = 0.4f;
    p->mShotSpeedFactor = 1.0f;
    p->mLives = 6;
    p->mScore = 0;
    p->mAimMotionX = 0;
    p->mAimMotionY = 0;
    p->mDrumIndex = 0;
    p->mShotPhase = SHOT_NONE;
    p->mFillTarget = 85;
    p->mBunchesThisLevel = 0;
    p->mArrowsShot = 0;
    p->mFillPercent = 0;
    p->mMonkeyState = PLAYER_NONE;
    p->mAimCol = -1;
    p->mAimRow = -1;
    p->mFlipped = 0;
    p->mHeldBonus = nullptr;
    p->mHolding = 0;
    p->mHeldUses = 0;
    p->mAimDirection = 0;
    p->mArrowKind = ARROW_PLAIN;
    p->mLivesLostThisLevel = 0;
    p->mInUse = 0;
    p->mSavedRavuvos = p->mRavuvos;
    p->mSavedScore = 0;
    p->mWholePixels = true;
    if (!full)
        return;
    p->mSectionProgress = 0;
    p->mMonkeyGodStrikes = 0;
    p->mRavuvos = 0;
    p->mSection = 0;
    p->mLevel = 0;
    p->mPrevSection = 0;
    p->mSkill = ProfileRecord::kMinSkill;
    p->mInMetaGame = 0;
    for (int& offer : p->mOffers)
        offer = -1;
    for (int kind = 0; kind < BUILDING_COUNT; ++kind)
    {
        p->mUpgrades[kind].level = 0;
        p->mUpgrades[kind].max = ProfileRecord::kBuildingMax[kind];
        ApplyUpgradeEffects(kind, p);
    }
    EnableBonus(0, p);
}

void Player::Reactivate()
{
    Player* p = gCurrentPlayer;
    if (p == nullptr)
        return;
    p->Deactivate(p);
    p->Activate(p, p->mHidden);
}

int Player::SaturatedSum(int counter, long long n)
{
    // n is held to an int's range first, so that the 64-bit sum cannot wrap.
    n = std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, n));
    return (int)std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, counter + n));
}

void Player::AddLives(int n)
{
    if (gCurrentPlayer != nullptr)
        gCurrentPlayer->mLives = SaturatedSum(gCurrentPlayer->mLives, n);
}

void Player::AddRavuvos(int n)
{
    if (gCurrentPlayer != nullptr)
        gCurrentPlayer->mRavuvos = SaturatedSum(gCurrentPlayer->mRavuvos, n);
}

void Player::AddScore(int points)
{
    Player* p = gCurrentPlayer;
    if (p == nullptr)
        return;
    p->mScore = SaturatedSum(p->mScore, points);
    if (p->mScoreBoard != nullptr)
        ScoreBoard::SetScore(p->mScore, p->mScoreBoard);
}

void Player::CountBugSpawned()
{
    if (gCurrentPlayer != nullptr)
        gCurrentPlayer->mBugsSpawned = SaturatedSum(gCurrentPlayer->mBugsSpawned, 1);
}

void Player::CountBugKilled()
{
    if (gCurrentPlayer != nullptr)
        gCurrentPlayer->mBugsKilled = SaturatedSum(gCurrentPlayer->mBugsKilled, 1);
}

void Player::SetArrowKind(int kind)
{
    if (gCurrentPlayer != nullptr)
        gCurrentPlayer->mArrowKind = kind;
}

int Player::ArrowKind()
{
    return gCurrentPlayer != nullptr ? gCurrentPlayer->mArrowKind : ARROW_PLAIN;
}

void Player::SetShotSpeedFactor(float f)
{
    Player* p = gCurrentPlayer;
    if (p == nullptr)
        return;
    p->mShotSpeedFactor = f;
    if (f >= 1.0f)
    {
        for (Emitter* e : p->mSpeedFlares)
            e->Deactivate(e);
    }
}

float Player::RopeSpeed()
{
    Player* p = gCurrentPlayer;
    return p != nullptr ? p->mShotSpeedFactor * p->mRopeSpeed : 0.4f;
}

void Player::SetShotLock(int frames)
{
    if (gCurrentPlayer != nullptr)
        gCurrentPlayer->mShotLock = frames;
}

bool Player::IsNear(ObjBase* obj, float radius)
{
    Player* p = gCurrentPlayer;
    if (p == nullptr || obj == nullptr || p->mMonkeyState > PLAYER_SHOOT)
        return false;
    float dx = obj->mWorldParams[PARAM_X] - p->mWorldParams[PARAM_X];
    float dy = obj->mWorldParams[PARAM_Y] - p->mWorldParams[PARAM_Y];
    float reach = radius * gPositionScaleY;
    return dx * dx + dy * dy <= reach * reach;
}

float Player::AimMotion()
{
    Player* p = gCurrentPlayer;
    return p != nullptr ? (p->mAimMotionX + p->mAimMotionY) / 2 : 0;
}

int Player::FillTarget()
{
    return gCurrentPlayer != nullptr ? gCurrentPlayer->mFillTarget : 85;
}

int Player::RavuvosPerBunch()
{
    return gCurrentPlayer != nullptr ? gCurrentPlayer->mRavuvosPerBunch : 2;
}

int Player::BattleMonkeyCount()
{
    return gCurrentPlayer != nullptr ? gCurrentPlayer->mBattleMonkeys : 0;
}
