#include "game/level/Cursor.h"

Cursor* gGameCursor = nullptr;
