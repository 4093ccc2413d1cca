#include "game/level/Player.h"

#include <strings.h>

#include <cstring>
#include <utility>

// The profile table in memory only, until the profile file lands.
static Player sProfiles[8];
static bool sUsed[8];

Player* gPlayers[8] = {&sProfiles[0], &sProfiles[1], &sProfiles[2], &sProfiles[3],
                       &sProfiles[4], &sProfiles[5], &sProfiles[6], &sProfiles[7]};
Player* gCurrentPlayer = nullptr;
int gCurrentPlayerIndex = -1;

void Player::HandleClick(int clickCount)
{
    ++mClicks;
    mLastClickCount = clickCount;
}

void Player::SetShotLock(int frames)
{
    if (gCurrentPlayer)
        gCurrentPlayer->mShotLock = frames;
}

int CreateProfiles()
{
    return 0;
}

bool WriteProfiles()
{
    return true;
}

bool IsProfileNameFree(int exceptIndex, const char* name)
{
    for (int i = 0; i < 8; ++i)
        if (i != exceptIndex && sUsed[i] && name && strcasecmp(sProfiles[i].mName, name) == 0)
            return false;
    return true;
}

int FindFreeProfileSlot()
{
    for (int i = 0; i < 8; ++i)
        if (!sUsed[i])
            return i;
    return -1;
}

int CreateProfile(int index, const char* name)
{
    if (!name || (unsigned char)name[0] <= ' ')
        return -1;
    if (index < 0 || index > 7)
        index = FindFreeProfileSlot();
    if (index < 0)
        return -2;
    if (!IsProfileNameFree(index, name))
        return -3;
    std::strncpy(sProfiles[index].mName, name, 31);
    sProfiles[index].mName[31] = 0;
    sUsed[index] = true;
    gCurrentPlayerIndex = index;
    gCurrentPlayer = gPlayers[index];
    WriteProfiles();
    return index;
}

bool DeleteProfile(int index)
{
    if (index < 0 || index > 7)
        return false;
    sProfiles[index] = Player();
    sUsed[index] = false;
    for (int i = index; i < 7; ++i)
    {
        std::swap(sProfiles[i], sProfiles[i + 1]);
        std::swap(sUsed[i], sUsed[i + 1]);
    }
    gCurrentPlayer = nullptr;
    gCurrentPlayerIndex = -1;
    return true;
}

const char* ProfileName(int index)
{
    return index >= 0 && index < 8 && sUsed[index] ? sProfiles[index].mName : nullptr;
}

const char* CurrentProfileName()
{
    return gCurrentPlayer && gCurrentPlayerIndex >= 0 ? ProfileName(gCurrentPlayerIndex) : nullptr;
}

int CurrentProfileIndex()
{
    if (gCurrentPlayerIndex >= 0 && sUsed[gCurrentPlayerIndex])
        return gCurrentPlayerIndex;
    for (int i = 0; i < 8; ++i)
        if (sUsed[i])
        {
            gCurrentPlayerIndex = i;
            gCurrentPlayer = gPlayers[i];
            return i;
        }
    return -1;
}

void ResetCurrentProfile()
{
    if (!gCurrentPlayer)
        return;
    gCurrentPlayer->mLevel = 0;
    gCurrentPlayer->mLives = 6;
    gCurrentPlayer->mScore = 0;
}
