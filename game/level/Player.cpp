#include "game/level/Player.h"

Player* gCurrentPlayer = nullptr;

void Player::HandleClick(int clickCount)
{
    ++mClicks;
    mLastClickCount = clickCount;
}

void CreateProfiles() {}

void WriteProfiles() {}
