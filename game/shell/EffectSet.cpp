#include "game/shell/EffectSet.h"

Anim* gParticleStrip = nullptr;

EffectSet::EffectSet(ObjBase* owner) : mOwner(owner) {}

EffectSet::~EffectSet() {}

Emitter* EffectSet::CreatePreset(int, float, int)
{
    return nullptr;
}

void EffectSet::FirePreset(int, float, float, ObjBase*) {}
