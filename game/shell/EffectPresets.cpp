#include "game/shell/EffectPresets.h"

#include "game/shell/Anim.h"

Anim* gParticleStrip = nullptr;

void LoadParticleStrip()
{
    gParticleStrip = LoadAnim("images/particles", 2, false, 49, 49, 8, false);
}
