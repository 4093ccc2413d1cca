// One building of the monkey village: hidden until the profile owns a level
// of it, then standing at its place with the level's picture and monkey
// figures; a purchase makes it rise (or sink and rise again) in dust.
#pragma once

#include "game/shell/ObjBase.h"

class Anim;
class EffectSet;
class KeyFrame;

struct BuildingFigure
{
    const char* mName;
    int mCellW;
    int mCellH;
    int mFrames;
    int mPace;
    float mX;
    float mY;
    ObjBase* mFigure;
};

struct BuildingLevelPicture
{
    const char* mName;
    int mCellW;
    int mCellH;
    int mFrames;
    int mDelay;
};

class MetaBuilding : public ObjBase
{
public:
    int mKind;
    int mFrameCountdown;
    BuildingFigure mFigures[3];
    bool mAnimating;
    int mPrices[4];
    BuildingLevelPicture mPictures[3];
    const BuildingLevelPicture* mPicture;
    int mPlacement;
    int mLevel;
    float mVillageX;
    float mVillageY;
    int mRiseSequence;
    int mSinkSequence;
    int mRestSequence;
    KeyFrame* mRiseKeys[3];
    KeyFrame* mSinkKeys[2];
    KeyFrame* mRestKey;
    EffectSet* mDust[4];

    // The village screen every building is placed under.
    static ObjBase* sVillage;

public:
    MetaBuilding(int kind, ObjBase* metaGame);
    ~MetaBuilding() override;
    void Restart() override;
    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;

    void SetLevel(int level, bool animate);
    // A negative level asks for the price of the next upgrade (0 when built
    // to level 3).
    int GetPrice(int level) const;
    bool IsAffordableOrMaxed() const;

private:
    void SetupKind();
    void BuildSequences();
    void LoadLevelPicture();
    void DropStrip();
    void StartRise();
    void StartSink();
    void PatchHeights(float h);
    void ThrowDust();
};
