#include "game/level/Player.h"

#include <cmath>

Player* gCurrentPlayer = nullptr;

void Player::HandleClick(int clickCount)
{
    ++mClicks;
    mLastClickCount = clickCount;
}

bool Player::IsNear(ObjBase* obj, float radius) const
{
    float dx = obj->mWorldParams[PARAM_X] - mWorldParams[PARAM_X];
    float dy = obj->mWorldParams[PARAM_Y] - mWorldParams[PARAM_Y];
    return mMonkeyState <= 3 && std::sqrt(dx * dx + dy * dy) <= radius * gPositionScaleY;
}

void CreateProfiles() {}
void WriteProfiles() {}
