// Thin entry point until the effect presets land: the shared particle strip.
#pragma once

class Anim;

extern Anim* gParticleStrip;
void LoadParticleStrip();
