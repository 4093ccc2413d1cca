// The speed shot: the monkey's next rope flies at double speed.
#pragma once

#include "game/bugs/Bonus.h"

class BonusShotSpeed : public Bonus
{
public:
    void Stop() override;
    void Use() override;
};
