#include "game/shell/MotionPath.h"

#include "game/shell/ObjBase.h"

void MotionPath::Init() { mApp = gGameApp; }

void MotionPath::LoadFromImage(const char*) { mCount = 0; }
