// The banana casino's three-reel slot machine: a spin costs 100 bananas or a
// free spin, the outcome is drawn before the reels move, and three equal
// symbols pay bananas or unlock a power-up coin.
#pragma once

#include <cstdint>

#include "game/shell/ObjBase.h"

class MetaGame;
class TextFade;

enum SlotsState
{
    SLOTS_IDLE = 0,
    SLOTS_SPINNING = 1,
    SLOTS_PAYING = 2,
    SLOTS_CLOSING = 3
};

const int kSlotSymbols = 7;
const int kSlotReels = 3;
const int kSlotStops = 32;
const int kSlotCell = 192;

extern const int gSlotSymbolCounts[kSlotSymbols][kSlotReels];
extern int gSlotReels[kSlotStops][kSlotReels];

class Slots : public ObjBase
{
public:
    bool mFreeSpin;
    ObjBase* mExitButton;
    int mCloseCountdown;
    TextFade* mMessage;
    ObjBase* mWinSign;
    int mRepeatsLeft;
    int mRepeatSound;
    int mRepeatPeriod;
    int mRepeatWait;
    int mSpinCount;
    bool mFinished;
    int mState;
    int mRavuvosToCount;
    MetaGame* mMetaGame;
    ObjBase* mLights[3];
    ObjBase* mSpinButton;
    ObjBase* mSpinHalo;
    ObjBase* mSpinGlow;
    ObjBase* mPrizeIcon;
    ObjBase* mSymbols[kSlotReels][3];
    ObjBase* mReelWindow;
    int mStripLength;
    int mReelPos[kSlotReels];
    int mReelTurns[kSlotReels];
    int mReelTarget[kSlotReels];
    int mReelSymbol[kSlotReels];
    int mReelStopped[kSlotReels];
    int mPayLineCounts[kSlotSymbols];
    bool mForced[5];

public:
    explicit Slots(MetaGame* metaGame);
    ~Slots() override;
    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    bool OnClick(ObjBase* obj) override;

    void Open();
    bool IsFinished() const { return mFinished; }
    void Spin();
    // 0 none, 1 power-up, 2 100 bananas, 3 999 bananas; symbol -1 when none.
    int EvaluateReels(int* bananas, int* symbol);
    void ShowReel(int reel, int position);
    void ShowLights();
    // The outcome of draw r: the target symbol of each reel.
    void ChooseTargets(unsigned r);

    static void LoadImages();
    // The seed of the machine's reel shuffles: recorded in a demo, replayed.
    static uint32_t ExchangeSeed(uint32_t seed);

private:
    void CreateExitButton();
    void CreatePrizeIcon();
    void BuildReelTables();
    void BuildMachine();
    void BuildReels();
    void BuildSpinButton();
    void BuildWinSign();
    void UpdateSpinning();
    void UpdatePaying();
    void UpdateHover();
    void StopLoops();
    void RefreshCounter();
};
