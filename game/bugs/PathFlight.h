// What the fly and the moth share: the dart sequence they walk the field
// with, the flight sequence along a traced path, and the landing test.
#pragma once

class BugObj;
class KeyFrame;
struct MotionPath;

enum FlightState
{
    FLIGHT_WALKING = 0,
    FLIGHT_FLEEING = 1,
    FLIGHT_LANDED = 2
};

struct PathFlightKeys
{
    int mDartSequence = 0;
    int mPathSequence = 0;
    KeyFrame* mDartKey = nullptr;
    KeyFrame* mDartEndKey = nullptr;
    KeyFrame* mPathKey = nullptr;
    KeyFrame* mSettleKey = nullptr;
    KeyFrame* mLandKey = nullptr;
};

// Each class's two loaded flight paths; the brains use slot 0.
extern MotionPath* gFlyPaths[2];
extern MotionPath* gMothPaths[2];
void LoadFlightPaths(MotionPath** paths, const char* picture);

void BuildDartSequence(BugObj* bug, PathFlightKeys* keys);
void BuildPathSequence(BugObj* bug, PathFlightKeys* keys, const MotionPath* path, int pathFrames);
// A dart of the given length along angle, speed easing from start to end.
void AimDart(BugObj* bug, PathFlightKeys* keys, float angle, int length, float startSpeed, float endSpeed);
// A path can be flown when it has at least two points (the settle key
// reads the last one).
bool PathFlyable(const MotionPath* path);
// Aims the flight sequence from the bug's position along the path and plays
// it; the caller has checked PathFlyable.
void StartPathFlight(BugObj* bug, PathFlightKeys* keys, const MotionPath* path, int pathFrames, float* startX,
                     float* startY, float* startRotation);
// The bug's cell is off the grid, claimed or has a pipe.
bool OnUnsafeCell(const BugObj* bug);
// The take-off test: the monkey moving its aim right or down within 124.
bool MonkeyScares(BugObj* bug);
