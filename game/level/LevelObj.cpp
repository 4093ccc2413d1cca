#include "game/level/LevelObj.h"

int LevelObj::GetResult()
{
    return mResult;
}

void LevelObj::CreateGridCells() {}

bool LevelObj::IsPlaying(LevelObj* level)
{
    return level != nullptr && level->mState == 2;
}

void LevelObj::PreviewSplit(int, int, bool, int, int) {}

void LevelObj::CommitSplit(int, int, bool, int, int) {}

void LevelObj::HideAllMarkers() {}

void LevelObj::ShowLives(int) {}

void LevelObj::ShowMessage(int, const char*, float, float, int, float, float, float, float, int) {}

void LevelObj::HideMenuButton() {}

void LevelObj::GameOver(LevelObj*) {}

void LevelObj::ShowRavuvoCount(LevelObj*, bool) {}
