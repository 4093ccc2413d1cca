#include "game/frontend/MetaGame.h"

MetaGame::MetaGame()
{
    Activate(this, true);
}

bool MetaGame::PollFinished()
{
    return false;
}

void MetaGame::SkipNextLivesGift() {}
