#include "game/bugs/BugBrainAnt.h"

#include "game/bugs/Ant.h"

BugBrainAnt::BugBrainAnt() : BugBrainCrawler(2, 5, 0.17f)
{
    SetName("BugBrainAnt");
    SetKindAndSize(BUG_ANT, 2, 2);
}

BugImg* BugBrainAnt::MakeSprite(int)
{
    Ant* sprite = new Ant();
    sprite->SetBrain(this);
    return sprite;
}

void BugBrainAnt::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    mHeading = mNextHeading = PlacedHeading(this, HEADING_UP);
    Walk(false);
    Activate(this, false);
}

void BugBrainAnt::Walk(bool random)
{
    PipeObj* target = TurnAhead(random, true);
    if (!target)
        return;
    AimStretch(this, &mWalk, target, mNextHeading, 3, 88, 0);
    if (SwitchesSides(mHeading))
    {
        mSprite->Command(106, 0, 0);
        mTurnState = 2;
    }
    PlaySequence(mWalk.mSequence);
}

void BugBrainAnt::Replan(PipeObj* target)
{
    mNextHeading = ChooseDirection(this, target, false, true);
    AimStretch(this, &mWalk, target, mNextHeading, 1.5f, 69, 0);
}

void BugBrainAnt::OnRopeNear(bool vertical, float x, float y)
{
    Ant* sprite = static_cast<Ant*>(mSprite);
    if (!mAlive || mTurnState != 0 || !sprite || !sprite->mWalking)
        return;
    float ownX = mParams[PARAM_X];
    float ownY = mParams[PARAM_Y];
    bool ahead = vertical ? ((mHeading == HEADING_RIGHT && x > ownX) || (mHeading == HEADING_LEFT && x < ownX))
                          : ((mHeading == HEADING_UP && y < ownY) || (mHeading == HEADING_DOWN && y > ownY));
    if (ahead)
    {
        mHeading = (mHeading + 2) & 3;
        PipeObj* target = CornerAhead(this);
        if (!target)
            return;
        Replan(target);
        sprite->Flip();
        sprite->SetParam(PARAM_SCALE_Y, -sprite->mBaseParams[PARAM_SCALE_Y]);
        PlaySequence(mWalk.mSequence);
    }
    else
    {
        PipeObj* target = CornerAhead(this);
        if (!target)
            return;
        Replan(target);
        PlaySequence(mWalk.mSequence);
    }
}

int BugBrainAnt::Kill(bool chain, bool animate, bool mark)
{
    return CrawlerKill(this, &mDeath, chain, animate, mark, 80, 21, 8, false);
}

// Entering the corner key, the ant turns; the crawler's events are the others.
void BugBrainAnt::OnSequenceEvent(ObjBase* source)
{
    if (mPlaced && source && source->mCurrentKeyFrame && source->mCurrentKeyFrame->mEventId == 3)
        mTurnState = 1;
    else
        BugBrainCrawler::OnSequenceEvent(source);
}
