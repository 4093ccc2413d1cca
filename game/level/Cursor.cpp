#include "game/level/Cursor.h"

void Cursor::Create() {}

void Cursor::Show() {}

void Cursor::Hide() {}
