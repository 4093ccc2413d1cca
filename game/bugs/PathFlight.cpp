#include "game/bugs/PathFlight.h"

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyModifier.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/FlyerGrid.h"
#include "game/level/Player.h"
#include "game/shell/MotionPath.h"

MotionPath* gFlyPaths[2] = {nullptr, nullptr};
MotionPath* gMothPaths[2] = {nullptr, nullptr};

void LoadFlightPaths(MotionPath** paths, const char* picture)
{
    for (int i = 0; i < 2; ++i)
    {
        if (!paths[i])
            paths[i] = new MotionPath();
        paths[i]->Init();
        paths[i]->LoadFromImage(picture);
    }
}

void BuildDartSequence(BugObj* bug, PathFlightKeys* keys)
{
    KeyFrame* dart = NewKey(50);
    Keyed(dart, PARAM_X, 0, MOD_MOVE_X);
    Keyed(dart, PARAM_Y, 0, MOD_MOVE_Y);
    Keyed(dart, PARAM_SPEED, 0.8f, MOD_INTERPOLATE);
    Keyed(dart, PARAM_HEADING, 0, MOD_INTERPOLATE);
    Keyed(dart, PARAM_ROTATION, 0, MOD_HEADING);
    KeyFrame* end = NewKey(1, 7);
    Keyed(end, PARAM_X, 0, MOD_MOVE_X);
    Keyed(end, PARAM_Y, 0, MOD_MOVE_Y);
    Keyed(end, PARAM_SPEED, 0.6f, MOD_SET);
    Keyed(end, PARAM_HEADING, 0, MOD_INTERPOLATE);
    Keyed(end, PARAM_ROTATION, 0, MOD_HEADING);
    keys->mDartKey = dart;
    keys->mDartEndKey = end;
    keys->mDartSequence = AddKeySequence(bug, {dart, end});
}

void BuildPathSequence(BugObj* bug, PathFlightKeys* keys, const MotionPath* path, int pathFrames)
{
    int last = path && path->mCount > 0 ? path->mCount - 1 : 0;
    KeyFrame* flight = NewKey(pathFrames, 3);
    Keyed(flight, PARAM_X, 0, MOD_TABLE, 0, 0, 0, path ? path->mX : nullptr);
    Keyed(flight, PARAM_Y, 0, MOD_TABLE, 0, 0, 0, path ? path->mY : nullptr);
    Keyed(flight, PARAM_ROTATION, 0, MOD_TABLE, 0, 0, 0, path ? path->mHeading : nullptr);
    Keyed(flight, PARAM_TABLE_POS, 0, MOD_INTERPOLATE);
    KeyFrame* settle = NewKey(20, 4);
    Keyed(settle, PARAM_X, 0, MOD_INTERPOLATE);
    Keyed(settle, PARAM_Y, 0, MOD_INTERPOLATE);
    Keyed(settle, PARAM_ROTATION, 0, MOD_INTERPOLATE);
    Keyed(settle, PARAM_TABLE_POS, static_cast<float>(last), MOD_SET);
    KeyFrame* land = NewKey(1, 5);
    Keyed(land, PARAM_X, 0, MOD_SET);
    Keyed(land, PARAM_Y, 0, MOD_SET);
    Keyed(land, PARAM_ROTATION, 0, MOD_SET);
    keys->mPathKey = flight;
    keys->mSettleKey = settle;
    keys->mLandKey = land;
    keys->mPathSequence = AddKeySequence(bug, {flight, settle, land});
}

void AimDart(BugObj* bug, PathFlightKeys* keys, float angle, int length, float startSpeed, float endSpeed)
{
    SetKeyLength(keys->mDartKey, length);
    SetKeyValue(keys->mDartKey, PARAM_HEADING, angle);
    SetKeyValue(keys->mDartKey, PARAM_SPEED, startSpeed);
    SetKeyValue(keys->mDartEndKey, PARAM_HEADING, angle);
    SetKeyValue(keys->mDartEndKey, PARAM_SPEED, endSpeed);
    bug->PlaySequence(keys->mDartSequence);
}

bool PathFlyable(const MotionPath* path) { return path && path->mCount >= 2; }

void StartPathFlight(BugObj* bug, PathFlightKeys* keys, const MotionPath* path, int pathFrames, float* startX,
                     float* startY, float* startRotation)
{
    *startX = bug->mParams[PARAM_X];
    *startY = bug->mParams[PARAM_Y];
    *startRotation = bug->mParams[PARAM_ROTATION];
    SetKeyLength(keys->mPathKey, pathFrames);
    SetKeyValue(keys->mPathKey, PARAM_X, *startX);
    SetKeyValue(keys->mPathKey, PARAM_Y, *startY);
    SetKeyValue(keys->mSettleKey, PARAM_X, *startX);
    SetKeyValue(keys->mSettleKey, PARAM_Y, *startY);
    SetKeyValue(keys->mSettleKey, PARAM_ROTATION, path->mHeading[path->mCount - 1]);
    SetKeyValue(keys->mLandKey, PARAM_X, *startX);
    SetKeyValue(keys->mLandKey, PARAM_Y, *startY);
    SetKeyValue(keys->mLandKey, PARAM_ROTATION, *startRotation);
    bug->PlaySequence(keys->mPathSequence);
}

bool OnUnsafeCell(const BugObj* bug)
{
    int column = FlyerCell(bug->mParams[PARAM_X]);
    int row = FlyerCell(bug->mParams[PARAM_Y]);
    return FlyerCellBlocked(column, row, true);
}

bool MonkeyScares(BugObj* bug)
{
    return gCurrentPlayer && Player::AimMotion() >= 1 && Player::IsNear(bug, 124);
}
