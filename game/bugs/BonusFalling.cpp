#include "game/bugs/BonusFalling.h"

#include "game/bugs/BugKeys.h"
#include "game/bugs/BugObj.h"
#include "game/bugs/FallingPiece.h"
#include "game/shell/Anim.h"
#include "game/shell/KeyFrame.h"

// A storm deleted with its level (the program closed mid-level) takes its
// loop sound and its slow-down with it.
BonusFalling::~BonusFalling()
{
    if (IsActive())
    {
        StopLoopSound(mLoopSound);
        BugObj::SetSlowDown(0);
    }
    for (int i = 0; i < mPieceCount; ++i)
        if (FallingPiece* piece = mPieces[i])
        {
            piece->mBonus = nullptr;
            delete piece;
        }
}

Anim* BonusFalling::PipeStrip() { return LoadAnim("images/pipes01", 2, false, 33, 33, 16, false); }

void BonusFalling::Forget(FallingPiece* piece)
{
    for (int i = 0; i < mPieceCount; ++i)
        if (mPieces[i] == piece)
            mPieces[i] = nullptr;
}

FallingPiece* BonusFalling::AddPiece(Anim* strip, KeyFrame* glide, KeyFrame* end)
{
    FallingPiece* piece = new FallingPiece();
    piece->mBonus = this;
    piece->SetParent(gSceneRoot, nullptr);
    piece->mStrip = strip;
    piece->SetEventTarget(this);
    AddKeySequence(piece, {glide, end}, glide);
    piece->Deactivate(piece);
    mPieces[mPieceCount++] = piece;
    return piece;
}

void BonusFalling::StartPieces()
{
    for (int i = 0; i < mPieceCount; ++i)
        if (FallingPiece* piece = mPieces[i])
        {
            piece->PlaySequence(0);
            piece->Activate(piece, false);
        }
}

void BonusFalling::StopPieces()
{
    for (int i = 0; i < mPieceCount; ++i)
        if (FallingPiece* piece = mPieces[i])
            piece->Deactivate(piece);
}

void BonusFalling::OnSequenceEvent(ObjBase* source)
{
    bool piece = source != nullptr && source != this && source->mCurrentKeyFrame != nullptr &&
                 source->mCurrentKeyFrame->mEventId == 4;
    if (!piece)
    {
        Bonus::OnSequenceEvent(source);
        return;
    }
    if (!mStopping)
    {
        Respawn(static_cast<FallingPiece*>(source));
        return;
    }
    source->Deactivate(source);
    if (--mLeft <= 1)
        Reset(); // the last piece still falling goes with it
}

bool BonusFalling::Update()
{
    if (!Bonus::Update())
        return false;
    if (StepCountDown(mCountDown))
        OnCount(mCountDown);
    return true;
}

bool BonusFalling::StopFalling(int left, bool undim)
{
    mCountDown = -99;
    mLeft = left;
    if (!IsActive())
    {
        Reset();
        return false;
    }
    StopLoopSound(mLoopSound);
    if (mStopping)
        return true;
    mStopping = true;
    if (undim)
        UndimBackDrop(mDimmed);
    BugObj::SetSlowDown(0);
    return true;
}

void BonusFalling::EndWholeScreen()
{
    mCountDown = -99;
    mStopping = false;
    UndimBackDrop(mDimmed);
    StopLoopSound(mLoopSound);
    StopPieces();
    BugObj::SetSlowDown(0);
}
