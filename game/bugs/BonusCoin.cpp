#include "game/bugs/BonusCoin.h"

#include "game/shell/Anim.h"

void BonusCoin::LoadImages()
{
    LoadAnim("images/bonuses", 2, false, 72, 72, 20, false);
}
