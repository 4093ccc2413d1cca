// The walking rule of the bugs that crawl the pipes from corner to corner:
// the three-key walk sequence, the stretch to the next corner with its turn,
// the chains' remembered route and the heading arithmetic the crawlers and
// their sprites share.
#pragma once

class BugObj;
class KeyFrame;
class PipeObj;

struct WalkKeys
{
    int mSequence = 0;
    KeyFrame* mWalk = nullptr;
    KeyFrame* mCorner = nullptr;
    KeyFrame* mTurn = nullptr;
};

// -1 for a right turn, +1 for a left turn, 0 otherwise.
int TurnSide(int heading, int next);
float HeadingAngle(int heading);
float TurnRotation(int heading, int next, float rotation);

// The walk, corner and turn keys, each keying x, y and rotation towards the
// next; corner and turn keys 1 frame long until a stretch sets them.
void BuildWalkSequence(BugObj* bug, WalkKeys* keys, int walkEvent, int cornerEvent, int turnEvent);
// The pipe on the bug's cell, null outside the grid.
PipeObj* PipeUnderBug(const BugObj* bug);
// The corner the bug walks to along its heading; null for none.
PipeObj* CornerAhead(const BugObj* bug);
// Walk key from the bug's position to T's point over 1 + trunc(k x d)
// frames, the corner key turning on T for turnFrames, the turn key holding.
// Returns d.
float AimStretch(BugObj* bug, WalkKeys* keys, PipeObj* target, int nextHeading, float k, int turnFrames,
                 int walkEasing);
float DistanceToCorner(const BugObj* bug, const PipeObj* target);
// One update of the bug and one of its sprite.
void CrawlerPreStep(BugObj* bug);
// Heading right on a horizontal piece, up (or down) on a vertical one.
int PlacedHeading(const BugObj* bug, int verticalHeading);
// The corner a chain segment walks to from the pipe it stands on: the
// route remembered for its heading, written by the first segment to leave.
PipeObj* ChainRouteAhead(BugObj* segment);
// The chains' choice at a corner: right, left, straight, then back.
int ChainDirection(int heading, PipeObj* corner);
