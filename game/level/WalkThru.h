// The tutorial hint of the first three levels: a bubble under the scene
// root showing one step's picture at a time; each step waits for a reported
// event (shot, lost life, kill, landed fill, flip, level end) or its timer,
// then the bubble shrinks away and pops in again with the next step.
#pragma once

#include <initializer_list>

#include "game/level/WalkThruStep.h"
#include "game/shell/ObjBase.h"

const int kWalkThruMaxSteps = 16;
const int kWalkThruPictureCount = 9;

// Key-frame event ids of the two sequences.
const int kWalkThruShownEvent = 98;
const int kWalkThruGoneEvent = 99;

class WalkThru : public ObjBase
{
public:
    bool mCloseAtEnd;
    int mFiredTrigger;
    int mShowSequence;
    int mHideSequence;
    int mTriggerFlags[kWalkThruTriggerCount];
    WalkThruStep* mCurrentStep;
    WalkThruStep* mSteps[kWalkThruMaxSteps];
    int mStepCount;

public:
    WalkThru();
    ~WalkThru() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;

    static void LoadImages();
    static void StartLevel0Hints();
    static void StartLevel1Hints();
    static void StartLevel2Hints();
    // The chain of level 0, 1 or 2; nothing for other levels.
    static void StartForLevel(int level);
    // The level is over: the hint closes with its next hide.
    static void EndActive();

    // Reports for the active hint; each does nothing while there is none.
    static void NoteShot();
    static void NoteLifeLost();
    static void NoteBugKilled();
    static void NoteFillLanded();
    static void NoteFlip();
    static void NoteLevelOver();
    static void NoteTimeout();

private:
    void BuildSequences();
    // Makes first current and the hint the active one; the steps of the
    // chain are given in any order, each at most once.
    void Begin(WalkThruStep* first, std::initializer_list<WalkThruStep*> steps);
    void ShowStep(WalkThruStep* step);
    void End();
    static void Raise(int trigger);
};

extern WalkThru* gWalkThru;
// "images/walkthru/text01" to "text09", loaded by WalkThru::LoadImages.
extern Anim* gWalkThruPictures[kWalkThruPictureCount];
