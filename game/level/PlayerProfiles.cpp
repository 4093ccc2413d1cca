// The eight profile slots and "profiles.dat".
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"
#include "framework/services/PakFile.h"
#include "game/frontend/HighScore.h"
#include "game/level/Player.h"
#include "game/level/ProfileRecord.h"
#include "game/shell/GameApp.h"
#include "game/shell/UserDataFile.h"

Player* gPlayers[8] = {};
Player* gCurrentPlayer = nullptr;
int gCurrentPlayerIndex = -1;
int gFreeProfileSlot = -1;
int gNewBonusType = -1;

namespace
{
const char* const kProfileFile = "profiles.dat";

void SetDefaultName(Player* p, int slot)
{
    std::snprintf(p->mName, sizeof(p->mName), "Player%d", slot + 1);
}

void SetName(Player* p, const char* name)
{
    std::strncpy(p->mName, name, sizeof(p->mName) - 1);
    p->mName[sizeof(p->mName) - 1] = '\0';
}

bool SameName(const char* a, const char* b)
{
    return a[0] != '\0' && _stricmp(a, b) == 0;
}
} // namespace

int CreateProfiles()
{
    gCurrentPlayerIndex = 0;
    for (int i = 0; i < 8; ++i)
    {
        Player* p = new Player();
        p->Deactivate(p);
        p->mWholePixels = true;
        SetDefaultName(p, i);
        gPlayers[i] = p;
    }
    gCurrentPlayer = gPlayers[0];
    return ReadProfiles();
}

int ReadProfiles()
{
    std::string path = GetUserDataPath(kProfileFile);
    // Only a file of the one size a profile file has is read.
    Vesk::Buffer buffer;
    ProfileRecord records[ProfileRecord::kCount];
    if (!ReadUserDataFile(path, ProfileRecord::kFileSize, ProfileRecord::kFileSize, buffer) ||
        !ProfileRecord::DecodeFile(buffer.DataPointer(), (size_t)buffer.ByteLength(), records))
        return -1;
    int candidate = -1;
    for (int i = 0; i < ProfileRecord::kCount; ++i)
    {
        Player* p = gPlayers[i];
        Player::Reset(p, true);
        ProfileRecord record = records[i];
        if (!record.IsValid())
        {
            // A damaged record becomes a fresh free slot; the others load.
            OutputDebugStringA("profiles.dat: a damaged profile record was reset\n");
            record = ProfileRecord();
            std::snprintf(record.mName, sizeof(record.mName), "Player%d", i + 1);
        }
        p->FromRecord(record);
        if (record.mCurrent && p->mInUse)
            candidate = i;
        if (!p->mInUse)
            Player::Reset(p, true);
    }
    FindFreeProfileSlot();
    for (int i = 0; candidate < 0 && i < 8; ++i)
    {
        if (gPlayers[i]->mInUse)
            candidate = i;
    }
    SelectProfile(candidate);
    return gCurrentPlayer != nullptr ? gCurrentPlayer->mInMetaGame : -1;
}

bool WriteProfiles()
{
    std::string path = GetUserDataPath(kProfileFile);
    uint8_t bytes[ProfileRecord::kFileSize];
    uint8_t* at = bytes;
    for (int pass = 0; pass < 2; ++pass)
    {
        bool used = pass == 0;
        for (int i = 0; i < 8; ++i)
        {
            Player* p = gPlayers[i];
            if (p == nullptr || (p->mInUse != 0) != used)
                continue;
            if (!used)
                Player::Reset(p, true);
            ProfileRecord record;
            p->ToRecord(record, used && i == gCurrentPlayerIndex);
            record.Encode(at);
            at += ProfileRecord::kSize;
        }
    }
    // The old file stays until the new one is complete (written beside it,
    // flushed and renamed over it).
    if (at != bytes + sizeof(bytes) || !WriteUserDataFile(path, bytes, sizeof(bytes), "player profiles"))
    {
        OutputDebugStringA("profiles.dat could not be written; the previous file is kept\n");
        return false;
    }
    return true;
}

int CreateProfile(int index, const char* name)
{
    if (name == nullptr || name[0] == '\0' || (signed char)name[0] < 33)
        return -1;
    if (index < 0 || index > 7)
    {
        index = FindFreeProfileSlot();
        if (index < 0)
            return -2;
    }
    if (!IsProfileNameFree(index, name))
        return -3;
    SetName(gPlayers[index], name);
    gCurrentPlayerIndex = index;
    SelectProfile(index);
    WriteProfiles();
    return index;
}

bool IsProfileNameFree(int exceptIndex, const char* name)
{
    for (int i = 0; i < 8; ++i)
    {
        if (i != exceptIndex && SameName(gPlayers[i]->mName, name))
            return false;
    }
    return true;
}

bool DeleteProfile(int index)
{
    if (index < 0 || index > 7)
        return false;
    Player* p = gPlayers[index];
    p->mInUse = 0;
    Player::Reset(p, true);
    p->mHasCompletedLevel = 0;
    p->mName[0] = '\0';
    gCurrentPlayerIndex = -1;
    CompactProfiles();
    return true;
}

void SelectProfile(int index)
{
    for (Player* p : gPlayers)
    {
        if (p != nullptr)
            p->Deactivate(p);
    }
    if (index >= 0 && index <= 7 && gPlayers[index] != nullptr)
    {
        gCurrentPlayerIndex = index;
        gCurrentPlayer = gPlayers[index];
        gCurrentPlayer->mInUse = 1;
    }
    else
    {
        gCurrentPlayer = nullptr;
        gCurrentPlayerIndex = -1;
    }
}

void CompactProfiles()
{
    Player* ordered[8];
    int count = 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (Player* p : gPlayers)
        {
            if ((p->mInUse != 0) == (pass == 0))
                ordered[count++] = p;
        }
    }
    for (int i = 0; i < 8; ++i)
    {
        gPlayers[i] = ordered[i];
        if (ordered[i] == gCurrentPlayer && ordered[i]->mInUse)
            gCurrentPlayerIndex = i;
    }
}

int FindFreeProfileSlot()
{
    gFreeProfileSlot = -1;
    for (int i = 0; i < 8; ++i)
    {
        if (!gPlayers[i]->mInUse)
        {
            gFreeProfileSlot = i;
            break;
        }
    }
    return gFreeProfileSlot;
}

const char* CurrentProfileName()
{
    if (gCurrentPlayer == nullptr || !gCurrentPlayer->mInUse)
        return nullptr;
    return gCurrentPlayer->mName;
}

const char* ProfileName(int index)
{
    if (index < 0 || index > 7 || !gPlayers[index]->mInUse)
        return nullptr;
    return gPlayers[index]->mName;
}

int CurrentProfileIndex()
{
    if (gCurrentPlayerIndex != -1)
        return gCurrentPlayerIndex;
    for (int i = 0; i < 8; ++i)
    {
        if (gPlayers[i]->mInUse)
        {
            gCurrentPlayerIndex = i;
            return i;
        }
    }
    return -1;
}

void ResetCurrentProfile()
{
    if (gCurrentPlayer == nullptr)
        return;
    Player::Reset(gCurrentPlayer, true);
    gCurrentPlayer->mInUse = 1;
}

void SetMetaGamePending(int index, int value)
{
    if (gCurrentPlayer == nullptr)
        return;
    gCurrentPlayer->mInMetaGame = 1;
    if (index >= 0 && index < 3)
        gCurrentPlayer->mOffers[index] = value;
}

void ClearMetaGamePending()
{
    if (gCurrentPlayer != nullptr)
        gCurrentPlayer->mInMetaGame = 0;
}

void SubmitHighScore()
{
    if (gCurrentPlayer != nullptr)
        HighScore::Insert(gCurrentPlayer->mScore, gCurrentPlayer->mName);
}

void SetScoreBoardForProfiles(ScoreBoard* board)
{
    for (Player* p : gPlayers)
    {
        if (p != nullptr)
            p->mScoreBoard = board;
    }
}

int SectionOfLevel(Player* p, int level, int* first, int* length, int* nextStart, int* nextPoint,
                   float* progress)
{
    // Bounded whatever the caller passes: no level lies past the last section.
    if (level < 0)
        level = 0;
    if (level > ProfileRecord::kLastLevel)
        level = ProfileRecord::kLastLevel;
    int len = 8;
    int half = 4;
    int start = 8;
    int point = 4;
    int section = 0;
    int firstLevel = 0;
    int count = -1;
    int kind = 0;
    for (int i = 0; i <= level; ++i)
    {
        if (i == start)
        {
            len += 4;
            half = len / 2;
            point = i + half;
            start = i + len;
            ++section;
            firstLevel = i;
            kind = 2;
            count = -1;
        }
        else if (i == point)
        {
            point = start;
            kind = 1;
            count = -1;
        }
        else
        {
            kind = 0;
        }
        ++count;
    }
    if (p != nullptr)
        p->mSectionPoint = kind;
    if (progress != nullptr)
        *progress = (float)count / (float)half;
    if (first != nullptr)
        *first = firstLevel;
    if (length != nullptr)
        *length = len;
    if (nextStart != nullptr)
        *nextStart = start;
    if (nextPoint != nullptr)
        *nextPoint = point;
    return section;
}
