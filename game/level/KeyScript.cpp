#include "game/level/KeyScript.h"

#include "game/shell/Anim.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjBase.h"

KeyFrame* KeyScript::Frame(int length, int eventId)
{
    KeyFrame* kf = new KeyFrame();
    kf->SetLength(length);
    kf->mEventId = eventId;
    return kf;
}

KeyFrame* KeyScript::Set(KeyFrame* kf, int param, float value)
{
    return Mod(kf, param, value, MOD_SET, 0, 0, 0);
}

KeyFrame* KeyScript::Lerp(KeyFrame* kf, int param, float value)
{
    return Mod(kf, param, value, MOD_INTERPOLATE, 0, 0, 0);
}

KeyFrame* KeyScript::Mod(KeyFrame* kf, int param, float value, int kind, float a, float b, float c)
{
    kf->AddParamKey(false, param, value, kind, a, b, c, nullptr);
    return kf;
}

KeyFrame* KeyScript::Colour(KeyFrame* kf, float red, float green, float blue, int kind)
{
    Mod(kf, PARAM_RED, red, kind);
    Mod(kf, PARAM_GREEN, green, kind);
    return Mod(kf, PARAM_BLUE, blue, kind);
}

KeyFrame* KeyScript::Scale(KeyFrame* kf, float scale, int kind)
{
    Mod(kf, PARAM_SCALE_X, scale, kind);
    return Mod(kf, PARAM_SCALE_Y, scale, kind);
}

void KeyScript::Recolour(KeyFrame* kf, float red, float green, float blue)
{
    kf->mValues[PARAM_RED] = red;
    kf->mValues[PARAM_GREEN] = green;
    kf->mValues[PARAM_BLUE] = blue;
}

void KeyScript::Rescale(KeyFrame* kf, float scale)
{
    kf->mValues[PARAM_SCALE_X] = scale;
    kf->mValues[PARAM_SCALE_Y] = scale;
}

KeyFrame* KeyScript::Strip(KeyFrame* kf, Anim* strip)
{
    if (strip != nullptr)
        kf->mStrip = strip->AddRef();
    return kf;
}

KeyFrame* KeyScript::Sound(KeyFrame* kf, int soundId, int pitchRange)
{
    kf->SetAction(KEY_ACTION_SOUND, soundId, (float)pitchRange);
    return kf;
}

KeySequence* KeyScript::Chain(std::initializer_list<KeyFrame*> frames, KeyFrame* loop)
{
    KeySequence* seq = new KeySequence();
    for (KeyFrame* const* it = frames.begin(); it != frames.end(); ++it)
        seq->AddFrame(*it, it + 1 != frames.end() ? *(it + 1) : loop);
    return seq;
}

int KeyScript::Add(ObjBase* obj, std::initializer_list<KeyFrame*> frames, int loopTo)
{
    KeyFrame* loop = loopTo >= 0 && loopTo < (int)frames.size() ? frames.begin()[loopTo] : nullptr;
    return obj->AddSequence(Chain(frames, loop), nullptr);
}
