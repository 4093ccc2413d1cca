#include "game/shell/Emitter.h"

void CreateParticleLayer() {}
