#include "game/shell/Emitter.h"

Emitter::Emitter(ObjBase* parent)
{
    mKind = 6;
    SetParent(parent, nullptr);
}

Emitter::~Emitter() {}

void Emitter::Setup(int, int, int, int x, int y, int, int, int)
{
    SetParam(PARAM_X, (float)x);
    SetParam(PARAM_Y, (float)y);
}

void Emitter::SetManual() {}

void Emitter::SetFixedAngle() {}

void Emitter::SetStartSound() {}

void Emitter::SetDepthOffset(float) {}

void Emitter::Emit(float, float, float) {}
