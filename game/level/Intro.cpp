#include "game/level/Intro.h"

#include <cmath>
#include <cstring>

#include "game/frontend/MenuButton.h"
#include "game/level/KeyScript.h"
#include "game/level/LevelObj.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"
#include "game/shell/SoundQueue.h"

bool gIntroDone = true;
bool gIntroFinished = true;

namespace
{
const float kDegree = 3.1415927f / 180.0f;
const int kFirstCallFrame = 670;
const int kSkipGuardFrames = 100;
const int kWheelFly = 15;
const int kSoundRollIn = 93, kSoundBuzz = 18, kSoundWhirr = 21, kSoundSnatch = 48, kSoundHuh = 96,
          kSoundSigh = 94, kSoundPlead = 95, kSoundFlash = 23;
const int kEventTilted = 2, kEventArrived = 3, kEventLookedUp = 5, kEventTurned = 6, kEventDespaired = 7,
          kEventIdol = 8, kEventFlash = 10;

int Random(int modulo)
{
    return (int)(GameRandom() % (uint32_t)modulo);
}

void Sound(int id)
{
    if (gGameApp != nullptr && gGameApp->mSoundQueue != nullptr)
        gGameApp->mSoundQueue->Request(id, 0, false);
}

Anim* Picture(const char* name, int cellW = 0, int cellH = 0, int count = 1)
{
    return LoadAnim(name, 2, false, cellW, cellH, count, false);
}

ObjBase* MakePart(ObjBase* parent, Anim* strip, float x, float y, float depth)
{
    ObjBase* obj = new ObjBase();
    obj->SetParent(parent, nullptr);
    obj->mStrip = strip;
    obj->SetParam(PARAM_X, x);
    obj->SetParam(PARAM_Y, y);
    obj->SetParam(PARAM_DEPTH, depth);
    return obj;
}

// Moves obj under the scene root where it is on screen now.
void ToRoot(ObjBase* obj)
{
    float x = obj->mScreenX, y = obj->mScreenY;
    obj->SetParent(nullptr, nullptr);
    obj->SetParam(PARAM_X, x);
    obj->SetParam(PARAM_Y, y);
}

// A key frame moving the strip's frame (interpolated or set).
KeyFrame* FrameKey(int length, float frame, bool lerp, int eventId = 0)
{
    KeyFrame* kf = KeyScript::Frame(length, eventId);
    return lerp ? KeyScript::Lerp(kf, PARAM_FRAME, frame) : KeyScript::Set(kf, PARAM_FRAME, frame);
}

// Scale and alpha of a speech bubble: popping in with a wobble, held, shrinking away.
int AddBubbleSequence(ObjBase* bubble)
{
    KeyFrame* grow = KeyScript::Frame(8);
    KeyFrame* hold = KeyScript::Frame(200);
    KeyFrame* shrink = KeyScript::Frame(8);
    KeyFrame* gone = KeyScript::Frame(1);
    for (int param : {PARAM_SCALE_X, PARAM_SCALE_Y})
    {
        KeyScript::Mod(KeyScript::Lerp(grow, param, 0), param, 0, MOD_WOBBLE, 1, 1.1f, 0);
        KeyScript::Set(hold, param, 1);
        KeyScript::Lerp(shrink, param, 1);
        KeyScript::Set(gone, param, 0);
    }
    KeyScript::Lerp(grow, PARAM_ALPHA, 0);
    KeyScript::Set(hold, PARAM_ALPHA, 1);
    KeyScript::Lerp(shrink, PARAM_ALPHA, 1);
    KeyScript::Set(gone, PARAM_ALPHA, 0);
    return KeyScript::Add(bubble, {grow, hold, shrink, gone}, -1);
}

// The game cursor stays visible over the cartoon.
void HoldPointer(bool hold)
{
    if (gCurrentLevel != nullptr && gCurrentLevel->mMenuButton != nullptr)
        MenuButton::HoldPointer(gCurrentLevel->mMenuButton, hold);
}

float Distance(float x0, float y0, float x1, float y1)
{
    return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}
} // namespace

bool IsIntroDue()
{
    return gCurrentPlayer != nullptr && gCurrentPlayer->mLevel == 0 && !gCurrentPlayer->mHasCompletedLevel;
}

bool IntroDone()
{
    return gIntroDone;
}

bool IntroFinished()
{
    return gIntroFinished;
}

Intro::Intro()
    : mBunches(), mFlies(), mCart(nullptr), mMonkey(nullptr), mWheel(nullptr), mFlare(nullptr),
      mTalk1(nullptr), mTalk2(nullptr), mCartLeaveFrom(nullptr), mCartLeaveTo(nullptr), mFlightKeys(),
      mArrivalKeys(), mCarried(0), mCalled(0), mCallCountdown(kFirstCallFrame), mSkipGuard(kSkipGuardFrames),
      mWheelRollSequence(0), mCartRollSequence(0), mCartTiltSequence(0), mCartLeaveSequence(0),
      mWalkSequence(0), mLookUpSequence(0), mTurnSequence(0), mDespairSequence(0), mIdolSequence(0)
{
    gIntroDone = false;
    gIntroFinished = false;
    std::strcpy(mName, "Intro");
    SetParam(PARAM_DEPTH, 220);
    BuildCart();
    BuildMonkey();
    BuildFlies();
    BuildBubbles();
    mWheel->PlaySequence(mWheelRollSequence);
    mCart->PlaySequence(mCartRollSequence);
    Sound(kSoundRollIn);
    Activate(this, false);
    HoldPointer(true);
}

Intro::~Intro()
{
    // Torn down without a finish (the scene went first): play must not wait
    // for an intro that no longer exists.
    if (!gIntroFinished)
        gIntroDone = gIntroFinished = true;
}

void Intro::BuildCart()
{
    mWheel = MakePart(this, Picture("images/intro/intro_wheel"), 0, 525, 3);
    KeyFrame* roll = KeyScript::Mod(KeyScript::Lerp(KeyScript::Frame(900), PARAM_X, -1161), PARAM_ROTATION, 0,
                                    MOD_SPIN_WITH_MOVEMENT, 1, 1, 0);
    mWheelRollSequence = KeyScript::Add(mWheel, {roll, KeyScript::Set(KeyScript::Frame(10), PARAM_X, -1)}, 1);
    mWheel->Activate(mWheel, false);

    mCart = MakePart(this, Picture("images/intro/intro_cart"), 0, 536, 2);
    mCart->SetParam(PARAM_OFFSET_Y, -76);
    mCart->SetEventTarget(this);
    mCartRollSequence = KeyScript::Add(mCart,
                                       {KeyScript::Lerp(KeyScript::Frame(900), PARAM_X, -1160),
                                        KeyScript::Set(KeyScript::Frame(10), PARAM_X, 0)},
                                       1);
    KeyFrame* tip = KeyScript::Lerp(KeyScript::Frame(40), PARAM_ROTATION, 0);
    tip->SetEasing(2);
    mCartTiltSequence = KeyScript::Add(mCart,
                                       {tip, KeyScript::Set(KeyScript::Frame(150), PARAM_ROTATION, 15 * kDegree),
                                        KeyScript::Set(KeyScript::Frame(10, kEventTilted), PARAM_ROTATION,
                                                       15 * kDegree)},
                                       -1);
    mCartLeaveFrom = KeyScript::Lerp(KeyScript::Lerp(KeyScript::Frame(400), PARAM_X, 0), PARAM_Y, 0);
    mCartLeaveTo = KeyScript::Set(KeyScript::Set(KeyScript::Frame(1), PARAM_X, 0), PARAM_Y, 0);
    mCartLeaveSequence = KeyScript::Add(mCart, {mCartLeaveFrom, mCartLeaveTo}, -1);
    mCart->Activate(mCart, false);

    Anim* bunch = Picture("images/intro/intro_bunch");
    for (int i = 0; i < kIntroBunches; ++i)
    {
        mBunches[i] = MakePart(mCart, bunch, (i % 5) * 50 - 150, (i / 5) * 30 - 126, -0.5f - i / 1000.0f);
        mBunches[i]->SetParam(PARAM_ROTATION, Random(360) * kDegree);
        mBunches[i]->Activate(mBunches[i], false);
    }
}

void Intro::BuildMonkey()
{
    mMonkey = MakePart(mCart, nullptr, 156, -16, 225);
    mMonkey->SetEventTarget(this);
    KeyFrame* walk = KeyScript::Strip(KeyScript::Frame(900), Picture("images/intro/cartoon_walk", 97, 97, 40));
    KeyScript::Mod(walk, PARAM_FRAME, 0, MOD_COUNT_UP, 30, 40, 0);
    mWalkSequence = KeyScript::Add(mMonkey, {walk, FrameKey(100, 0, false, 4)}, 1);

    KeyFrame* crouch = KeyScript::Strip(FrameKey(20, 0, true), Picture("images/intro/cartoon_lookup", 97, 97, 8));
    KeyFrame* hop = FrameKey(25, 4, true);
    KeyFrame* land = FrameKey(10, 7, false, kEventLookedUp);
    KeyScript::Lerp(KeyScript::Lerp(crouch, PARAM_X, 0), PARAM_Y, 0);
    KeyScript::Lerp(KeyScript::Lerp(hop, PARAM_X, 32), PARAM_Y, -64);
    KeyScript::Set(KeyScript::Set(land, PARAM_X, 64), PARAM_Y, 0);
    mLookUpSequence = KeyScript::Add(mMonkey, {crouch, hop, land}, -1);

    mTurnSequence = KeyScript::Add(
        mMonkey,
        {KeyScript::Strip(FrameKey(62, 0, true), Picture("images/intro/cartoon_turn", 97, 97, 12)),
         FrameKey(50, 11, true), FrameKey(50, 9, true), FrameKey(1, 11, true, kEventTurned)},
        -1);
    mDespairSequence = KeyScript::Add(
        mMonkey,
        {KeyScript::Strip(FrameKey(100, 0, true), Picture("images/intro/cartoon_desperate", 97, 97, 12)),
         FrameKey(50, 11, true), FrameKey(50, 4, true), FrameKey(50, 11, true, kEventDespaired)},
        -1);
    mIdolSequence = KeyScript::Add(
        mMonkey,
        {KeyScript::Strip(FrameKey(120, 0, true), Picture("images/intro/cartoon_lookidol", 97, 97, 12)),
         FrameKey(60, 11, true), FrameKey(60, 11, false), KeyScript::Frame(1, kEventIdol), KeyScript::Frame(1)},
        4);
    mMonkey->PlaySequence(mWalkSequence);
    mMonkey->Activate(mMonkey, false);
}

void Intro::BuildFlies()
{
    Anim* looks[2] = {Picture("images/intro/intro_fly", 96, 95, 2), Picture("images/skeeter_fly", 96, 96, 30)};
    for (int i = 0; i < kIntroFlies; ++i)
    {
        ObjBase* fly = new ObjBase();
        mFlies[i] = fly;
        fly->SetParent(this, nullptr);
        fly->mObjectId = i;
        fly->mUserValue1 = FLY_WANDERING;
        fly->mUserValue2 = Random(2);
        fly->mStrip = looks[fly->mUserValue2];
        float x = i % 2 == 0 ? Random(251) - 1250 : Random(251) + 1000;
        fly->SetParam(PARAM_X, x);
        fly->SetParam(PARAM_Y, Random(1000) - 999);
        fly->SetParam(PARAM_DEPTH, 0);
        fly->SetParam(PARAM_SCALE_X, 0);
        fly->SetParam(PARAM_SCALE_Y, 1);
        fly->SetEventTarget(this);

        KeyFrame* flight = KeyScript::Lerp(KeyScript::Lerp(KeyScript::Frame(1), PARAM_X, 0), PARAM_Y, 0);
        KeyScript::Mod(flight, PARAM_FRAME, 0, MOD_COUNT_UP, 60, 2, 0);
        flight->SetEasing(3);
        KeyFrame* arrival = KeyScript::Set(KeyScript::Set(KeyScript::Frame(1, kEventArrived), PARAM_X, 0), PARAM_Y, 0);
        mFlightKeys[i] = flight;
        mArrivalKeys[i] = arrival;
        KeyScript::Add(fly, {flight, arrival}, -1);
        KeyFrame* hover = KeyScript::Mod(KeyScript::Frame(9999), PARAM_FRAME, 0, MOD_COUNT_UP, 60, 2, 0);
        KeyScript::Add(fly, {hover}, 0);
        fly->Activate(fly, false);
        SendFly(this, i, false);
        // The flies come in one after another.
        fly->mSequences[0]->SetStartDelay(true, 390 + 19 * i);
    }
}

void Intro::BuildBubbles()
{
    mFlare = MakePart(mMonkey, Picture("images/flare"), 0, 0, 1);
    mFlare->SetParam(PARAM_SCALE_X, 0);
    mFlare->SetParam(PARAM_SCALE_Y, 0);
    mFlare->SetParam(PARAM_ALPHA, 0);
    mFlare->SetAdditive();
    mFlare->SetEventTarget(this);
    KeyFrame* glow = KeyScript::Frame(30);
    glow->SetEasing(1);
    KeyScript::Lerp(KeyScript::Lerp(KeyScript::Lerp(glow, PARAM_ALPHA, 0.1f), PARAM_SCALE_X, 0), PARAM_SCALE_Y, 0.8f);
    KeyFrame* burst = KeyScript::Frame(18, kEventFlash);
    KeyScript::Lerp(KeyScript::Lerp(KeyScript::Lerp(burst, PARAM_ALPHA, 1), PARAM_SCALE_X, 2.3f), PARAM_SCALE_Y, 2.3f);
    KeyFrame* fade = KeyScript::Frame(1);
    KeyScript::Set(KeyScript::Set(KeyScript::Set(fade, PARAM_ALPHA, 0.1f), PARAM_SCALE_X, 0), PARAM_SCALE_Y, 0.6f);
    for (KeyFrame* kf : {glow, burst, fade})
        kf->SetAdditive();
    KeyScript::Add(mFlare, {glow, burst, fade}, -1);

    ObjBase** bubbles[2] = {&mTalk1, &mTalk2};
    const char* names[2] = {"images/intro/talk_01", "images/intro/talk_02"};
    const float spots[2][2] = {{-10, 310}, {332, -400}};
    for (int i = 0; i < 2; ++i)
    {
        ObjBase* bubble = MakePart(this, Picture(names[i]), spots[i][0], spots[i][1], 50);
        bubble->SetParam(PARAM_SCALE_X, 0);
        bubble->SetParam(PARAM_SCALE_Y, 0);
        bubble->SetParam(PARAM_ALPHA, 0);
        AddBubbleSequence(bubble);
        *bubbles[i] = bubble;
    }
    // The second bubble answers the first; the hold comes back with every play.
    mTalk2->mSequences[0]->SetStartDelay(false, 100);
}

void Intro::SendFly(Intro* intro, int index, bool withSound)
{
    ObjBase* fly = intro->mFlies[index];
    float x = fly->mParams[PARAM_X], y = fly->mParams[PARAM_Y];
    float toX, toY, speed;
    switch (fly->mUserValue1)
    {
    case FLY_WANDERING:
        toX = Random(1321) - 660;
        toY = Random(502) - 500;
        speed = 9;
        if (withSound)
        {
            int pick = Random(13);
            if (pick == 0)
                Sound(kSoundBuzz);
            else if (pick == 2)
                Sound(kSoundWhirr);
        }
        break;
    case FLY_CALLED:
        if (index < kIntroBunches)
        {
            toX = intro->mBunches[index]->mScreenX;
            toY = intro->mBunches[index]->mScreenY;
            fly->mUserValue1 = FLY_TO_PREY;
            speed = 16;
        }
        else if (index == kWheelFly)
        {
            toX = intro->mWheel->mScreenX + Random(169) - 84;
            toY = intro->mWheel->mScreenY + Random(91) - 74;
            fly->mUserValue1 = FLY_TO_PREY;
            speed = 4;
        }
        else
        {
            toX = intro->mCart->mScreenX + Random(185) - 100;
            toY = intro->mCart->mScreenY + Random(111) - 94;
            fly->mUserValue1 = FLY_TO_CART;
            speed = 14;
        }
        break;
    case FLY_TO_PREY:
        if (index < kIntroBunches)
        {
            ++intro->mCarried;
            if (intro->mCarried % 2 == 0)
                Sound(kSoundSnatch);
            ObjBase* bunch = intro->mBunches[index];
            bunch->SetParent(fly, nullptr);
            bunch->SetParam(PARAM_X, 0);
            bunch->SetParam(PARAM_Y, 32);
            bunch->SetParam(PARAM_DEPTH, index / 1000.0f - 1);
            bool left = Random(2) == 0;
            toX = left ? Random(201) - 1200 : Random(201) + 1000;
            toY = Random(1201) - 1200;
            speed = 16;
        }
        else
        {
            Sound(kSoundSnatch);
            intro->mWheel->SetParent(fly, nullptr);
            intro->mWheel->SetParam(PARAM_X, 0);
            intro->mWheel->SetParam(PARAM_Y, 32);
            intro->mWheel->SetParam(PARAM_DEPTH, 1);
            toX = -700;
            toY = -700;
            speed = 9;
        }
        fly->mUserValue1 = FLY_OFF;
        if (intro->mCarried > kIntroBunches - 1)
        {
            ObjBase* monkey = intro->mMonkey;
            monkey->SetParam(PARAM_FRAME, 0);
            monkey->PlaySequence(intro->mLookUpSequence);
            intro->mCarried = 0;
            intro->mCart->PlaySequence(intro->mCartTiltSequence);
            // The monkey stays upright while the cart tips.
            ToRoot(monkey);
        }
        break;
    default:
        return;
    }
    float length = Distance(x, y, toX, toY) / speed;
    if (fly->mUserValue2 == 0)
        length += Random(26);
    KeyFrame* flight = intro->mFlightKeys[index];
    KeyFrame* arrival = intro->mArrivalKeys[index];
    flight->SetLength((int)length);
    flight->mValues[PARAM_X] = x;
    flight->mValues[PARAM_Y] = y;
    arrival->mValues[PARAM_X] = toX;
    arrival->mValues[PARAM_Y] = toY;
    fly->SetParam(PARAM_SCALE_X, toX > x ? 1 : -1);
    fly->SetParam(PARAM_X, 0);
    fly->SetParam(PARAM_Y, 0);
    fly->PlaySequence(0);
    fly->Update();
}

void Intro::FlyArrived(ObjBase* fly)
{
    switch (fly->mUserValue1)
    {
    case FLY_WANDERING:
    case FLY_CALLED:
    case FLY_TO_PREY:
        SendFly(this, fly->mObjectId, true);
        break;
    case FLY_TO_CART:
    {
        float x = fly->mScreenX - mCart->mScreenX, y = fly->mScreenY - mCart->mScreenY;
        fly->SetParent(mCart, nullptr);
        fly->SetParam(PARAM_X, x);
        fly->SetParam(PARAM_Y, y);
        fly->PlaySequence(1);
        fly->Update();
        break;
    }
    default:
        break;
    }
}

void Intro::OnSequenceEvent(ObjBase* source)
{
    if (source == nullptr || source->mCurrentKeyFrame == nullptr)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case kEventTilted:
    {
        float x = mCart->mParams[PARAM_X], y = mCart->mParams[PARAM_Y];
        mCartLeaveFrom->mValues[PARAM_X] = x;
        mCartLeaveFrom->mValues[PARAM_Y] = y;
        mCartLeaveTo->mValues[PARAM_X] = x - 1100;
        mCartLeaveTo->mValues[PARAM_Y] = y - 300;
        mCart->SetParam(PARAM_X, 0);
        mCart->SetParam(PARAM_Y, 0);
        mCart->PlaySequence(mCartLeaveSequence);
        mCart->Update();
        break;
    }
    case kEventArrived:
        FlyArrived(source);
        break;
    case kEventLookedUp:
        mMonkey->SetParam(PARAM_FRAME, 0);
        mMonkey->PlaySequence(mTurnSequence);
        Sound(kSoundHuh);
        break;
    case kEventTurned:
        mMonkey->SetParam(PARAM_FRAME, 0);
        mMonkey->PlaySequence(mDespairSequence);
        mTalk1->PlaySequence(0);
        mTalk1->Activate(mTalk1, false);
        Sound(kSoundSigh);
        break;
    case kEventDespaired:
        mMonkey->SetParam(PARAM_FRAME, 0);
        mMonkey->PlaySequence(mIdolSequence);
        mTalk2->PlaySequence(0);
        mTalk2->Activate(mTalk2, false);
        Sound(kSoundPlead);
        gIntroDone = true;
        break;
    case kEventIdol:
        mFlare->PlaySequence(0);
        mFlare->Activate(mFlare, false);
        Sound(kSoundFlash);
        break;
    case kEventFlash:
        mMonkey->SetHidden(true);
        HoldPointer(false);
        break;
    default:
        break;
    }
}

bool Intro::Update()
{
    if (!ObjBase::Update())
        return false;
    if (mCalled < kIntroBunches)
    {
        if (--mCallCountdown < 1)
        {
            mFlies[mCalled]->mUserValue1 = FLY_CALLED;
            ++mCalled;
            mCallCountdown = Random(4) + 1;
        }
        // The wheel's fly and the cart's guards set out with the last bunches,
        // called again on every frame of that stretch.
        if (mCalled == 13)
            for (int i = kWheelFly; i < kIntroFlies; ++i)
                mFlies[i]->mUserValue1 = FLY_CALLED;
    }
    if (mSkipGuard > 0)
    {
        gMouseButtonDown = false;
        --mSkipGuard;
    }
    else if (gMouseButtonDown)
    {
        mFlare->PlaySequence(0);
        mFlare->Activate(mFlare, false);
        HoldPointer(false);
        Finish(this);
    }
    return true;
}

void Intro::Finish(Intro* intro)
{
    if (intro == nullptr || gIntroFinished)
        return;
    gIntroFinished = true;
    intro->Deactivate(intro);
    for (ObjBase** part : {&intro->mMonkey, &intro->mWheel})
    {
        (*part)->SetParent(nullptr, nullptr);
        (*part)->DeleteLater();
        *part = nullptr;
    }
    intro->mFlare = nullptr; // goes with the monkey
    gIntroDone = true;
    if (gGameApp != nullptr && gGameApp->mMusicInterface != nullptr)
        gGameApp->PlayMusic(gCurrentPlayer != nullptr ? gCurrentPlayer->mSection % 4 : 0);
    intro->DeleteLater();
}
