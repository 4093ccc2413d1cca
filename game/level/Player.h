// Thin entry point until the player's monkey and the profiles land: what the
// game application and widget call.
#pragma once

class ObjBase;

class Player
{
public:
    bool mInMetaGame = false;
    ObjBase* mMonkey = nullptr;
    int mClicks = 0;
    int mLastClickCount = 0;

public:
    // A press no scene object took; negative counts for the right button.
    void HandleClick(int clickCount);
};

extern Player* gCurrentPlayer;

void CreateProfiles();
void WriteProfiles();
