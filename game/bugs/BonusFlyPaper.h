// The fly paper: bugs that walk onto it stick there, each paying bananas.
#pragma once

#include "game/bugs/BonusFieldTrap.h"

class BonusFlyPaper : public BonusFieldTrap
{
public:
    void Init(int type) override;
    void Reset() override;
    void Stop() override;
    void Use() override;
    bool Update() override;

protected:
    void SetZone() override;
};
