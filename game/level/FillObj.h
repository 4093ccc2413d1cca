// The fill square of one lattice point: its net and preview marker while
// the player aims, and once a fill wave takes it, its piece of the section's
// fill picture flying in, the filled count, the pipe wobble at its corners
// and the short filled mark that kills bugs around it.
#pragma once

#include "game/level/CellRest.h"
#include "game/shell/ObjBase.h"

#include <cstdint>

class BonusCoin;
class PipeObj;

class FillObj : public ObjBase
{
public:
    int32_t mColumn = 0;
    int32_t mRow = 0;
    int32_t mSide = 0;
    bool mMarkerShown = false;
    bool mQueued = false;
    bool mKilling = false;
    int32_t mInField = 0;
    int32_t mHasCornerPipes = 0;
    PipeObj* mCornerPipes[3] = {};
    int32_t mCornerPipeCount = 0;
    bool mLastCell = false;
    BonusCoin* mCoin = nullptr;
    int32_t mPassId = 0;
    ObjBase* mMarker = nullptr;
    ObjBase* mPicture = nullptr;
    KeyFrame* mLandingKey = nullptr;
    KeyFrame* mMarkerKeys[2] = {};
    KeyFrame* mPictureFlyKey = nullptr;
    KeyFrame* mFadeKey = nullptr;
    KeyFrame* mPictureFadeKey = nullptr;
    CellRest mRest;

    // Sequence indices of the square itself, of its picture and marker.
    enum
    {
        SEQ_APPEAR = 0,
        SEQ_FADE = 1,
        SEQ_HIGHLIGHT = 2,
        SEQ_UNHIGHLIGHT = 3,
        SEQ_PICTURE_FILL = 0,
        SEQ_PICTURE_FADE = 1,
        SEQ_MARKER_PREVIEW = 0,
        SEQ_MARKER_ASSEMBLE = 1,
    };

    // The marker, the picture and every sequence are made here.
    explicit FillObj(int theCol = 0, int theRow = 0);
    ~FillObj() override;
    void Restart() override;
    void OnSequenceEvent(ObjBase* obj) override;
    bool Update() override;

    static void LoadImages();

    void BuildMarker();
    void BuildSequences();
    void BuildPictureSequences();

    void ShowMarker(int theA, int theB);
    void HideMarker();
    void QueueFill(int theA, int theB);
    void ActivateIfInField();
    void SetInField(int theFlag);
    void ApplyInField();
    void FadeOut();
    void SetCoin(BonusCoin* theCoin);
    void SetPictureFrame();
    void FindCornerPipes();
    void AddCornerPipe(PipeObj* thePipe, float theDX, float theDY);
    void WobbleCornerPipes();
    bool IsQueued() const { return mQueued; }
    bool IsKilling() const { return mKilling; }

private:
    // Filled and settled: the net hidden, the piece held in place, no fly
    // and nothing left to wobble.
    bool AtRest() const;
    void SendMarkerOff(int theBaseLength, int theSpread, int theDelayStep);
    bool IsPlaying(int theSequence) const;
};

FillObj* CreateFillCell(int theCol, int theRow);

extern Anim* gNetFlyStrip;
