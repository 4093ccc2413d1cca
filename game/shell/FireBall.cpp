#include "game/shell/FireBall.h"

void LoadFireBallStrip() {}

void FireBall::Launch(FireBall*, float, float) {}
