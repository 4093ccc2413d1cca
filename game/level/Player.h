// Thin entry point until the profile and monkey land: the fields and
// operations the level reads and calls on the current profile.
#pragma once

#include "game/shell/ObjBase.h"

class ScoreBoard;

class Player : public ObjBase
{
public:
    int mLives = 6;
    int mRavuvos = 0;
    int mScore = 0;
    int mLevel = 0;
    int mSection = 0;
    int mSectionPoint = 0;
    float mSectionProgress = 0;
    int mFillPercent = 0;
    int mHasCompletedLevel = 0;
    int mTutorialDone = 0;
    int mMonkeyGodStrikes = 0;
    int mFillTarget = 85;
    int mInUse = 0;
    int mSavedRavuvos = 0;
    int mSavedScore = 0;

    static void Spawn();
    static void BeginLevel();
    static void StopAiming();
    static void Reactivate();
    static void SetFillPercent(int percent);
    static void AddRavuvos(int n);
    static void AddScore(int points);
    static void SetShotLock(int frames);
    static int FillTarget();
    static void SaveLevelStart();
    static void RestoreLevelStart();
    static void CompleteLevel();
    static int TakeSectionPoint(bool clear);
};

extern Player* gPlayers[8];
extern Player* gCurrentPlayer;

bool WriteProfiles();
void ResetCurrentProfile();
void ClearMetaGamePending();
void SubmitHighScore();
void SetScoreBoardForProfiles(ScoreBoard* board);
int SectionOfLevel(Player* p, int level, int* first, int* length, int* nextStart, int* nextPoint, float* progress);
