#include "game/level/KeyScript.h"

#include <cstddef>
#include <vector>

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

int KeyScript::Add(ObjBase* obj, std::initializer_list<KeyFrame*> frames, int loopTo)
{
    std::vector<KeyFrame*> list(frames);
    KeySequence* seq = new KeySequence();
    KeyFrame* loop = loopTo >= 0 && loopTo < (int)list.size() ? list[loopTo] : nullptr;
    for (size_t i = 0; i < list.size(); ++i)
        seq->AddFrame(list[i], i + 1 < list.size() ? list[i + 1] : loop);
    return obj->AddSequence(seq, nullptr);
}
