#include "game/bugs/BonusBomb.h"
#include "game/bugs/BonusCoin.h"
#include "game/bugs/BonusFlyPaper.h"
#include "game/bugs/BonusMine.h"
#include "game/bugs/BonusSwat.h"
#include "game/bugs/BonusZapper.h"

Bonus* MakeBonus(int type)
{
    switch (type)
    {
    case BONUS_BOMB: return new BonusBomb();
    case BONUS_FLY_PAPER: return new BonusFlyPaper();
    case BONUS_ZAPPER: return new BonusZapper();
    case BONUS_SWAT: return new BonusSwat();
    case BONUS_MINE: return new BonusMine();
    case BONUS_UNUSED: return nullptr;
    default: return new Bonus();
    }
}
