#include "game/level/BackDrop.h"

#include "game/level/KeyScript.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"

#include <cstdio>
#include <cstring>

BackDrop* gBackDrop = nullptr;

namespace
{
constexpr float kDimming = -0.65f;

KeyFrame* ColourKey(int theLength, float theShift, int theKind)
{
    KeyFrame* aKey = KeyScript::Frame(theLength);
    KeyScript::Colour(aKey, theShift, theShift, theShift, theKind);
    return aKey;
}
} // namespace

int BackDrop::NumberForSection(int theSection)
{
    static const int kNumbers[kSections] = {1, 2, 3, 4, 5, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    int aIndex = theSection < 0 ? 0 : theSection >= kSections ? kSections - 1 : theSection;
    return kNumbers[aIndex];
}

BackDrop::BackDrop()
{
    mBackdropNumber = NumberForSection(gCurrentPlayer != nullptr ? gCurrentPlayer->mSection : 0);
    SetParam(PARAM_DEPTH, 0.1f);
    mNoColourInherit = true;
    std::strncpy(mName, "BackDrop", sizeof(mName) - 1);
    std::snprintf(mPicturePath, sizeof(mPicturePath), "images/backdrops/background%02d", mBackdropNumber);
    mStrip = LoadAnim(mPicturePath, 2, false, 0, 0, 1, false);

    KeyFrame* aNormal = ColourKey(50, 0, MOD_SET);
    KeySequence* aNormalSequence = KeyScript::Chain({aNormal}, aNormal);
    AddSequence(aNormalSequence, nullptr);

    KeyFrame* aDark = ColourKey(25, kDimming, MOD_SET);
    mDimSequence = KeyScript::Add(this, {ColourKey(200, 0, MOD_INTERPOLATE), aDark}, 1);

    // Undimmed, the backdrop goes on with its normal colour.
    KeySequence* aUndim =
        KeyScript::Chain({ColourKey(200, kDimming, MOD_INTERPOLATE), ColourKey(1, 0, MOD_SET)}, nullptr);
    mUndimSequence = AddSequence(aUndim, aNormalSequence);

    gBackDrop = this;
    Activate(this, false);
}

BackDrop::~BackDrop()
{
    if (gBackDrop == this)
        gBackDrop = nullptr;
    // Outright, so the next level loads its own picture.
    if (mStrip != nullptr)
    {
        Anim* aStrip = mStrip;
        mStrip = nullptr;
        aStrip->Delete();
    }
}

bool BackDrop::Update() { return ObjBase::Update(); }

void BackDrop::Draw(Vesk::Graphics* g) { ObjBase::Draw(g); }

void BackDrop::Dim()
{
    if (mDimmed)
        return;
    PlaySequence(mDimSequence);
    mDimmed = true;
}

void BackDrop::Undim()
{
    if (!mDimmed)
        return;
    PlaySequence(mUndimSequence);
    mDimmed = false;
}

void CreateGroundStrip(BackDrop* theDrop)
{
    ObjBase* aGround = new ObjBase();
    aGround->SetParent(theDrop, nullptr);
    char aName[64];
    std::snprintf(aName, sizeof(aName), "images/backdrops/ground_%02d", theDrop->mBackdropNumber);
    aGround->mStrip = LoadAnim(aName, 2, false, 0, 0, 1, false);
    float aHalf = aGround->mStrip != nullptr ? aGround->mStrip->GetCellHeight() / 2 : 0;
    aGround->SetParam(PARAM_DEPTH, 50);
    aGround->SetParam(PARAM_Y, 600 - aHalf + 10);
    aGround->SetParam(PARAM_SCALE_X, 1.055f);
    KeyFrame* aOut = KeyScript::Frame(200);
    KeyScript::Lerp(aOut, PARAM_OFFSET_X, 0);
    KeyScript::Lerp(aOut, PARAM_SCALE_Y, 0);
    KeyFrame* aBack = KeyScript::Frame(200);
    KeyScript::Lerp(aBack, PARAM_OFFSET_X, 1);
    KeyScript::Lerp(aBack, PARAM_SCALE_Y, -0.01f);
    KeyScript::Add(aGround, {aOut, aBack}, 0);
    aGround->Activate(aGround, false);
    theDrop->mGround = aGround;
}
