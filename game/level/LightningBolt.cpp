#include "game/level/LightningBolt.h"

#include "game/level/LevelObj.h"
#include "game/shell/Anim.h"
#include "game/shell/GameRandom.h"

#include <cmath>

namespace
{
constexpr float kAcross = 24.0f;
constexpr float kPictureLength = 28.0f;
} // namespace

LightningBolt::LightningBolt(int theInterval) : mInterval(theInterval)
{
    Anim* aStrip = LoadAnim("images/bolt", 1, false, 0, 0, 1, false);
    for (ObjBase*& aSegment : mSegments)
    {
        aSegment = new ObjBase();
        if (gCurrentLevel != nullptr)
            aSegment->SetParent(gCurrentLevel, nullptr);
        aSegment->mStrip = aStrip;
        aSegment->SetParam(PARAM_DEPTH, 25);
        aSegment->SetAdditive();
        aSegment->SetParam(PARAM_SCALE_X, 1);
        aSegment->SetParam(PARAM_SCALE_Y, 2);
        aSegment->SetParam(PARAM_OFFSET_X, -12);
        aSegment->Deactivate(aSegment);
    }
}

void LightningBolt::Start(int theX1, int theY1, int theX2, int theY2)
{
    mX1 = static_cast<float>(theX1);
    mY1 = static_cast<float>(theY1);
    mX2 = static_cast<float>(theX2);
    mY2 = static_cast<float>(theY2);
    mActive = true;
}

void LightningBolt::Update()
{
    if (!mActive)
        return;
    if (mCountdown > 0)
    {
        --mCountdown;
        return;
    }
    mDrawn = true;
    mCountdown = mInterval;
    Lay();
}

void LightningBolt::Lay()
{
    float dx = mX2 - mX1, dy = mY2 - mY1;
    int aUsed = 0;
    if (dx != 0 || dy != 0)
    {
        bool aVertical = std::fabs(dx) < std::fabs(dy);
        float aLength = aVertical ? dy : dx;
        int n = BoltZigzag::PointCount(aLength);
        BoltZigzag::LayOffsets(mOffsets, n);
        float aStart = aVertical ? mY1 : mX1, aEnd = aVertical ? mY2 : mX2;
        float aSide = aVertical ? mX1 : mY1;
        for (float p = aStart; p < aEnd && aUsed <= n && aUsed < BoltZigzag::kMaxPoints - 1;
             p += BoltZigzag::kStep)
        {
            float aFrom = aSide + kAcross * mOffsets[aUsed], aTo = aSide + kAcross * mOffsets[aUsed + 1];
            float s = aTo - aFrom;
            float aSegmentLength = std::sqrt(s * s + BoltZigzag::kStep * BoltZigzag::kStep);
            ObjBase* aSegment = mSegments[aUsed++];
            aSegment->SetParam(PARAM_X, aVertical ? aFrom : p);
            aSegment->SetParam(PARAM_Y, aVertical ? p : aFrom);
            aSegment->SetParam(PARAM_SCALE_X, aSegmentLength / kPictureLength);
            aSegment->SetParam(PARAM_ROTATION, aVertical ? FAtan2(BoltZigzag::kStep, -s) : FAtan2(s, -BoltZigzag::kStep));
            aSegment->Activate(aSegment, false);
            aSegment->UpdateWorld();
        }
    }
    for (int i = aUsed; i < BoltZigzag::kMaxPoints; ++i)
        mSegments[i]->Deactivate(mSegments[i]);
}

void LightningBolt::Stop()
{
    mDrawn = false;
    mActive = false;
    for (ObjBase* aSegment : mSegments)
        aSegment->Deactivate(aSegment);
}

int LightningBolt::SegmentsShown() const
{
    int aCount = 0;
    for (const ObjBase* aSegment : mSegments)
        aCount += aSegment->IsActive() ? 1 : 0;
    return aCount;
}
