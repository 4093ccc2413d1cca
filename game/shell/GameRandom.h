// The game's own random generator (a seed reproduces a level's layout and
// every choice after it), the one wrapper through which the game uses the
// C runtime's rand/srand, and small shared maths and text helpers.
#pragma once

#include <cstdint>

extern uint32_t gGameRandomState;

uint32_t GameRandom();
void SeedGameRandom(uint32_t seed);
// A whole number from lo to hi inclusive (lo when hi < lo).
int RandomInRange(int hi, int lo);

// The C runtime generator of the game (0..32767), the same sequence on
// every platform; seeded once at start-up. Game code never calls rand.
int RuntimeRand();
void SeedRuntimeRand(uint32_t seed);
extern uint32_t gRuntimeRandState;

void ShuffleIndices(int count, int* out);
// Shared buffer, overwritten by each call.
const char* FormatThousands(unsigned value);
int AngleToQuadrant(float radians);
float CenterOffset(float a, float b);

float FCos(float radians);
float FSin(float radians);
float FAbs(float x);
float FSqrt(float x);
float FAtan2(float y, float x);
float FAtan2Fwd(float y, float x);
float FSign(float x);
