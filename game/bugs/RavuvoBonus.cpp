#include "game/bugs/RavuvoBonus.h"

#include <cmath>

#include "game/bugs/BugKeys.h"
#include "game/level/LevelObj.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"

namespace
{
Anim* gBananaStrip = nullptr;
Anim* gCoronaStrip = nullptr;
const float kPi = 3.14159265f;
const float kCounterY = -560;

void ZeroLook(ObjBase* obj)
{
    obj->SetParam(PARAM_ALPHA, 0);
    obj->SetParam(PARAM_SCALE_X, 0);
    obj->SetParam(PARAM_SCALE_Y, 0);
}
} // namespace

void RavuvoBonus::LoadImages()
{
    gBananaStrip = LoadAnim("images/bananabunch01", 2, false, 0, 0, 1, false);
    gCoronaStrip = LoadAnim("images/corona1", 2, false, 0, 0, 1, false);
}

RavuvoBonus::RavuvoBonus()
{
    for (int i = 0; i < kBananas; ++i)
    {
        ObjBase* banana = new ObjBase();
        banana->SetParent(this, nullptr);
        banana->mStrip = gBananaStrip;
        banana->SetEventTarget(this);
        banana->SetParam(PARAM_DEPTH, 300);
        ZeroLook(banana);
        banana->CreateEffectSet();
        banana->mEffectSet->CreatePreset1(0, 128);
        auto key = [](int length, int event, float x, float y, float alpha, float scale, float rotation) {
            return MakeKey(length, event,
                           {{PARAM_X, x, kToNext},
                            {PARAM_Y, y, kToNext},
                            {PARAM_ALPHA, alpha, kToNext},
                            {PARAM_SCALE_X, scale, kToNext},
                            {PARAM_SCALE_Y, scale, kToNext},
                            {PARAM_ROTATION, rotation, kToNext}});
        };
        mStartKeys[i] = key(15, 0, 0, 0, 0.5f, 0, 0);
        mDriftKeys[i] = key(70, 1, 0, 0, 1, 1, kPi);
        mRiseKeys[i] = key(65, 0, 0, 0, 1, 1, 6.3704524f);
        AddKeySequence(banana, {mStartKeys[i], mDriftKeys[i], mRiseKeys[i],
                                key(50, 2, 0, 0, 1, 1, 12.566371f),
                                key(1, 0, 0, 0, 0, 0, -6.2831855f)});
        banana->Deactivate(banana);
        mBananas[i] = banana;

        ObjBase* glow = new ObjBase();
        glow->SetParent(banana, nullptr);
        glow->mStrip = gCoronaStrip;
        glow->SetParam(PARAM_DEPTH, -1);
        glow->SetParam(PARAM_RED, 1);
        glow->SetParam(PARAM_GREEN, 1);
        glow->SetParam(PARAM_BLUE, 0.8f);
        ZeroLook(glow);
        auto glowKey = [](int length, float alpha, float scale, float rotation) {
            KeyFrame* k = MakeKey(length, 0,
                                  {{PARAM_ALPHA, alpha, kToNext},
                                   {PARAM_SCALE_X, scale, kToNext},
                                   {PARAM_SCALE_Y, scale, kToNext},
                                   {PARAM_ROTATION, rotation, kToNext}},
                                  gCoronaStrip);
            SetKeyAdditive(k);
            return k;
        };
        AddKeySequence(glow, {glowKey(15, 0, 0.5f, 0), glowKey(80, 0.6f, 1.7f, kPi / 2),
                              glowKey(10, 0.6f, 1.2f, 16.755161f), glowKey(1, 0.1f, 0, 0)});
        glow->Deactivate(glow);
        mGlows[i] = glow;
    }
    Activate(this, false);
}

void RavuvoBonus::Burst(float x, float y)
{
    int n = mNextBanana;
    // The points are screen positions; the bananas live under this object.
    UpdateWorld();
    x -= mScreenX;
    y -= mScreenY;
    float counterX = gGameApp != nullptr && gGameApp->mWidescreen ? 664 : 710;
    for (KeyFrame* k = mRiseKeys[n]->mNext; k != nullptr && k != mStartKeys[n]; k = k->mNext)
    {
        k->mValues[PARAM_X] = counterX - mScreenX;
        k->mValues[PARAM_Y] = kCounterY - mScreenY;
    }
    mStartKeys[n]->mValues[PARAM_X] = x;
    mStartKeys[n]->mValues[PARAM_Y] = y;
    float angle = (GameRandom() % 360u) * kPi / 180;
    float dx = 48 * std::cos(angle), dy = 48 * std::sin(angle);
    mDriftKeys[n]->mValues[PARAM_X] = x + dx;
    mDriftKeys[n]->mValues[PARAM_Y] = y + dy;
    mRiseKeys[n]->mValues[PARAM_X] = x + dx;
    mRiseKeys[n]->mValues[PARAM_Y] = y + dy - 8;
    mBananas[n]->PlaySequence(0);
    mBananas[n]->Activate(mBananas[n], false);
    mGlows[n]->PlaySequence(0);
    mGlows[n]->Activate(mGlows[n], false);
    mNextBanana = (n + 1) % kBananas;
}

void RavuvoBonus::OnSequenceEvent(ObjBase* source)
{
    if (source == nullptr || source == this || source->mCurrentKeyFrame == nullptr ||
        source->mCurrentKeyFrame->mEventId != 2)
        return;
    if (source->mEffectSet != nullptr)
        source->mEffectSet->FirePreset1(0, 0);
    Player::AddRavuvos(Player::RavuvosPerBunch());
    LevelObj::ShowRavuvoCount(gCurrentLevel, true);
}
