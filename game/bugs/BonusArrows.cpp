#include "game/bugs/BonusArrows.h"

#include "game/level/Player.h"

void BonusArrows::UseArrows(const char* caption, int kind)
{
    SetCaption(caption);
    Bonus::Use();
    Player::SetArrowKind(kind);
}

void BonusArrows::Stop() { Reset(); }

void BonusArrows::Reset()
{
    Bonus::Reset();
    Player::SetArrowKind(ARROW_PLAIN);
}
