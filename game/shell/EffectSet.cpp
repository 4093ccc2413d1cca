#include "game/shell/EffectSet.h"

#include "game/shell/Anim.h"
#include "game/shell/Emitter.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"

Anim* gParticleStrip = nullptr;

namespace
{
const float kHalfPi = 1.570796f;
const int TO = MOD_INTERPOLATE; // towards the next key frame's value
const int AT = MOD_SET;         // held at the value

// What a key sets besides a single parameter: the particle's advance along
// its heading, both scales, one grey for red, green and blue, or three.
enum KeyWhat
{
    NO_KEY = -1,
    MOVE = -2,
    SCALE = -3,
    GREY = -4,
    COLOUR = -5
};

struct KeySpec
{
    int mWhat = NO_KEY;
    int mKind = AT;
    float mValue[3] = {0, 0, 0};
};

struct FrameSpec
{
    int mLength = -1; // -1: no such key frame
    KeySpec mKeys[8];
};

const int kGivenCount = -1;

struct PresetSettings
{
    int mFrame;
    bool mAdditive;
    bool mFramesAdditive; // each key frame switches its object to additive drawing
    int mCount;
    int mInterval;
    int mPerBatch;
    int mJitterX, mJitterY;
    int mSpread;
    bool mRandomAngle;
    FrameSpec mFrames[4];
};

const KeySpec kMove = {MOVE};
// Short names for the table.
const int PX = PARAM_X, PY = PARAM_Y, SCALE_X = PARAM_SCALE_X, SCALE_Y = PARAM_SCALE_Y, ALPHA = PARAM_ALPHA,
          ROT = PARAM_ROTATION, HEAD = PARAM_HEADING, SPEED = PARAM_SPEED;

// clang-format off
const PresetSettings kPresets[kPresetCount] = {
    // frame, additive, key frames additive, count, interval, per batch, jitter x, y, spread, random angle
    // 1 radial burst
    {2, true, true, kGivenCount, 1, 10, 0, 0, 180, false,
     {{28, {kMove, {SCALE, TO, {0.1f}}, {COLOUR, AT, {0.5f, 0.5f, 0.6f}}, {ALPHA, TO, {0.3f}},
            {SPEED, TO, {4}}}},
      {60, {kMove, {SCALE, TO, {0.5f}}, {GREY, TO, {1}}, {ALPHA, TO, {1}}, {SPEED, TO, {0}},
            {ROT, TO, {0}}}},
      {1, {kMove, {SCALE, TO, {0.3f}}, {COLOUR, AT, {0.4f, 0.4f, 0.5f}}, {ALPHA, TO, {0}},
           {SPEED, TO, {0}}, {ROT, AT, {kHalfPi}}}}}},
    // 2 rising glow (automatic)
    {0, true, true, 64, 1, 1, 4, 4, 0, false,
     {{10, {{PX, TO, {0}}, {PY, TO, {0}}, {SCALE, TO, {0.5f}}, {GREY, TO, {0.1f}},
            {ALPHA, TO, {0}}}},
      {30, {{PX, TO, {0}}, {PY, TO, {0}}, {SCALE_X, TO, {1}}, {SCALE_Y, TO, {1.3f}},
            {COLOUR, TO, {0.3f, 0.2f, 0.2f}}, {ALPHA, TO, {1}}}},
      {10, {{PX, TO, {0}}, {PY, TO, {-96}}, {SCALE, TO, {0.5f}}, {COLOUR, TO, {1, 0.5f, 0.1f}},
            {ALPHA, TO, {0}}}}}},
    // 3 large flash
    {5, true, false, 200, 1, 1, 0, 0, 180, true,
     {{4, {{SCALE, TO, {0}}, {GREY, AT, {1}}, {ALPHA, TO, {0}}}},
      {65, {{SCALE, TO, {1.9f}}, {GREY, AT, {1}}, {ALPHA, TO, {0.6f}}}},
      {1, {{SCALE, TO, {2.1f}}, {GREY, AT, {1}}, {ALPHA, TO, {0}}}}}},
    // 4 sparkle pairs
    {2, true, true, kGivenCount, 2, 2, 20, 16, 180, false,
     {{25, {{SCALE, TO, {0.1f}}, {COLOUR, AT, {0.3f, 0.3f, 0.4f}}, {ALPHA, TO, {0.1f}},
            {ROT, TO, {0}}}},
      {70, {{SCALE, TO, {0.32f}}, {COLOUR, AT, {0.8f, 0.8f, 0.7f}}, {ALPHA, TO, {0.6f}},
            {ROT, TO, {kHalfPi}}}},
      {0, {{SCALE, TO, {0.02f}}, {COLOUR, AT, {0.3f, 0.3f, 0.4f}}, {ALPHA, TO, {0}},
           {ROT, TO, {0}}}}}},
    // 5 soft flash
    {5, true, false, 200, 1, 1, 0, 0, 180, true,
     {{5, {{SCALE, TO, {0}}, {GREY, AT, {1}}, {ALPHA, TO, {0}}}},
      {100, {{SCALE, TO, {1.8f}}, {GREY, AT, {1}}, {ALPHA, TO, {0.5f}}}},
      {1, {{SCALE, TO, {2.5f}}, {GREY, AT, {1}}, {ALPHA, TO, {0}}}}}},
    // 6 puff
    {5, false, false, kGivenCount, 1, 1, 0, 0, 180, true,
     {{4, {{SCALE, TO, {0}}, {GREY, AT, {1}}, {ALPHA, TO, {0}}}},
      {100, {{PY, TO, {0}}, {SCALE, TO, {1.3f}}, {GREY, AT, {1}}, {ALPHA, TO, {0.45f}}}},
      {1, {{PY, TO, {-16}}, {SCALE, TO, {1.7f}}, {GREY, AT, {1}}, {ALPHA, TO, {0}}}}}},
    // 7 trail smoke
    {5, false, false, kGivenCount, 1, 1, 0, 0, 180, true,
     {{60, {{SCALE, TO, {1}}, {GREY, AT, {1}}, {ALPHA, TO, {0.45f}}}},
      {1, {{SCALE, TO, {1.4f}}, {GREY, AT, {1}}, {ALPHA, TO, {0}}}}}},
    // 8 blue sparks
    {2, true, true, 96, 1, 2, 2, 2, 180, true,
     {{1, {kMove, {SCALE, TO, {0}}, {SPEED, AT, {0}}, {GREY, TO, {1}}, {ALPHA, TO, {0}}}},
      {65, {kMove, {SCALE, TO, {0.2f}}, {SPEED, TO, {0.9f}}, {COLOUR, TO, {0.6f, 0.7f, 1}},
            {ALPHA, TO, {0.45f}}}},
      {5, {kMove, {SCALE, TO, {0.15f}}, {SPEED, AT, {0}}, {COLOUR, TO, {0.3f, 0.4f, 1}},
           {ALPHA, TO, {0.35f}}}},
      {1, {kMove, {SCALE, TO, {0}}, {SPEED, AT, {0}}, {GREY, AT, {1}}, {ALPHA, TO, {0}}}}}},
    // 9 red sparks: preset 8 with a red glow and fade
    {2, true, true, 96, 1, 2, 2, 2, 180, true,
     {{1, {kMove, {SCALE, TO, {0}}, {SPEED, AT, {0}}, {GREY, TO, {1}}, {ALPHA, TO, {0}}}},
      {65, {kMove, {SCALE, TO, {0.2f}}, {SPEED, TO, {0.9f}}, {COLOUR, TO, {1, 0.7f, 0.5f}},
            {ALPHA, TO, {0.6f}}}},
      {5, {kMove, {SCALE, TO, {0.14f}}, {SPEED, AT, {0}}, {COLOUR, TO, {1, 0.1f, 0.1f}},
           {ALPHA, TO, {0.35f}}}},
      {1, {kMove, {SCALE, TO, {0}}, {SPEED, AT, {0}}, {GREY, AT, {1}}, {ALPHA, TO, {0}}}}}},
    // 10 rising motes
    {2, true, true, 64, 5, 1, 32, 32, 0, true,
     {{5, {{PX, TO, {0}}, {PY, TO, {0}}, {SCALE, TO, {0.1f}}, {GREY, TO, {0.3f}},
           {ALPHA, TO, {0}}}},
      {50, {{PX, TO, {0}}, {PY, TO, {0}}, {SCALE, TO, {0.3f}}, {COLOUR, TO, {0.3f, 0.4f, 0.5f}},
            {ALPHA, TO, {1}}}},
      {1, {{PX, TO, {0}}, {PY, TO, {-96}}, {SCALE, TO, {0.2f}}, {COLOUR, TO, {0.1f, 0.1f, 0.2f}},
           {ALPHA, TO, {0}}}}}},
    // 11 ring that turns
    {2, true, true, 10, 1, 10, 0, 0, 180, false,
     {{23, {kMove, {SCALE, TO, {0.1f}}, {COLOUR, TO, {0.1f, 0.1f, 0.6f}}, {ALPHA, TO, {0.2f}},
            {SPEED, TO, {3.7f}}}},
      {80, {kMove, {SCALE, TO, {0.35f}}, {GREY, TO, {0.6f}}, {ALPHA, TO, {0.5f}},
            {SPEED, TO, {0}}, {ROT, TO, {0}}}},
      {18, {kMove, {SCALE, TO, {0.3f}}, {GREY, AT, {0.6f}}, {ALPHA, AT, {0.3f}},
            {SPEED, AT, {0}}, {ROT, AT, {kHalfPi}}, {HEAD, AT, {kHalfPi}}}},
      {1, {kMove, {SCALE, TO, {0}}, {GREY, AT, {0}}, {ALPHA, AT, {0}}, {SPEED, AT, {0}},
           {ROT, AT, {kHalfPi}}, {HEAD, AT, {kHalfPi}}}}}},
    // 12 white ring burst
    {0, true, true, 24, 1, 24, 0, 0, 180, false,
     {{1, {kMove, {SCALE, TO, {0.2f}}, {GREY, AT, {0.5f}}, {ALPHA, TO, {0.1f}},
           {SPEED, TO, {0.1f}}}},
      {50, {kMove, {SCALE, TO, {1}}, {GREY, AT, {0.7f}}, {ALPHA, TO, {1}}, {SPEED, TO, {2.6f}}}},
      {10, {kMove, {SCALE, TO, {0.3f}}, {COLOUR, AT, {0.3f, 0.1f, 0.1f}}, {ALPHA, TO, {0}},
            {SPEED, TO, {0}}}}}},
    // 13 golden ring burst
    {0, true, true, 32, 1, 32, 0, 0, 180, false,
     {{1, {kMove, {SCALE, TO, {0.2f}}, {GREY, AT, {0.5f}}, {ALPHA, TO, {0.1f}},
           {SPEED, TO, {0.1f}}}},
      {60, {kMove, {SCALE, TO, {1}}, {COLOUR, AT, {0.9f, 0.7f, 0.3f}}, {ALPHA, TO, {1}},
            {SPEED, TO, {2.6f}}}},
      {10, {kMove, {SCALE, TO, {0.3f}}, {COLOUR, AT, {0.3f, 0.1f, 0}}, {ALPHA, TO, {0}},
            {SPEED, TO, {0}}}}}},
};
// clang-format on

void AddKey(KeyFrame* k, int param, float value, int kind)
{
    k->AddParamKey(false, param, value, kind, 0, 0, 0, nullptr);
}

void AddKey(KeyFrame* k, const KeySpec& key)
{
    const float* v = key.mValue;
    switch (key.mWhat)
    {
    case MOVE: // x and y advance along the heading at the speed
        AddKey(k, PARAM_X, 0, MOD_MOVE_X);
        AddKey(k, PARAM_Y, 0, MOD_MOVE_Y);
        break;
    case SCALE:
        AddKey(k, PARAM_SCALE_X, v[0], key.mKind);
        AddKey(k, PARAM_SCALE_Y, v[0], key.mKind);
        break;
    case GREY:
    case COLOUR:
        for (int c = 0; c < 3; ++c)
            AddKey(k, PARAM_RED + c, key.mWhat == GREY ? v[0] : v[c], key.mKind);
        break;
    default:
        AddKey(k, key.mWhat, v[0], key.mKind);
        break;
    }
}

// One sequence of the preset's key frames; the last has no successor, so a
// particle returns to its emitter after it.
KeySequence* BuildSequence(const PresetSettings& thePreset)
{
    KeySequence* seq = new KeySequence();
    for (const FrameSpec& f : thePreset.mFrames)
    {
        if (f.mLength < 0)
            break;
        KeyFrame* k = new KeyFrame();
        k->SetLength(f.mLength);
        if (thePreset.mFramesAdditive)
            k->SetAdditive();
        for (const KeySpec& key : f.mKeys)
            if (key.mWhat != NO_KEY)
                AddKey(k, key);
        seq->AddFrame(k, nullptr);
    }
    return seq;
}

const int kAutomaticPreset = 2;
const int kDormantPreset = 10;
const int kParentedPreset = 8;
} // namespace

EffectSet::EffectSet(ObjBase* owner) : mPreset2(nullptr), mOwner(owner)
{
    for (Emitter*& e : mOtherPresets)
        e = nullptr;
}

EffectSet::~EffectSet()
{
    delete mPreset2;
    for (Emitter* e : mOtherPresets)
        delete e;
}

Emitter*& EffectSet::Slot(int preset)
{
    return preset == 2 ? mPreset2 : mOtherPresets[preset == 1 ? 0 : preset - 2];
}

Emitter* EffectSet::GetPreset(int preset) const
{
    if (preset < 1 || preset > kPresetCount)
        return nullptr;
    return const_cast<EffectSet*>(this)->Slot(preset);
}

Emitter* EffectSet::CreatePreset(int preset, float depthOffset, int count)
{
    if (preset < 1 || preset > kPresetCount)
        return nullptr;
    const PresetSettings& s = kPresets[preset - 1];
    Emitter* e = new Emitter(mOwner);
    e->mStrip = gParticleStrip ? gParticleStrip->AddRef() : nullptr;
    e->SetParam(PARAM_FRAME, (float)s.mFrame);
    if (s.mAdditive)
        e->SetAdditive();
    e->AddSequence(BuildSequence(s), nullptr);
    e->Setup(s.mCount == kGivenCount ? count : s.mCount, s.mInterval, s.mPerBatch, 0, 0, s.mJitterX,
             s.mJitterY, s.mSpread);
    if (preset != kAutomaticPreset)
        e->SetManual();
    if (preset == kAutomaticPreset || preset == kDormantPreset)
        e->Deactivate(e);
    e->SetDepthOffset(depthOffset);
    Emitter*& slot = Slot(preset);
    delete slot;
    slot = e;
    return e;
}

void EffectSet::FirePreset(int preset, float x, float y, ObjBase* parent)
{
    Emitter* e = GetPreset(preset);
    if (!e)
        return;
    float angle = kPresets[preset - 1].mRandomAngle ? (float)(GameRandom() % 360) : 0;
    if (preset == kAutomaticPreset)
        e->Activate(e, true);
    if (preset == kParentedPreset && parent)
        e->SetParent(parent, nullptr);
    e->Emit(x, y, angle);
}

void LoadParticleStrip()
{
    gParticleStrip = LoadAnim("images/particles", 1, false, 49, 49, 8, false);
}
