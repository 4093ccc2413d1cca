#include "game/frontend/MenuKeys.h"

#include "game/shell/GameApp.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjBase.h"
#include "game/shell/SoundQueue.h"

KeyFrame* MakeKey(int length, int eventId)
{
    KeyFrame* key = new KeyFrame();
    key->SetLength(length);
    key->mEventId = eventId;
    return key;
}

KeyFrame* KeyValue(KeyFrame* key, int param, float value, int kind)
{
    key->AddParamKey(false, param, value, kind, 0, 0, 0, nullptr);
    return key;
}

KeyFrame* KeyScale(KeyFrame* key, float value, int kind)
{
    KeyValue(key, PARAM_SCALE_X, value, kind);
    return KeyValue(key, PARAM_SCALE_Y, value, kind);
}

KeySequence* MakeSequence(std::initializer_list<KeyFrame*> frames, bool holdLast)
{
    KeySequence* sequence = new KeySequence();
    KeyFrame* const* begin = frames.begin();
    for (KeyFrame* const* it = begin; it != frames.end(); ++it)
    {
        bool last = it + 1 == frames.end();
        sequence->AddFrame(*it, last ? (holdLast ? *it : nullptr) : nullptr);
    }
    return sequence;
}

KeySequence* MakeLoop(std::initializer_list<KeyFrame*> frames)
{
    KeySequence* sequence = new KeySequence();
    KeyFrame* first = *frames.begin();
    for (KeyFrame* const* it = frames.begin(); it != frames.end(); ++it)
        sequence->AddFrame(*it, it + 1 == frames.end() ? first : nullptr);
    return sequence;
}

void AddButtonSequences(ObjBase* button, float grow, int restLength)
{
    KeyFrame* rest = KeyScale(MakeKey(restLength), 0, MOD_SET);
    button->AddSequence(MakeSequence({rest}, true), nullptr);
    KeyFrame* held = KeyScale(MakeKey(2), grow, MOD_SET);
    button->AddSequence(MakeSequence({KeyScale(MakeKey(5), 0), held}, true), nullptr);
    KeyFrame* back = KeyScale(MakeKey(2), 0, MOD_SET);
    button->AddSequence(MakeSequence({KeyScale(MakeKey(5), grow), back}, true), nullptr);
}

void AddPopButtonSequences(ObjBase* button, float from, int appearLength, int leaveEvent)
{
    KeyFrame* appear = KeyValue(KeyScale(MakeKey(appearLength), from), PARAM_ALPHA, 0);
    KeyFrame* held = KeyValue(KeyScale(MakeKey(1), 1, MOD_SET), PARAM_ALPHA, 1, MOD_SET);
    button->AddSequence(MakeSequence({appear, held}, true), nullptr);
    KeyFrame* hover = KeyValue(KeyScale(MakeKey(5), 1), PARAM_ALPHA, 1, MOD_SET);
    KeyFrame* big = KeyValue(KeyScale(MakeKey(2), 1.2f, MOD_SET), PARAM_ALPHA, 1, MOD_SET);
    button->AddSequence(MakeSequence({hover, big}, true), nullptr);
    KeyFrame* back = KeyValue(KeyScale(MakeKey(5, leaveEvent), 1.2f), PARAM_ALPHA, 1, MOD_SET);
    KeyFrame* normal = KeyValue(KeyScale(MakeKey(2), 1, MOD_SET), PARAM_ALPHA, 1, MOD_SET);
    button->AddSequence(MakeSequence({back, normal}, true), nullptr);
}

void UpdateButtonHover(ObjBase* button, int sound)
{
    if (!button)
        return;
    if (button == gHoverObject && !button->mUserValue2)
    {
        button->PlaySequence(1);
        button->mUserValue2 = 1;
        if (sound > 0)
            RequestSound(sound);
    }
    else if (button != gHoverObject && button->mUserValue2)
    {
        button->PlaySequence(2);
        button->mUserValue2 = 0;
    }
}

void RequestSound(int id, int pitchRange)
{
    if (gGameApp && gGameApp->mSoundQueue)
        gGameApp->mSoundQueue->Request(id, pitchRange, false);
}
