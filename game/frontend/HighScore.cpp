#include "game/frontend/HighScore.h"

void HighScore::LoadTable() {}

void HighScore::Insert(int, const char*) {}
