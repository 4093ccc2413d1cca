// One falling or flying object of a whole-screen power-up (a drop, a piece
// of debris, a rock). It lives under the scene root, so it tells its power-up
// when it goes, whichever of the two is deleted first.
#pragma once

#include "game/shell/ObjBase.h"

class BonusFalling;

class FallingPiece : public ObjBase
{
public:
    BonusFalling* mBonus = nullptr;

    ~FallingPiece() override;
};
