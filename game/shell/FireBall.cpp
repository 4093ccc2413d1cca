#include "game/shell/FireBall.h"

void LoadFireBallStrip() {}
