#include "game/frontend/VillageKeys.h"

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjBase.h"

void KeyScale(KeyFrame* key, float sx, float sy, int kind)
{
    Keyed(key, PARAM_SCALE_X, sx, kind);
    Keyed(key, PARAM_SCALE_Y, sy, kind);
}

int AddButtonArrival(ObjBase* obj, int delay)
{
    KeyFrame* in = NewKey(25, 0, 2);
    KeyScale(in, 3, 3, MOD_INTERPOLATE);
    Keyed(in, PARAM_ALPHA, 0, MOD_INTERPOLATE);
    Keyed(in, PARAM_ROTATION, -80 * 0.0174533f, MOD_INTERPOLATE);
    KeyFrame* chime = NewKey(1);
    KeyScale(chime, 1, 1, MOD_SET);
    Keyed(chime, PARAM_ALPHA, 1, MOD_SET);
    Keyed(chime, PARAM_ROTATION, 0, MOD_SET);
    chime->SetAction(KEY_ACTION_SOUND, 3, 2);
    KeyFrame* rest = NewKey(1);
    int index = AddKeySequence(obj, {in, chime, rest}, rest);
    if (index >= 0)
        obj->mSequences[index]->SetStartDelay(false, delay);
    return index;
}

int AddSlideAndSway(ObjBase* obj, float sway, float alpha)
{
    KeyFrame* in = NewKey(50, 0, 1);
    KeyScale(in, 1, 1, MOD_SET);
    Keyed(in, PARAM_OFFSET_X, -128, MOD_INTERPOLATE);
    Keyed(in, PARAM_ALPHA, 0, MOD_INTERPOLATE);
    KeyFrame* out = NewKey(150, 0, 4);
    Keyed(out, PARAM_OFFSET_X, -sway, MOD_INTERPOLATE);
    Keyed(out, PARAM_ALPHA, alpha, MOD_INTERPOLATE);
    KeyFrame* back = NewKey(150, 0, 4);
    Keyed(back, PARAM_OFFSET_X, 0, MOD_INTERPOLATE);
    Keyed(back, PARAM_ALPHA, 1, MOD_SET);
    return AddKeySequence(obj, {in, out, back}, out);
}
