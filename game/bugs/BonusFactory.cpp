#include "game/bugs/BonusAttack.h"
#include "game/bugs/BonusBomb.h"
#include "game/bugs/BonusCannon.h"
#include "game/bugs/BonusCoin.h"
#include "game/bugs/BonusDisco.h"
#include "game/bugs/BonusEarthquake.h"
#include "game/bugs/BonusFlyPaper.h"
#include "game/bugs/BonusHurricane.h"
#include "game/bugs/BonusMagicArrows.h"
#include "game/bugs/BonusMine.h"
#include "game/bugs/BonusMissile.h"
#include "game/bugs/BonusParrot.h"
#include "game/bugs/BonusPloon.h"
#include "game/bugs/BonusRain.h"
#include "game/bugs/BonusShotSpeed.h"
#include "game/bugs/BonusSpearCraft.h"
#include "game/bugs/BonusSwat.h"
#include "game/bugs/BonusTarzan.h"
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
    case BONUS_SHOT_SPEED: return new BonusShotSpeed();
    case BONUS_SPEAR_CRAFT: return new BonusSpearCraft();
    case BONUS_MAGIC_ARROWS: return new BonusMagicArrows();
    case BONUS_MISSILE: return new BonusMissile();
    case BONUS_CANNON: return new BonusCannon();
    case BONUS_PLOON: return new BonusPloon();
    case BONUS_PARROT: return new BonusParrot();
    case BONUS_RAIN: return new BonusRain();
    case BONUS_HURRICANE: return new BonusHurricane();
    case BONUS_EARTHQUAKE: return new BonusEarthquake();
    case BONUS_TARZAN: return new BonusTarzan();
    case BONUS_DISCO: return new BonusDisco();
    case BONUS_ATTACK: return new BonusAttack();
    case BONUS_UNUSED: return nullptr;
    default: return new Bonus();
    }
}
