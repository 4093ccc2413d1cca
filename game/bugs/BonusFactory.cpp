#include "game/bugs/BonusCoin.h"

Bonus* MakeBonus(int type)
{
    switch (type)
    {
    case BONUS_UNUSED: return nullptr;
    default: return new Bonus();
    }
}
