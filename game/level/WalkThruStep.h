// One picture of a tutorial hint: where it shows, which triggers it reacts
// to and the step each of them leads to, and an optional 200-frame timer.
// Plain record owned by its hint.
#pragma once

class Anim;

const int kWalkThruTriggerCount = 9;

enum WalkThruTrigger
{
    TRIGGER_NONE = 0,
    TRIGGER_SHOT = 1,
    TRIGGER_LIFE_LOST = 2,
    TRIGGER_BUG_KILLED = 3,
    TRIGGER_FILL_LANDED = 4,
    TRIGGER_FLIP = 5,
    TRIGGER_LEVEL_OVER = 6,
    TRIGGER_UNUSED = 7,
    TRIGGER_TIMEOUT = 8
};

const int kWalkThruTimeout = 200;

class WalkThruStep
{
public:
    Anim* mPicture;
    float mX;
    float mY;
    int mCountdown;
    int mListens[kWalkThruTriggerCount];
    WalkThruStep* mNext[kWalkThruTriggerCount];

public:
    WalkThruStep();

    static void SetPosition(WalkThruStep* step, float x, float y);
    static WalkThruStep* AddTrigger(WalkThruStep* step, int trigger, WalkThruStep* next);
    // Null for a negative trigger or one the step does not listen to.
    static WalkThruStep* NextStep(WalkThruStep* step, int trigger);
    static void Tick(WalkThruStep* step);
};
