// The body shared by the flying sprites (wasp, fly, moth, mosquito): a main
// hover loop and, for the dancers, a dance that winds down into it.
#pragma once

#include "game/bugs/BugImg.h"

class KeyFrame;

class FlyerSprite : public BugImg
{
public:
    int mMainSequence = 0;
    int mDanceSequence = -1;
    KeyFrame* mDanceKey = nullptr;

    // The two-key main loop (each key has event 1); dancers also build the
    // dance on the dance strip.
    FlyerSprite(KeyFrame* first, KeyFrame* second, bool dances, Anim* danceStrip);

    void OnSequenceEvent(ObjBase* source) override;
    void Command(int code, int a, int b) override;
};
