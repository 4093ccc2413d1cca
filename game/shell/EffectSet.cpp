#include "game/shell/EffectSet.h"

EffectSet::EffectSet(ObjBase* owner) : mOwner(owner) {}

EffectSet::~EffectSet() {}

Anim* gParticleStrip = nullptr;

void EffectSet::CreatePreset3(float) {}

void EffectSet::FirePreset3(float, float) {}
