// Thin entry point until the score board lands: what the level screen
// makes and calls.
#pragma once

#include "game/shell/ObjBase.h"

class ScoreBoard : public ObjBase
{
public:
    bool mOutOfView = true;

    static void Show(ScoreBoard* board);
    static void Hide(ScoreBoard* board);
    static bool IsOutOfView(ScoreBoard* board);
    static void SetLevelNumber(int number, ScoreBoard* board);
    static void LaunchStrikeFireBall(int index, ScoreBoard* board);
};
