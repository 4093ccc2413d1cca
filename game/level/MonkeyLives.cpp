#include "game/level/MonkeyLives.h"

#include <cstring>

#include "game/level/KeyScript.h"
#include "game/level/Pea.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"

namespace
{
const float kPi = 3.1415927f;
Anim* gLivesStrips[5] = {};

int Random(int modulo)
{
    return (int)(GameRandom() % (uint32_t)modulo);
}

int IdleLoop(ObjBase* obj, Anim* strip, int length, float step, float frames)
{
    KeyFrame* kf = KeyScript::Strip(KeyScript::Frame(length, 1), strip);
    KeyScript::Mod(kf, PARAM_FRAME, 0, MOD_COUNT_UP, step, frames, 0);
    return KeyScript::Add(obj, {kf}, 0);
}
}

void MonkeyLives::LoadStrips()
{
    const char* names[5] = {"images/monkey_lives1", "images/monkey_lives2", "images/monkey_lives3",
                            "images/monkey_lives4", "images/monkey_lives5"};
    const int frames[5] = {28, 35, 50, 75, 36};
    for (int i = 0; i < 5; ++i)
        gLivesStrips[i] = LoadAnim(names[i], 2, false, 96, 96, frames[i], false);
}

MonkeyLives::MonkeyLives()
{
    std::strncpy(mName, "MonkeyLives", sizeof(mName) - 1);
    LoadStrips();
    SetParam(PARAM_DEPTH, 5);
    SetParam(PARAM_SCALE_X, 1);
    SetParam(PARAM_SCALE_Y, 1);
    for (int p = PARAM_RED; p <= PARAM_ALPHA; ++p)
        SetParam(p, 1);
    IdleLoop(this, gLivesStrips[0], 145, 20, 28);
    IdleLoop(this, gLivesStrips[1], 175, 20, 35);
    IdleLoop(this, gLivesStrips[2], 250, 20, 50);
    {
        KeyFrame* a = KeyScript::Strip(KeyScript::Lerp(KeyScript::Frame(100), PARAM_FRAME, 0), gLivesStrips[3]);
        KeyFrame* b = KeyScript::Lerp(KeyScript::Frame(196, 2), PARAM_FRAME, 25);
        KeyFrame* c = KeyScript::Lerp(KeyScript::Frame(0, 3), PARAM_FRAME, 74);
        KeyScript::Add(this, {a, b, c}, -1);
    }
    {
        KeyFrame* a = KeyScript::Strip(KeyScript::Lerp(KeyScript::Frame(144), PARAM_FRAME, 0), gLivesStrips[4]);
        KeyFrame* b = KeyScript::Lerp(KeyScript::Frame(1, 1), PARAM_FRAME, 35);
        KeyScript::Add(this, {a, b}, -1);
    }

    mFlash = new ObjBase();
    mFlash->SetParent(this, nullptr);
    mFlash->mStrip = gParticleStrip;
    mFlash->SetParam(PARAM_FRAME, 2);
    mFlash->SetParam(PARAM_X, -28);
    mFlash->SetParam(PARAM_Y, -28);
    mFlash->SetParam(PARAM_DEPTH, 5);
    mFlash->SetParam(PARAM_SCALE_X, 0);
    mFlash->SetParam(PARAM_SCALE_Y, 0);
    mFlash->SetParam(PARAM_ALPHA, 0);
    {
        KeyFrame* a = KeyScript::Frame(8);
        KeyFrame* b = KeyScript::Frame(8);
        KeyFrame* c = KeyScript::Frame(1);
        for (KeyFrame* kf : {a, b, c})
            kf->SetAdditive();
        for (int p : {PARAM_ALPHA, PARAM_SCALE_X, PARAM_SCALE_Y, PARAM_ROTATION})
            KeyScript::Lerp(a, p, 0);
        KeyScript::Lerp(b, PARAM_ALPHA, 1);
        KeyScript::Lerp(b, PARAM_SCALE_X, 0.8f);
        KeyScript::Lerp(b, PARAM_SCALE_Y, 0.8f);
        KeyScript::Lerp(b, PARAM_ROTATION, kPi / 4);
        KeyScript::Set(c, PARAM_ALPHA, 0);
        KeyScript::Set(c, PARAM_SCALE_X, 0.1f);
        KeyScript::Set(c, PARAM_SCALE_Y, 0);
        KeyScript::Set(c, PARAM_ROTATION, kPi / 2);
        KeyScript::Add(mFlash, {a, b, c}, -1);
    }
    mFlash->Deactivate(mFlash);

    mPea = new Pea();
    mPea->SetParam(PARAM_DEPTH, 300);
    mMode = 0;
    PlaySequence(Random(3));
}

MonkeyLives::~MonkeyLives()
{
    if (mPea != nullptr)
        mPea->DeleteLater();
}

bool MonkeyLives::RequestShot(MonkeyLives* monkey)
{
    if (monkey == nullptr)
        return true;
    if (monkey->mPea->IsActive())
        return true;
    if (monkey->mMode == 0)
        monkey->mMode = 1;
    return false;
}

void MonkeyLives::Alert(MonkeyLives* monkey)
{
    if (monkey != nullptr)
        monkey->mMode = 2;
}

void MonkeyLives::OnSequenceEvent(ObjBase* source)
{
    if (source != this || mCurrentKeyFrame == nullptr)
        return;
    switch (mCurrentKeyFrame->mEventId)
    {
    case 1:
        SetParam(PARAM_FRAME, 0);
        if (mMode == 1)
        {
            PlaySequence(3);
        }
        else if (mMode == 2)
        {
            PlaySequence(4);
            mMode = 0;
        }
        else
        {
            PlaySequence(Random(3));
        }
        break;
    case 2:
        Pea::Launch(mPea, mScreenX, mScreenY);
        mFlash->Activate(mFlash, false);
        mFlash->PlaySequence(0);
        break;
    case 3:
        SetParam(PARAM_FRAME, 0);
        PlaySequence(Random(3));
        if (mMode != 2)
            mMode = 0;
        break;
    default:
        break;
    }
}

bool MonkeyLives::Update()
{
    bool alive = ObjBase::Update();
    if (alive && Player::IsNear(this, 124))
        mMode = 2;
    return alive;
}
