#include "game/level/LightningBolt.h"

LightningBolt::LightningBolt(int) {}

void LightningBolt::Start(int, int, int, int) {}

void LightningBolt::Update() {}

void LightningBolt::Stop() {}
