#include "game/frontend/QBWindow.h"

int gOpenWindowCount = 0;
