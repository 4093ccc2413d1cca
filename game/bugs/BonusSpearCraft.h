// Flaming arrows for the next completed shot.
#pragma once

#include "game/bugs/BonusArrows.h"

class BonusSpearCraft : public BonusArrows
{
public:
    void Use() override;
};
