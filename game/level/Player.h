// Thin entry point until the player's monkey and the profiles land: what the
// game application, the widget and the level read and call on the current
// profile.
#pragma once

#include "game/shell/ObjBase.h"

class ScoreBoard;

class Player : public ObjBase
{
public:
    bool mInMetaGame = false;
    ObjBase* mMonkey = nullptr;
    int mClicks = 0;
    int mLastClickCount = 0;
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

public:
    // A press no scene object took; negative counts for the right button.
    void HandleClick(int clickCount);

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

extern Player* gCurrentPlayer;

void CreateProfiles();
void WriteProfiles();
void ResetCurrentProfile();
void ClearMetaGamePending();
void SubmitHighScore();
void SetScoreBoardForProfiles(ScoreBoard* board);
int SectionOfLevel(Player* p, int level, int* first, int* length, int* nextStart, int* nextPoint, float* progress);
