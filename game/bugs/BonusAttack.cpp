#include "game/bugs/BonusAttack.h"

#include "game/bugs/BugObj.h"
#include "game/level/Player.h"
#include "game/level/ScoreBoard.h"

void BonusAttack::Init(int type)
{
    Bonus::Init(type);
    mCountDown = -99;
    mStopped = false;
}

void BonusAttack::Use()
{
    SetCaption("PEA SHOOTERS");
    Bonus::Use();
    if (gCurrentPlayer != nullptr)
        ScoreBoard::FireBattleMonkeys(gCurrentPlayer->mScoreBoard);
    SetHidden(true);
    const float look[][2] = {{PARAM_X, 0},       {PARAM_Y, 0},       {PARAM_DEPTH, 20}, {PARAM_ALPHA, 1},
                             {PARAM_SCALE_X, 2}, {PARAM_SCALE_Y, 2}, {PARAM_FRAME, 0}};
    for (const auto& l : look)
        SetParam((int)l[0], l[1]);
}

void BonusAttack::Stop()
{
    mCountDown = -99;
    if (mStopped)
        return;
    mStopped = true;
    BugObj::SetSlowDown(0);
}

void BonusAttack::Reset()
{
    mCountDown = -99;
    mStopped = false;
    Bonus::Reset();
}
