#include "game/shell/EffectSet.h"

EffectSet::EffectSet(ObjBase* owner) : mOwner(owner) {}

EffectSet::~EffectSet() {}
void EffectSet::FirePreset(int, float, float, ObjBase*) {}
