// The rope of one shot: two arrows leave the aimed lattice point along its
// row or column toward the pipes at the span's ends, laying rope parts
// behind them; bugs test themselves against it, a plain rope snaps on
// contact. The same object shows the aiming preview.
#pragma once

#include "game/shell/ObjBase.h"

class EffectSet;
class KeyFrame;
class LightningBolt;
class PipeObj;

enum RopeState
{
    ROPE_IDLE = 0,
    ROPE_FLYING = 1,
    ROPE_COMPLETED = 2,
    ROPE_SNAPPING = 3,
    ROPE_PREVIEW = 4
};

const int kRopeParts = 120;

class RopeObj : public ObjBase
{
public:
    LightningBolt* mBolts[2] = {};
    ObjBase* mArrows[2] = {};
    KeyFrame* mFlightFrame[2] = {};
    KeyFrame* mStuckFrame[2] = {};
    KeyFrame* mEndFrame[2] = {};
    KeyFrame* mReturnFrame[2] = {};
    KeyFrame* mReturnEndFrame[2] = {};
    KeyFrame* mPreviewNear[2] = {};
    KeyFrame* mPreviewFar[2] = {};
    ObjBase* mParts[kRopeParts] = {};
    KeyFrame* mGatherFrom[kRopeParts] = {};
    KeyFrame* mGatherTo[kRopeParts] = {};
    PipeObj* mEndPipes[2] = {};
    int mStrikeTimers[2] = {};
    int mShotArrowKind = 0;
    bool mArrowFlying[2] = {true, true};
    int mCol = 0;
    int mRow = 0;
    float mPreviewDX = 0;
    float mPreviewDY = 0;
    int mSpanStart = 0;
    int mSpanEnd = 0;
    int mRopeState = ROPE_IDLE;
    int mVertical = 0;
    bool mCompleted = true;
    int mSnapTimer = 0;
    int mSeqPreview[2] = {};
    int mSeqFlight[2] = {};
    int mSeqReturn[2] = {};
    EffectSet* mEffectsA = nullptr;
    EffectSet* mEffectsB = nullptr;
    PipeObj* mSparkTargets[2] = {};
    ObjBase* mSnapMark = nullptr;
    // Arrivals of this shot (cleared by a restart and by completion).
    bool mArrived[2] = {};
    int mPartSequenceGather = 0;

public:
    RopeObj();
    ~RopeObj() override;

    void Restart() override;
    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;

    static void LoadImages();
    static void Launch(RopeObj* rope, bool vertical, int col, int row, int start, int end);
    static void ShowPreview(RopeObj* rope, int start, int end, bool vertical, int col, int row);
    static void HidePreview(RopeObj* rope);
    static int State(RopeObj* rope);
    static bool IsCompleted(RopeObj* rope);
    static int CheckBugHit();
    int HitTest(float x, float y, float w, float h);

private:
    void SetEndPipes();
    void LayOutParts(int sequence);
    void Snap(float x, float y);
    void MagicStrike(int arrow);
    void SetArrowStrip(int arrow);
};
