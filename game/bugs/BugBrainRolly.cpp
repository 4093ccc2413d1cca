#include "game/bugs/BugBrainRolly.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/Rolly.h"
#include "game/shell/EffectSet.h"

BugBrainRolly::BugBrainRolly() : BugBrainCrawler(2, 6, 0.18f)
{
    SetName("BugBrainRolly");
    SetKindAndSize(BUG_ROLLY, 1, 1);
    CreateEffectSet();
    mEffectSet->CreatePreset3(-1);
}

BugImg* BugBrainRolly::MakeSprite(int) { return new Rolly(); }

void BugBrainRolly::Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev)
{
    BugBrainCrawler::Spawn(segmentKind, spacing, leader, prev);
    BuildCurl();
}

void BugBrainRolly::BuildCurl()
{
    KeyFrame* curl = NewKey(200);
    KeyFrame* done = NewKey(1, 5);
    mCurlSequence = AddKeySequence(this, {curl, done});
}

void BugBrainRolly::PlaceAtCell(int column, int row)
{
    BugObj::PlaceAtCell(column, row);
    mHeading = mNextHeading = PlacedHeading(this, HEADING_UP);
    Walk(false);
    Activate(this, false);
}

void BugBrainRolly::Walk(bool random)
{
    if (mSprite)
    {
        if (!mRolling && mRollCount == 0)
        {
            mSprite->Command(107, 0, 0);
            mFramesPerUnit = 0.18f;
            mRolling = 1;
            mRollCount = 4;
            PlaySequence(mCurlSequence);
            return;
        }
        if (mRolling && mRollCount >= 1)
        {
            mRollCount -= 1;
        }
        else if (mRolling && mRollCount == 0)
        {
            mSprite->Command(108, 0, 0);
            mFramesPerUnit = 3;
            mRolling = 0;
        }
    }
    PipeObj* target = TurnAhead(random, true);
    if (!target)
        return;
    AimStretch(this, &mWalk, target, mNextHeading, mFramesPerUnit, mRolling ? 3 : 15, 0);
    PlaySequence(mWalk.mSequence);
}

int BugBrainRolly::Kill(bool chain, bool animate, bool mark)
{
    return CrawlerKill(this, &mDeath, chain, animate, mark, 80, 21, 8, false);
}

// The curl's end walks on; the crawler's events are the others.
void BugBrainRolly::OnSequenceEvent(ObjBase* source)
{
    if (!(mPlaced && source && source->mCurrentKeyFrame && source->mCurrentKeyFrame->mEventId == 5))
    {
        BugBrainCrawler::OnSequenceEvent(source);
        return;
    }
    Walk(true);
    if (mEffectSet && mSprite)
        mEffectSet->FirePreset3(mSprite->mParams[PARAM_X], mSprite->mParams[PARAM_Y]);
    RequestSound(55, 0);
}
