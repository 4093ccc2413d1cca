// The section's background picture with its swaying ground strip; the
// whole-screen power-ups darken and brighten it while the level keeps its
// own colours.
#pragma once

#include "game/shell/ObjBase.h"

class BackDrop : public ObjBase
{
public:
    static constexpr int kSections = 18;

    ObjBase* mGround = nullptr;
    char mPicturePath[64] = {};
    int mBackdropNumber = 1;
    int mDimSequence = -1;
    int mUndimSequence = -1;
    bool mDimmed = false;

    BackDrop();
    ~BackDrop() override;
    bool Update() override;
    void Draw(Vesk::Graphics* g) override;

    void Dim();
    void Undim();
    // The picture number of a section; sections past the table take its end.
    static int NumberForSection(int theSection);
};

void CreateGroundStrip(BackDrop* theDrop);

extern BackDrop* gBackDrop;
