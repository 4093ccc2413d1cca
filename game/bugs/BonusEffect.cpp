#include "game/bugs/BonusEffect.h"

#include <cmath>

#include "game/bugs/BugKeys.h"
#include "game/shell/EffectSet.h"

BonusEffect::BonusEffect()
{
    const float kPi = 3.14159265f;
    for (int k = 0; k < kSparks; ++k)
    {
        ObjBase* spark = new ObjBase();
        spark->SetParent(this, nullptr);
        spark->ResetParams();
        for (int p = 0; p < PARAM_COUNT; ++p)
            if (p < PARAM_RED || p > PARAM_BLUE) // white, so the strip's own colour shows
                spark->SetParam(p, 0);
        spark->mStrip = gParticleStrip;
        spark->SetParam(PARAM_FRAME, 2);
        float a = 20.0f * k * kPi / 180;
        float c = std::cos(a), s = std::sin(a);
        auto key = [&](int length, int easing, float r, float depth, float alpha, float scale, float rotation) {
            return MakeKey(length, 0,
                           {{PARAM_X, r * c, kToNext},
                            {PARAM_Y, r * s, kToNext},
                            {PARAM_DEPTH, depth, kToNext},
                            {PARAM_ALPHA, alpha, kToNext},
                            {PARAM_SCALE_X, scale, kToNext},
                            {PARAM_SCALE_Y, scale, kToNext},
                            {PARAM_ROTATION, rotation, kToNext}},
                           gParticleStrip, easing);
        };
        AddKeySequence(spark, {key(16, 0, 0, -1, 0, 0, 0), key(20, 0, 64, 1, 0.5f, 0.4f, 0),
                               key(10, 1, 72, 1, 0.7f, 0.3f, kPi), key(1, 0, 73, 1, 0, 0.1f, 2 * kPi)});
        spark->Deactivate(spark);
        mSparks[k] = spark;
    }
    Deactivate(this);
}

void BonusEffect::Fire(BonusEffect* effect)
{
    if (effect == nullptr)
        return;
    for (ObjBase* spark : effect->mSparks)
    {
        spark->PlaySequence(0);
        spark->Activate(spark, false);
    }
    effect->Activate(effect, false);
}
