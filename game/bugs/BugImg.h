// A bug's visible body, a scene child of its behaviour object: it plays the
// body's own loops and the stun displays, driven only by the sprite command
// codes 100 to 113. The base owns the spin stars and the shock ring.
#pragma once

#include "game/shell/ObjBase.h"

class Anim;

class BugImg : public ObjBase
{
public:
    int mStarsSequence = 0;
    int mRingSequence = 0;
    ObjBase* mStars = nullptr;
    ObjBase* mRing = nullptr;
    bool mDancing = false;

    BugImg();
    ~BugImg() override = default;

    void Command(int code, int a, int b) override;

    static void LoadImages();
    static Anim* sStarsStrip;
    static Anim* sRingStrip;
};

// The sprite strips load with filtered stretching at the screen scale.
Anim* LoadBugStrip(const char* name, int cellW, int cellH, int frames);
