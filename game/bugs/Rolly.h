// The roly-poly's body: walking legs, curling into a ball, rolling and
// uncurling, all frames of one strip.
#pragma once

#include "game/bugs/BugImg.h"

class Rolly : public BugImg
{
public:
    int mWalkSequence = 0;
    int mCurlSequence = 0;
    int mRollSequence = 0;
    int mUncurlSequence = 0;

    Rolly();

    static void LoadImages();
    void OnSequenceEvent(ObjBase* source) override;
    void Command(int code, int a, int b) override;

private:
    static Anim* sStrip;
};
