#include "game/level/LevelObj.h"

int LevelObj::GetResult()
{
    return mResult;
}

void LevelObj::CreateGridCells() {}

void LevelObj::CloseInGameMenu() {}
