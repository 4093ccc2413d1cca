// The base of the bugs that crawl the pipes corner to corner by one walk
// sequence, chains included: the heading planned for the next corner, the
// walk and death keys, and the spawn and key events they all handle alike.
#pragma once

#include "game/bugs/BugBrainShared.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/CrawlerWalk.h"

class BugBrainCrawler : public BugObj
{
public:
    int mNextHeading = HEADING_RIGHT;
    WalkKeys mWalk;
    DeathKeys mDeath;

    void OnSequenceEvent(ObjBase* source) override;
    void Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev) override;
    void PreStep() override { CrawlerPreStep(this); }
    void Retire() override { RetireBug(this); }
    bool Stun(int kind, int frames) override { return StunBodyA(this, kind, frames); }
    void BuildLeave() override { BuildLeaveSequence(this, mLeaveEvent); }
    void BuildDeath() override { BuildCrawlerDeath(this, &mDeath, mLeaveEvent + 1, mDeathGravity); }

    void BuildWalk() { BuildWalkSequence(this, &mWalk, mWalkEvent, mWalkEvent + 1, mWalkEvent + 2); }

protected:
    // The walk, corner and turn keys raise walkEvent and the two after it;
    // the leave ends with leaveEvent, the death's second key raises the next.
    BugBrainCrawler(int walkEvent, int leaveEvent, float deathGravity);

    // The sprite for the segment kind; Spawn puts it under the brain.
    virtual BugImg* MakeSprite(int segmentKind) = 0;
    // On the turn key, once the planned heading is the one walked.
    virtual void OnTurnKey() = 0;

    // The corner ahead with the planned heading taken and the next one
    // chosen there; null, and nothing changed, where no corner lies ahead.
    PipeObj* TurnAhead(bool random, bool excludeReverse);
    // The corner ahead along the chain's remembered route, with the planned
    // heading taken and the next one chosen there from the heading walked so
    // far; null, and nothing changed, where the route ends.
    PipeObj* TurnAlongRoute();
    // A crawler drawn beside its pipe crosses it before a right turn from
    // the near side and before a left turn from the far side.
    bool SwitchesSides(int heading) const;

private:
    int mWalkEvent;
    int mLeaveEvent;
    float mDeathGravity;
};
