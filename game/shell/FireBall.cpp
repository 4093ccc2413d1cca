#include "game/shell/FireBall.h"

FireBall::FireBall() {}

FireBall::~FireBall() {}

void FireBall::Launch(FireBall*, float, float) {}
