// The rainstorm: 700 frames of milk rain over a dimmed field, every bug at
// a quarter of its speed.
#pragma once

#include "game/bugs/BonusFalling.h"

class BonusRain : public BonusFalling
{
public:
    BonusRain() : BonusFalling(87) {}
    void Init(int type) override;
    void Reset() override;
    void Stop() override;
    void Use() override;

    void BuildDrops();

protected:
    void Respawn(FallingPiece* piece) override;
};
