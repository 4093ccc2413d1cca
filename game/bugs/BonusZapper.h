// The zapper: a flickering trap on the field that kills every bug that
// comes into its box.
#pragma once

#include "game/bugs/BonusFieldTrap.h"

class BonusZapper : public BonusFieldTrap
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
