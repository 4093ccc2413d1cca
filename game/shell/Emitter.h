// Thin entry point until the particle emitter lands: the manual emitter a
// bug's death puff uses.
#pragma once

#include "game/shell/ObjBase.h"

class Emitter : public ObjBase
{
public:
    explicit Emitter(ObjBase* parent);

    void Setup(int count, int interval, int perEmit, int x, int y, int jitterX, int jitterY, int spread);
    void SetManual() { mManual = true; }
    void SetDepthOffset(float offset) { mDepthOffset = static_cast<int>(offset); }
    void Emit(float x, float y, float angle);

    bool mManual = false;
    int mDepthOffset = 0;
};
