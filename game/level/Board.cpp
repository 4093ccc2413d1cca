#include "game/level/Board.h"

#include "game/level/LevelObj.h"

Board::Board() : mLevel(new LevelObj())
{
    mLevel->SetParent(this, nullptr);
    Activate(this, true);
}

Board::~Board() {}
