#include "game/shell/EffectSet.h"

EffectSet::EffectSet(ObjBase* owner) : mOwner(owner) {}

EffectSet::~EffectSet() {}
