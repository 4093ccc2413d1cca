#include "game/bugs/CrawlerWalk.h"

#include <cmath>

#include "game/bugs/BugImg.h"
#include "game/bugs/BugKeys.h"
#include "game/shell/KeyModifier.h"
#include "game/bugs/BugObj.h"
#include "game/level/GridCell.h"
#include "game/level/PipeObj.h"

namespace
{
const float kPi = 3.1415927f;
}

int TurnSide(int heading, int next)
{
    if (next == ((heading + 1) & 3))
        return -1;
    if (next == ((heading + 3) & 3))
        return 1;
    return 0;
}

float HeadingAngle(int heading)
{
    switch (heading)
    {
    case HEADING_UP: return kPi / 2;
    case HEADING_RIGHT: return 0;
    case HEADING_DOWN: return -kPi / 2;
    case HEADING_LEFT: return kPi;
    default: return 0;
    }
}

float TurnRotation(int heading, int next, float rotation)
{
    if (heading < 0 || next < 0)
        return rotation;
    if (next == ((heading + 1) & 3))
        return rotation - kPi / 2;
    if (next == ((heading + 3) & 3))
        return rotation + kPi / 2;
    return rotation;
}

void BuildWalkSequence(BugObj* bug, WalkKeys* keys, int walkEvent, int cornerEvent, int turnEvent)
{
    KeyFrame* frames[3];
    int events[3] = {walkEvent, cornerEvent, turnEvent};
    for (int i = 0; i < 3; ++i)
    {
        frames[i] = NewKey(1, events[i]);
        Keyed(frames[i], PARAM_X, 0, MOD_INTERPOLATE);
        Keyed(frames[i], PARAM_Y, 0, MOD_INTERPOLATE);
        Keyed(frames[i], PARAM_ROTATION, 0, MOD_INTERPOLATE);
    }
    keys->mWalk = frames[0];
    keys->mCorner = frames[1];
    keys->mTurn = frames[2];
    keys->mSequence = AddKeySequence(bug, {frames[0], frames[1], frames[2]});
}

PipeObj* PipeUnderBug(const BugObj* bug)
{
    if (bug->mColumn < 0 || bug->mColumn > 39 || bug->mRow < 0 || bug->mRow > 31)
        return nullptr;
    return CellAt(bug->mColumn, bug->mRow).pipe;
}

PipeObj* CornerAhead(const BugObj* bug)
{
    PipeObj* pipe = PipeUnderBug(bug);
    if (!pipe || bug->mHeading < 0 || bug->mHeading > 3)
        return nullptr;
    return pipe->mLinks[bug->mHeading];
}

float DistanceToCorner(const BugObj* bug, const PipeObj* target)
{
    float dx = 31.0f * target->mColumn - bug->mParams[PARAM_X];
    float dy = 31.0f * target->mRow - bug->mParams[PARAM_Y];
    return std::sqrt(dx * dx + dy * dy);
}

float AimStretch(BugObj* bug, WalkKeys* keys, PipeObj* target, int nextHeading, float k, int turnFrames,
                 int walkEasing)
{
    float cornerX = 31.0f * target->mColumn;
    float cornerY = 31.0f * target->mRow;
    float angle = HeadingAngle(bug->mHeading);
    SetKeyValue(keys->mWalk, PARAM_X, bug->mParams[PARAM_X]);
    SetKeyValue(keys->mWalk, PARAM_Y, bug->mParams[PARAM_Y]);
    SetKeyValue(keys->mWalk, PARAM_ROTATION, angle);
    SetKeyValue(keys->mCorner, PARAM_X, cornerX);
    SetKeyValue(keys->mCorner, PARAM_Y, cornerY);
    SetKeyValue(keys->mCorner, PARAM_ROTATION, angle);
    SetKeyLength(keys->mTurn, 1);
    SetKeyValue(keys->mTurn, PARAM_X, cornerX);
    SetKeyValue(keys->mTurn, PARAM_Y, cornerY);
    SetKeyValue(keys->mTurn, PARAM_ROTATION, TurnRotation(bug->mHeading, nextHeading, angle));

    float d = DistanceToCorner(bug, target);
    SetKeyLength(keys->mWalk, 1 + static_cast<int>(k * d));
    SetKeyEasing(keys->mWalk, walkEasing);
    SetKeyLength(keys->mCorner, turnFrames);
    return d;
}

void CrawlerPreStep(BugObj* bug)
{
    bug->Update();
    if (bug->mSprite)
        bug->mSprite->Update();
}

int PlacedHeading(const BugObj* bug, int verticalHeading)
{
    PipeObj* pipe = PipeUnderBug(bug);
    if (pipe && pipe->mShape == PIPE_VERTICAL)
        return verticalHeading;
    return HEADING_RIGHT;
}

PipeObj* ChainRouteAhead(BugObj* segment)
{
    PipeObj* pipe = PipeUnderBug(segment);
    int h = segment->mHeading;
    if (!pipe || h < 0 || h > 3)
        return nullptr;
    if (!pipe->mRoute[h])
        pipe->mRoute[h] = pipe->mLinks[h];
    return pipe->mRoute[h];
}

int ChainDirection(int heading, PipeObj* corner)
{
    const int order[4] = {(heading + 1) & 3, (heading + 3) & 3, heading & 3, (heading + 2) & 3};
    for (int d : order)
        if (corner->mLinks[d])
            return d;
    return (heading + 2) & 3;
}
