// The screen after the last section: a backdrop spins in over the level,
// rows of cheering monkeys, a trophy with turning coronas, hearts, confetti,
// a sign, fireworks and cheers under the victory music until a click.
// Built inactive with a late level; the level starts it when the game is won.
#pragma once

#include "game/shell/ObjBase.h"

class FireWorks;

const int kVictoryFireWorks = 12;
const int kVictoryConfetti = 120;
const int kVictoryHearts = 4;
// Frames after the start before fireworks, cheers and clicks are taken.
const int kVictoryDelay = 300;

class Victory : public ObjBase
{
public:
    ObjBase* mMonkeyRows[3];
    ObjBase* mCoronas[2];
    ObjBase* mTrophy;
    bool mClosing;
    bool mMusicStarted;
    int mDelay;
    FireWorks* mFireWorks[kVictoryFireWorks];
    ObjBase* mSign;

public:
    Victory();
    // Switches the music to track 5 when the victory music was started.
    ~Victory() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;

    static void Start(Victory* victory);
    // Set once the player has clicked the victory away.
    static bool IsClosing(Victory* victory);

private:
    void BuildSequences();
    void BuildMonkeys();
    void BuildTrophy();
    void BuildConfetti();
    void BuildHearts();
    void BuildSign();
};
