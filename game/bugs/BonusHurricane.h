// The hurricane: 601 frames of flying pipe debris over a dimmed field; it
// blows a random bug away when 500, 250 and 0 frames are left.
#pragma once

#include "game/bugs/BonusFalling.h"

class BonusHurricane : public BonusFalling
{
public:
    int mBlown = 0;

    BonusHurricane() : BonusFalling(88) {}

    void Init(int type) override;
    void Reset() override;
    void Stop() override;
    bool OnBugsCleared() override;
    void Use() override;

    void BuildDebris();

protected:
    void Respawn(FallingPiece* piece) override;
    void OnCount(int value) override;
};
