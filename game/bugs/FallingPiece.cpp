#include "game/bugs/FallingPiece.h"

#include "game/bugs/BonusFalling.h"

FallingPiece::~FallingPiece()
{
    if (mBonus != nullptr)
        mBonus->Forget(this);
}
