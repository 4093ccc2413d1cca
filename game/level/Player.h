// Thin entry point until the player's monkey and the profiles land: what the
// game application, the widget and the front-end screens call.
#pragma once

class ObjBase;

class Player
{
public:
    bool mInMetaGame = false;
    ObjBase* mMonkey = nullptr;
    int mClicks = 0;
    int mLastClickCount = 0;
    char mName[32] = {};
    int mScore = 0;
    int mLives = 6;
    int mLevel = 0;
    int mSection = 0;
    int mPrevSection = 0;
    int mShotLock = 0;

public:
    // A press no scene object took; negative counts for the right button.
    void HandleClick(int clickCount);
    static void SetShotLock(int frames);
};

extern Player* gPlayers[8];
extern Player* gCurrentPlayer;
extern int gCurrentPlayerIndex;

int CreateProfiles();
bool WriteProfiles();
int CreateProfile(int index, const char* name);
bool IsProfileNameFree(int exceptIndex, const char* name);
bool DeleteProfile(int index);
int FindFreeProfileSlot();
const char* CurrentProfileName();
const char* ProfileName(int index);
int CurrentProfileIndex();
void ResetCurrentProfile();
