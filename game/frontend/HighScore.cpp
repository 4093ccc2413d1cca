#include "game/frontend/HighScore.h"

void HighScore::LoadTable() {}
