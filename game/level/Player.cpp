#include "game/level/Player.h"

Player* gCurrentPlayer = nullptr;

void Player::HandleClick(int clickCount)
{
    ++mClicks;
    mLastClickCount = clickCount;
}

void Player::Spawn() {}
void Player::BeginLevel() {}
void Player::StopAiming() {}
void Player::Reactivate() {}

void Player::SetFillPercent(int percent)
{
    if (gCurrentPlayer != nullptr)
        gCurrentPlayer->mFillPercent = percent;
}

void Player::AddRavuvos(int n)
{
    if (gCurrentPlayer != nullptr)
        gCurrentPlayer->mRavuvos += n;
}

void Player::AddScore(int points)
{
    if (gCurrentPlayer != nullptr)
        gCurrentPlayer->mScore += points;
}

void Player::SetShotLock(int) {}
int Player::FillTarget() { return gCurrentPlayer != nullptr ? gCurrentPlayer->mFillTarget : 85; }

void Player::SaveLevelStart()
{
    if (gCurrentPlayer != nullptr)
    {
        gCurrentPlayer->mSavedRavuvos = gCurrentPlayer->mRavuvos;
        gCurrentPlayer->mSavedScore = gCurrentPlayer->mScore;
    }
}

void Player::RestoreLevelStart()
{
    if (gCurrentPlayer != nullptr)
    {
        gCurrentPlayer->mRavuvos = gCurrentPlayer->mSavedRavuvos;
        gCurrentPlayer->mScore = gCurrentPlayer->mSavedScore;
    }
}

void Player::CompleteLevel()
{
    Player* p = gCurrentPlayer;
    if (p == nullptr)
        return;
    ++p->mLevel;
    p->mSection = SectionOfLevel(p, p->mLevel, nullptr, nullptr, nullptr, nullptr, &p->mSectionProgress);
    if (p->mSectionPoint != 0)
        p->mSectionProgress = 1;
}

int Player::TakeSectionPoint(bool clear)
{
    if (gCurrentPlayer == nullptr)
        return 0;
    int point = gCurrentPlayer->mSectionPoint;
    if (clear)
        gCurrentPlayer->mSectionPoint = 0;
    return point;
}

void WriteProfiles() {}
void CreateProfiles() {}
void ResetCurrentProfile() {}
void ClearMetaGamePending() {}
void SubmitHighScore() {}
void SetScoreBoardForProfiles(ScoreBoard*) {}

int SectionOfLevel(Player* p, int level, int* first, int* length, int* nextStart, int* nextPoint, float* progress)
{
    int len = 8, half = 4, start = 8, point = 4, section = 0, firstLevel = 0, count = -1, kind = 0;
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
            kind = 0;
        ++count;
    }
    if (p != nullptr)
        p->mSectionPoint = kind;
    if (progress != nullptr)
        *progress = static_cast<float>(count) / static_cast<float>(half);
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
