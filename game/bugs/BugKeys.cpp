#include "game/bugs/BugKeys.h"

#include <cstring>

#include "game/shell/Anim.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjBase.h"

void SetObjectName(ObjBase* obj, const char* name)
{
    std::strncpy(obj->mName, name, sizeof(obj->mName) - 1);
    obj->mName[sizeof(obj->mName) - 1] = 0;
}

KeyFrame* NewKey(int length, int eventId, int easing)
{
    KeyFrame* key = new KeyFrame();
    key->SetLength(length);
    key->mEventId = eventId;
    key->SetEasing(easing);
    return key;
}

KeyFrame* MakeKey(int length, int eventId, std::initializer_list<ParamKey> params, Anim* strip, int easing)
{
    KeyFrame* key = NewKey(length, eventId, easing);
    for (const ParamKey& p : params)
        key->AddParamKey(p.mFromCurrent, p.mParam, p.mValue, p.mKind, p.mA, p.mB, p.mC, nullptr);
    if (strip)
        key->mStrip = strip->AddRef();
    return key;
}

void Keyed(KeyFrame* key, int param, float value, int kind, float a, float b, float c, const float* table,
           bool fromCurrent)
{
    key->AddParamKey(fromCurrent, param, value, kind, a, b, c, table);
}

void VelocityKeyed(KeyFrame* key, int param, float value, float speed, float factor, float accel, float damping)
{
    key->AddVelocityKey(param, value, speed, factor, accel, damping);
}

void SetKeyVelocity(KeyFrame* key, int param, float speed, float factor) { key->SetVelocity(param, speed, factor); }

void SetKeyValue(KeyFrame* key, int param, float value) { key->mValues[param] = value; }

float KeyValue(const KeyFrame* key, int param) { return key->mValues[param]; }

void SetKeyAdditive(KeyFrame* key) { key->SetAdditive(); }

void SetKeyEndWhenAbove(KeyFrame* key, int param, float value) { key->SetAction(KEY_ACTION_PARAM_ABOVE, param, value); }

void SetKeyDeleteAtEnd(KeyFrame* key) { key->SetDeleteAtEnd(); }

void SetKeyEasing(KeyFrame* key, int easing) { key->SetEasing(easing); }

void SetKeyLength(KeyFrame* key, int frames) { key->SetLength(frames); }

int KeyLength(const KeyFrame* key) { return static_cast<int>(key->GetLength()); }

int AddKeySequence(ObjBase* obj, std::initializer_list<KeyFrame*> keys, KeyFrame* loopTo)
{
    KeySequence* sequence = new KeySequence();
    KeyFrame* const* begin = keys.begin();
    for (KeyFrame* const* it = begin; it != keys.end(); ++it)
    {
        KeyFrame* next = (it + 1 != keys.end()) ? *(it + 1) : loopTo;
        sequence->AddFrame(*it, next);
    }
    return obj->AddSequence(sequence, nullptr);
}
