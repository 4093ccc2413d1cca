#include "game/level/Cursor.h"

Cursor* gGameCursor = nullptr;

void Cursor::Create() {}

void Cursor::Show() {}

void Cursor::Hide() {}
