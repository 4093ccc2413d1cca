// Thin entry point until the particle emitter lands: the particle layer made
// when loading is done.
#pragma once

void CreateParticleLayer();
