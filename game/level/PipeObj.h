// The pipe piece of one lattice point: its shape, look and links to the
// next corners, and its animations (arrival from below, gathering into the
// morph pictures, settling, falling away, the wall flash and the wobble).
#pragma once

#include "game/level/CellRest.h"
#include "game/level/PipeShape.h"
#include "game/shell/ObjBase.h"

#include <cstdint>

struct MorphPoint;

class PipeObj : public ObjBase
{
public:
    static constexpr int kNoPipeLook = 11;

    int32_t mShape = PIPE_UNSET;
    int32_t mColumn = 0;
    int32_t mRow = 0;
    int32_t mPipeLook = kNoPipeLook;
    bool mArrived = false;
    bool mMorphed = false;
    PipeObj* mLinks[4] = {};
    PipeObj* mRoute[4] = {};

    // Key frames the level and the fill cells retarget, and sequence indices.
    KeyFrame* mFlashKey = nullptr;
    KeyFrame* mFlashRestKey = nullptr;
    KeyFrame* mArrivalWaitKey = nullptr;
    KeyFrame* mArrivalRiseKey = nullptr;
    KeyFrame* mArrivalDriftKey = nullptr;
    KeyFrame* mArrivalEndKey = nullptr;
    KeyFrame* mSettleKey[2] = {};     // pipe, no pipe
    KeyFrame* mStatsKey[2] = {};      // pipe, no pipe: the flight
    KeyFrame* mStatsSpinKey[2] = {};
    KeyFrame* mWobbleOutKey = nullptr;
    int mFlashSequence = -1;
    int mArrivalSequence = -1;
    int mSettleSequence[2] = {-1, -1};
    int mStatsSequence[2] = {-1, -1};
    int mFallSequence = -1;
    int mWobbleSequence = -1;
    float mWobbleX = 0;
    float mWobbleY = 0;
    float mMorphOffset[2][2] = {};
    float mDriftY = 0;
    MorphPoint* mMorphPoints[2] = {};
    CellRest mRest;

    // Every sequence is built here, so any piece can play all of them.
    explicit PipeObj(int theCol = 0, int theRow = 0);
    ~PipeObj() override;
    void Restart() override;
    void OnSequenceEvent(ObjBase* obj) override;
    // A piece resting on a key that only sets its place is not stepped.
    bool Update() override;

    static void LoadImages();

    void BuildSequences();
    void SetLook();
    void BuildLinks();
    void SetShape(int theShape) { mShape = theShape; }
    bool IsArrived() const { return mArrived; }
    bool IsMorphDone() const { return mMorphed; }
    bool HasPipe() const { return mPipeLook != kNoPipeLook; }

    void ResetForLevel();
    void SetArrivalWait();
    void PickMorphPoints();
    void StartStatsMorph();
    void StartFallAway();
    void Resettle();
    void SetWobble(float theDX, float theDY);
    void StartWobble();
    // A new wall point: flash in after theDelay frames (none for an end).
    void StartWallFlash(int theDelay, bool theEnd);

private:
    void PlaySettle();
    void SetPointTargets(int thePicture, KeyFrame* theKey, bool theColour);
};

// A new piece of a lattice point, made once at loading.
PipeObj* CreatePipe(int theCol, int theRow);
// Links of every pipe walked over the active pieces (after a wall).
void RebuildAllLinks();

extern Anim* gPipeStrip;
// Sound 68 plays once while the pieces rise and once while they fall.
extern bool gPipeSoundPlayed;
