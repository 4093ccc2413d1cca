#include "game/level/Player.h"

#include <cmath>

Player* gCurrentPlayer = nullptr;

void Player::HandleClick(int clickCount)
{
    ++mClicks;
    mLastClickCount = clickCount;
}

void Player::CountBugSpawned()
{
    if (gCurrentPlayer)
        gCurrentPlayer->mBugsSpawned += 1;
}

void Player::CountBugKilled()
{
    if (gCurrentPlayer)
        gCurrentPlayer->mBugsKilled += 1;
}

void Player::AddScore(int points)
{
    if (gCurrentPlayer)
        gCurrentPlayer->mScore += points;
}

float Player::AimMotion()
{
    return gCurrentPlayer ? (gCurrentPlayer->mAimMotionX + gCurrentPlayer->mAimMotionY) / 2 : 0;
}

bool Player::IsNear(ObjBase* obj, float radius)
{
    Player* p = gCurrentPlayer;
    if (!p)
        return false;
    float dx = obj->mWorldParams[PARAM_X] - p->mWorldParams[PARAM_X];
    float dy = obj->mWorldParams[PARAM_Y] - p->mWorldParams[PARAM_Y];
    return p->mMonkeyState <= 3 && std::sqrt(dx * dx + dy * dy) <= radius * gPositionScaleY;
}

void CreateProfiles() {}
void WriteProfiles() {}
