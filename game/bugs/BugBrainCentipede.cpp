#include "game/bugs/BugBrainCentipede.h"

#include <cmath>

#include "game/bugs/BugImg.h"
#include "game/bugs/BugKeys.h"
#include "game/bugs/Centipede.h"
#include "game/level/LevelObj.h"
#include "game/level/PipeObj.h"
#include "game/level/RopeObj.h"

namespace
{
// The point 15 units from (x, y) along a heading.
void Along(int heading, float distance, float* x, float* y)
{
    switch (heading)
    {
    case HEADING_UP: *y -= distance; break;
    case HEADING_RIGHT: *x += distance; break;
    case HEADING_DOWN: *y += distance; break;
    case HEADING_LEFT: *x -= distance; break;
    default: break;
    }
}

float Distance(float x0, float y0, float x1, float y1) { return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)); }
} // namespace

BugBrainCentipede::BugBrainCentipede() : BugBrainCrawler(3, 6, 0.17f)
{
    SetName("BugBrainCentipede");
    SetKindAndSize(BUG_CENTIPEDE, 4, 4);
}

BugImg* BugBrainCentipede::MakeSprite(int segmentKind) { return new Centipede(segmentKind); }

void BugBrainCentipede::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    mHeading = mNextHeading = PlacedHeading(this, HEADING_DOWN);
    Walk();
    Activate(this, false);
}

void BugBrainCentipede::Walk()
{
    int h = mHeading;
    PipeObj* corner = TurnAlongRoute();
    if (!corner)
        return;

    float qx = 31.0f * corner->mColumn;
    float qy = 31.0f * corner->mRow;
    float cornerX = qx, cornerY = qy;
    Along(h, -15, &cornerX, &cornerY);
    float turnX = qx, turnY = qy;
    Along(mNextHeading, 15, &turnX, &turnY);
    float angle = HeadingAngle(h);
    float x = mParams[PARAM_X];
    float y = mParams[PARAM_Y];

    SetKeyValue(mWalk.mWalk, PARAM_X, x);
    SetKeyValue(mWalk.mWalk, PARAM_Y, y);
    SetKeyValue(mWalk.mWalk, PARAM_ROTATION, angle);
    SetKeyValue(mWalk.mCorner, PARAM_X, cornerX);
    SetKeyValue(mWalk.mCorner, PARAM_Y, cornerY);
    SetKeyValue(mWalk.mCorner, PARAM_ROTATION, angle);
    SetKeyValue(mWalk.mTurn, PARAM_X, turnX);
    SetKeyValue(mWalk.mTurn, PARAM_Y, turnY);
    SetKeyValue(mWalk.mTurn, PARAM_ROTATION, TurnRotation(h, mNextHeading, angle));
    SetKeyLength(mWalk.mTurn, 1);

    float walkDistance = Distance(x, y, cornerX, cornerY);
    SetKeyLength(mWalk.mWalk, 1 + static_cast<int>(2.35f * walkDistance));
    SetKeyLength(mWalk.mCorner, 1 + static_cast<int>(2.35f * Distance(cornerX, cornerY, turnX, turnY)));

    float cells = walkDistance / 31;
    mLongRun = cells > 5 ? static_cast<int>(cells / 5) : 0;
    if (mLongRun > 0 && mSprite)
        mSprite->Command(110, 0, 0);
    PlaySequence(mWalk.mSequence);
}

bool BugBrainCentipede::Update()
{
    if (!BugObj::Update())
        return false;
    if (gCurrentLevel && RopeObj::State(gCurrentLevel->mRope) == ROPE_FLYING)
    {
        for (int i = 0; i < 3; ++i)
        {
            if (!BugObj::Update())
                return false;
            if (mSprite)
                mSprite->Update();
        }
    }
    return true;
}

int BugBrainCentipede::EndStun()
{
    SendStunEnd(this, BugObj::EndStun(), true);
    return 0;
}

int BugBrainCentipede::Kill(bool chain, bool animate, bool mark)
{
    if (CrawlerKill(this, &mDeath, chain, animate, mark, 80, 21, 8, false) == 0)
        return 0;
    mStunFrames = 0;
    return 1;
}
