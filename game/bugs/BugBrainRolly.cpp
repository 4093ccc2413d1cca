#include "game/bugs/BugBrainRolly.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/Rolly.h"
#include "game/shell/EffectSet.h"

BugBrainRolly::BugBrainRolly()
{
    SetName("BugBrainRolly");
    SetKindAndSize(BUG_ROLLY, 1, 1);
    CreateEffectSet();
    mEffectSet->CreatePreset3(-1);
}

void BugBrainRolly::Spawn(int segmentKind, int spacing, BugObj* leader, BugObj* prev)
{
    BugObj::Spawn(segmentKind, spacing, leader, prev);
    SetSpawnSpacing(spacing);
    mSprite = new Rolly();
    mSprite->SetParent(this, nullptr);
    BuildWalk();
    BuildCurl();
    Activate(this, false);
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
    PipeObj* target = CornerAhead(this);
    if (!target)
        return;
    mHeading = mNextHeading;
    mNextHeading = ChooseDirection(this, target, random, true);
    AimStretch(this, &mWalk, target, mNextHeading, mFramesPerUnit, mRolling ? 3 : 15, 0);
    PlaySequence(mWalk.mSequence);
}

int BugBrainRolly::Kill(bool chain, bool animate, bool mark)
{
    return CrawlerKill(this, &mDeath, chain, animate, mark, 80, 21, 8, false);
}

void BugBrainRolly::OnSequenceEvent(ObjBase* source)
{
    if (!mPlaced || !source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 2:
    case 3: break;
    case 4:
        mHeading = mNextHeading;
        Walk(true);
        break;
    case 5:
        Walk(true);
        if (mEffectSet && mSprite)
            mEffectSet->FirePreset3(mSprite->mParams[PARAM_X], mSprite->mParams[PARAM_Y]);
        RequestSound(55, 0);
        break;
    case 6: DeleteLater(); break;
    case 7: SetDeathPositions(this, &mDeath); break;
    default: BugObj::OnSequenceEvent(source); break;
    }
}
