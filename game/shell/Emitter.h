// Thin entry point until the particle emitter lands: the set-up and the
// switches the level's objects call.
#pragma once

#include "game/shell/ObjBase.h"

class Emitter : public ObjBase
{
public:
    int mStartDelay = 0;

public:
    explicit Emitter(ObjBase* parent);
    ~Emitter() override;

    void Setup(int count, int interval, int perEmit, int x, int y, int jitterX, int jitterY, int spread);
    void SetManual();
    void SetFixedAngle();
    void SetStartSound();
    void SetDepthOffset(float offset);
    void Emit(float x, float y, float angle);
};
