// The section map: one icon per section, an X stamped on each section
// already behind the player with faint dots between them, then a path of
// arrows from the previous section to the current one ending in a pulsing
// dot. The first click folds it away; while it lives only objects at depth
// 300 or more take the mouse.
#pragma once

#include "game/shell/ObjBase.h"

const int kMapSections = 14;
const int kMapDots = 128;
const float kMapHitDepth = 300;
const int kMapDotSpacing = 32;
const int kMapHeadDelay = 50;

class Map : public ObjBase
{
public:
    ObjBase* mPlayButton;
    bool mFinished;
    int mStampedSection;
    int mFrom;
    int mTo;
    float mHeadAngle;
    float mHeadStepX;
    float mHeadStepY;
    float mHeadStepsLeft;
    float mHeadX;
    float mHeadY;
    float mHeadEndX;
    float mHeadEndY;
    int mLaidDotCounter;
    int mHeadCounter;
    int mDotsUsed;
    int mHeadDelay;
    bool mClicked;
    ObjBase* mIcons[kMapSections];
    ObjBase* mMarks[kMapSections];
    ObjBase* mDots[kMapDots];

public:
    Map();
    ~Map() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    bool OnClick(ObjBase* obj) override;

    // Shows the move from section from (may be -1) to section to.
    void SetProgress(int from, int to);
    bool IsFinished() const { return mFinished; }

    static void LoadImages();

    // The icon's centre in the map's own coordinates.
    static float IconX(int section);
    static float IconY(int section);

private:
    void BuildIcons();
    void BuildDots();
    void BuildMarks();
    void BuildPlayButton();
    void SetHeadPath(float x0, float y0, float x1, float y1);
    void LayCompletedPath(int a, int b);
    void PlaceDot(float x, float y, float depth, float scale, float alpha, float rotation, int frame);
    void StampMark(int section);
};
