// The arrow power-ups: the monkey's ropes fly with a special arrow kind
// until the bonus ends.
#pragma once

#include "game/bugs/Bonus.h"

class BonusArrows : public Bonus
{
public:
    void Reset() override;
    void Stop() override;

protected:
    void UseArrows(const char* caption, int kind);
};
