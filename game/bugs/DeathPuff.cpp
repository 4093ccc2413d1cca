#include "game/bugs/DeathPuff.h"

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyModifier.h"
#include "game/bugs/BugObj.h"
#include "game/shell/EffectSet.h"
#include "game/shell/Emitter.h"

DeathPuff::DeathPuff(BugObj* bug) : mBug(bug), mEmitter(new Emitter(bug))
{
    mEmitter->SetDepthOffset(2);
    mEmitter->mStrip = gParticleStrip;
    mEmitter->SetParam(PARAM_FRAME, 0);
    mEmitter->SetAdditive();

    struct Row { int frames; float scale, red, green, blue, alpha, speed; };
    const Row rows[3] = {
        {4, 0.2f, 0.5f, 0.5f, 0.5f, 0.1f, 0.1f},
        {50, 1.0f, 0.7f, 0.7f, 0.7f, 1.0f, 2.5f},
        {10, 0.3f, 0.3f, 0.1f, 0.1f, 0.0f, 0.0f},
    };
    KeyFrame* keys[3];
    for (int i = 0; i < 3; ++i)
    {
        KeyFrame* k = NewKey(rows[i].frames);
        SetKeyAdditive(k);
        Keyed(k, PARAM_X, 0, MOD_MOVE_X);
        Keyed(k, PARAM_Y, 0, MOD_MOVE_Y);
        Keyed(k, PARAM_SCALE_X, rows[i].scale, MOD_INTERPOLATE);
        Keyed(k, PARAM_SCALE_Y, rows[i].scale, MOD_INTERPOLATE);
        Keyed(k, PARAM_ALPHA, rows[i].alpha, MOD_INTERPOLATE);
        Keyed(k, PARAM_SPEED, rows[i].speed, MOD_INTERPOLATE);
        Keyed(k, PARAM_RED, rows[i].red, MOD_SET);
        Keyed(k, PARAM_GREEN, rows[i].green, MOD_SET);
        Keyed(k, PARAM_BLUE, rows[i].blue, MOD_SET);
        keys[i] = k;
    }
    AddKeySequence(mEmitter, {keys[0], keys[1], keys[2]});
    mEmitter->SetManual();
    mEmitter->Setup(20, 1, 20, 0, 0, 0, 0, 180);
}

DeathPuff::~DeathPuff()
{
    // The emitter is a scene child of the bug and goes with it.
}

void DeathPuff::Burst(float x, float y)
{
    if (mEmitter)
        mEmitter->Emit(x, y, 0);
}
