// The game's own random generator: a seed reproduces every random choice.
#pragma once

#include <cstdint>

uint32_t GameRandom();
void SeedGameRandom(uint32_t theSeed);
