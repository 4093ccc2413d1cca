#include "game/level/ScoreBoard.h"

void ScoreBoard::Show(ScoreBoard* board)
{
    if (board != nullptr)
        board->mOutOfView = false;
}

void ScoreBoard::Hide(ScoreBoard* board)
{
    if (board != nullptr)
        board->mOutOfView = true;
}

bool ScoreBoard::IsOutOfView(ScoreBoard* board) { return board == nullptr || board->mOutOfView; }
void ScoreBoard::SetLevelNumber(int, ScoreBoard*) {}
void ScoreBoard::LaunchStrikeFireBall(int, ScoreBoard*) {}
