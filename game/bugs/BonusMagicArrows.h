// Magic arrows until the level ends or a life is lost.
#pragma once

#include "game/bugs/BonusArrows.h"

class BonusMagicArrows : public BonusArrows
{
public:
    void Use() override;
};
