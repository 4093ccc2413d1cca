// The common part of the rainstorm, the hurricane and the earthquake: a
// screen full of objects that glide and loop under the scene root, a
// count-down, and a stopping phase in which each object finishes its fall.
#pragma once

#include "game/bugs/Bonus.h"

class FallingPiece;
class KeyFrame;

class BonusFalling : public Bonus
{
public:
    static const int kMaxPieces = 50;
    FallingPiece* mPieces[kMaxPieces] = {};
    int mPieceCount = 0;
    bool mStopping = false;
    int mCountDown = -99;
    bool mDimmed = false;
    int mLeft = 0;
    // The sound that loops while the objects fall.
    const int mLoopSound;

    explicit BonusFalling(int loopSound) : mLoopSound(loopSound) {}
    ~BonusFalling() override;
    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;

    // A piece is being deleted.
    void Forget(FallingPiece* piece);

protected:
    // Makes piece i under the scene root with its glide key frame and a
    // 1-frame key frame (event 4) that loops back to it.
    FallingPiece* AddPiece(Anim* strip, KeyFrame* glide, KeyFrame* end);
    virtual void Respawn(FallingPiece* piece) = 0;
    // The pipe pieces' strip, which the debris and the rocks show.
    static Anim* PipeStrip();
    // The count-down's value after its decrement.
    virtual void OnCount(int) {}
    void StartPieces();
    void StopPieces();
    // The common Stop; false when the bonus was not active (then reset).
    bool StopFalling(int left, bool undim);
    void EndWholeScreen();
};
