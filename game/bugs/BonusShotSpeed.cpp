#include "game/bugs/BonusShotSpeed.h"

#include "game/level/Player.h"

void BonusShotSpeed::Use()
{
    SetCaption("SPEED SHOT");
    Bonus::Use();
    Player::SetShotSpeedFactor(0.5f);
    // The monkey itself sets the factor back once it has fired.
    Reset();
}

void BonusShotSpeed::Stop()
{
    Reset();
    Player::SetShotSpeedFactor(1);
}
