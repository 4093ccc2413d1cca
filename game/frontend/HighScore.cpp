#include "game/frontend/HighScore.h"

void HighScore::Insert(int, const char*) {}
