// The earthquake: 605 frames of falling rocks while the score board and
// the backdrop shake; it kills a random bug on the ground when 600, 400 and
// 200 frames are left.
#pragma once

#include "game/bugs/BonusFalling.h"

class BonusEarthquake : public BonusFalling
{
public:
    float mSavedBoardX = 0;
    float mSavedBoardY = 0;
    int mKills = 0;
    bool mShaking = false;

    BonusEarthquake() : BonusFalling(89) {}

    void Init(int type) override;
    void Reset() override;
    void Stop() override;
    void Use() override;
    bool Update() override;

    void BuildRocks();

protected:
    void Respawn(FallingPiece* piece) override;
    void OnCount(int value) override;

private:
    // The score board and the backdrop back where they were.
    void Settle();
};
