#include "game/shell/Emitter.h"

Emitter::Emitter(ObjBase* parent)
{
    mKind = 6;
    SetParent(parent, nullptr);
}

void Emitter::Setup(int, int, int, int x, int y, int, int, int)
{
    SetParam(PARAM_X, static_cast<float>(x));
    SetParam(PARAM_Y, static_cast<float>(y));
    ClearSequences();
    Activate(this, true);
}

void Emitter::Emit(float, float, float) {}
