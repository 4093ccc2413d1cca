// The level's bonus coin: it holds one power-up of every type the profile
// has enabled, offers one at a time inside a ring of sparkles, and when the
// fill reaches its square flies to the offered type's delivery point and
// hands the power-up out (or bursts bananas when the level is won).
#pragma once

#include "game/bugs/Bonus.h"
#include "game/shell/ObjBase.h"

class BonusEffect;
class FillObj;
class KeyFrame;

class BonusCoin : public ObjBase
{
public:
    static const int kSparkles = 72;

    int mColumn = -1;
    int mRow = -1;
    FillObj* mFillCell = nullptr;
    bool mLeaving = false;
    int mRingCounter = 0;
    int mNextSparkle = 0;
    ObjBase* mIcon = nullptr;
    float mTargetX = 9999;
    float mTargetY = 9999;
    ObjBase* mTargetObject = nullptr;
    int mCollected = 0;
    int mBonusCount = 0;
    int mOfferedIndex = 0;
    float mTurnRate = 0.6f;
    KeyFrame* mFlightKey = nullptr;
    int mIconShowSequence = -1;
    int mIconLeaveSequence = -1;
    int mFadeSequence = -1;
    int mFlightSequence = -1;
    bool mDeliverToPlayer = false;
    Bonus* mBonuses[BONUS_TYPE_COUNT] = {};
    int mTypes[BONUS_TYPE_COUNT] = {};
    ObjBase* mSparkles[kSparkles] = {};
    BonusEffect* mEffect = nullptr;

    BonusCoin();
    ~BonusCoin() override;
    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;

    static void LoadImages();
    // Acts on gBonusCoin; nothing when there is none.
    static void Hide();
    void Appear(int col, int row);
    void Collect();
    void RestartRing();
    int OfferedType() const { return mBonusCount > 0 ? mTypes[mOfferedIndex] : -1; }

private:
    void BuildIcon();
    void BuildSparkle(int k);
    void OfferRandom();
    void BurstBananas();
    void HandOut(Bonus* bonus);
};

extern BonusCoin* gBonusCoin;
// Delivery target kind per bonus type: 0 the monkey, 1 the score board,
// 2..5 the points (0, -600), (256, 600), (960, -600), (-832, -600).
extern int gBonusDelivery[BONUS_TYPE_COUNT];

// A new object of the class of a bonus type (13 has none: null).
Bonus* MakeBonus(int type);
