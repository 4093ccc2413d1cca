#include "game/shell/StarStream.h"

#include "game/shell/EffectSet.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"
#include "game/shell/Anim.h"

namespace
{
const float kPi = 3.1415927f;
const int kTrailDepthOffset = 32;
const int kStarFrame = 4;

struct StreamKind
{
    int mTrailPreset; // 0: no trail
    int mTrailCount;  // for the presets that take one
    int mInterval;
    float mStartScale, mStartAlpha, mEndScale, mEndAlpha;
    float mAccelY;
    // Launch speed in tenths and flight length in frames: low + a draw
    // modulo span, or low alone (no draw) when span is 0.
    int mSpeedLow, mSpeedSpan;
    int mLengthLow, mLengthSpan;
};

// clang-format off
const StreamKind kKinds[] = {
    // any other kind: no trail, the key frames of kind 3, the launch of kind 4
    {0, 0,   3, 3,    0.7f, 1,    0,    -0.04f,  21, 0,  150, 0},
    {8, 0,   3, 1.5f, 1,    0.8f, 0.2f, -0.04f,  21, 25, 50,  51}, // 1 blue sparks
    {4, 100, 3, 1.5f, 1,    0.8f, 0.2f, -0.04f,  21, 25, 50,  51}, // 2 sparkle pairs
    {4, 100, 3, 3,    0.7f, 1,    0,    -0.04f,  31, 11, 100, 0},  // 3 big sparkle pairs
    {8, 0,   5, 1.5f, 1,    0.8f, 0.2f, -0.005f, 21, 0,  150, 0},  // 4 a slow, long blue arc
    {9, 0,   4, 1.5f, 1,    0.8f, 0.2f, -0.04f,  21, 25, 50,  51}, // 5 red sparks
};
// clang-format on

int DrawInRange(int low, int span)
{
    return span > 0 ? low + (int)(GameRandom() % (unsigned)span) : low;
}

const StreamKind& KindOf(int kind)
{
    return kKinds[kind >= 1 && kind <= 5 ? kind : 0];
}

float Radians(float degrees)
{
    return degrees * kPi / 180;
}

void ScaleAndAlpha(KeyFrame* k, float scale, float alpha, int kind)
{
    k->AddParamKey(false, PARAM_SCALE_X, scale, kind, 0, 0, 0, nullptr);
    k->AddParamKey(false, PARAM_SCALE_Y, scale, kind, 0, 0, 0, nullptr);
    k->AddParamKey(false, PARAM_ALPHA, alpha, kind, 0, 0, 0, nullptr);
}
} // namespace

StarStream::StarStream(int kind) : mFlightKey(nullptr), mStreamKind(kind), mInterval(3)
{
    const StreamKind& k = KindOf(kind);
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    SetParam(PARAM_ALPHA, 0);
    if (k.mTrailPreset)
    {
        CreateEffectSet();
        mEffectSet->CreatePreset(k.mTrailPreset, kTrailDepthOffset, k.mTrailCount);
    }
    mInterval = k.mInterval;

    mStrip = gParticleStrip ? gParticleStrip->AddRef() : nullptr;
    SetParam(PARAM_FRAME, kStarFrame);
    float c = Radians((float)((GameRandom() % 36 + 1) * 10));
    mFlightKey = new KeyFrame();
    mFlightKey->SetLength(100);
    mFlightKey->AddVelocityKey(PARAM_X, 0, 2.5f, FCos(c), 0, 1);
    mFlightKey->AddVelocityKey(PARAM_Y, 0, 2.5f, FSin(c), k.mAccelY, 1);
    ScaleAndAlpha(mFlightKey, k.mStartScale, k.mStartAlpha, MOD_INTERPOLATE);
    KeyFrame* end = new KeyFrame();
    end->SetLength(1);
    ScaleAndAlpha(end, k.mEndScale, k.mEndAlpha, MOD_SET);
    KeySequence* seq = new KeySequence();
    seq->AddFrame(mFlightKey, nullptr);
    seq->AddFrame(end, nullptr);
    AddSequence(seq, nullptr);
    Deactivate(this);
}

void StarStream::Launch(StarStream* stream, float x, float y, int angle)
{
    const StreamKind& k = KindOf(stream->mStreamKind);
    float speed = DrawInRange(k.mSpeedLow, k.mSpeedSpan) / 10.0f;
    float a = Radians((float)angle);
    stream->SetParam(PARAM_X, x);
    stream->SetParam(PARAM_Y, y);
    stream->SetParam(PARAM_DEPTH, 200);
    stream->SetParam(PARAM_HEADING, a);
    stream->UpdateWorld();
    stream->mFlightKey->SetLength(DrawInRange(k.mLengthLow, k.mLengthSpan));
    // Each frame x and y fall by these; gravity (a negative acceleration)
    // turns the rise into a fall.
    stream->mFlightKey->SetVelocity(PARAM_X, speed, FCos(a));
    stream->mFlightKey->SetVelocity(PARAM_Y, speed, FSin(a));
    stream->Activate(stream, false);
    stream->PlaySequence(0);
}

bool StarStream::Update()
{
    bool result = ObjBase::Update();
    if (result && mEffectSet && gFrameCounter % mInterval == 0)
        mEffectSet->FirePreset(KindOf(mStreamKind).mTrailPreset, 0, 0, nullptr);
    return result;
}
