// The monkey village between sections: the buildings, the shop panel with
// up to three offers, the banana and lives counters, the flight-school lives
// flying in, the casino entrance and the done button that ends the visit.
#pragma once

#include "game/frontend/OfferSlot.h"
#include "game/frontend/ShopTable.h"
#include "game/level/Player.h"
#include "game/shell/ObjBase.h"

class Anim;
class InGameMenu;
class Map;
class MenuButton;
class MenuObj;
class MetaBuilding;
class ObjString;
class Slots;
struct MotionPath;

enum MetaState
{
    META_INTRO = 0,
    META_WAIT_CLICK = 1,
    META_OPEN_CASINO = 2,
    META_CASINO = 3,
    META_LIVES_START = 4,
    META_LIVES = 5,
    META_SHOP = 6,
    META_MAP = 7,
    META_DONE = 9,
    META_CLOSING = 10
};

// Whether the next village visit hands out the flight-school lives.
extern bool gMetaLivesAllowed;

class MetaGame : public ObjBase
{
public:
    bool mQuitToMenu;
    bool mFinished;
    // Set by the game widget to force the end on the way back to the menu.
    bool mClosingForMenu;
    MenuButton* mMenuButton;
    int mLivesToFly;
    Map* mMap;
    InGameMenu* mMenu;
    Anim* mRingStrip;
    Anim* mTokenStrip;
    Anim* mArrowStrip;
    Anim* mSoldOutStrip;
    ObjBase* mHoverRings[2];
    ObjBase* mTokens[4];
    ObjBase* mHintArrow;
    ObjBase* mSoldOut;
    MotionPath* mLivesPath;
    bool mFirstVisit;
    bool mNothingAffordable;
    int mState;
    bool mOpeningDone;
    int mCountdown;
    Slots* mSlots;
    MenuObj* mShopPanel;
    MenuObj* mInfoWindow;
    ObjString* mLivesText;
    ObjString* mRavuvoText;
    ObjBase* mRavuvoPanel;
    ObjBase* mDoneButton;
    ObjBase* mCasinoSign;
    ObjBase* mBuyTag;
    ObjString* mBuyTagText;
    int mCloseSequence;
    int mOpenSequence;
    ObjBase* mIntroPanel;
    MetaBuilding* mBuildings[BUILDING_COUNT];
    Anim* mOfferIcons[BUILDING_COUNT];
    OfferSlot mOffers[kOfferSlotCount];
    ShopTable mShop;
    int mLivesShown;
    bool mNoOffers;
    bool mCasinoReady;

public:
    MetaGame();
    ~MetaGame() override;
    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    bool OnClick(ObjBase* obj) override;

    // True once, when the visit is over: the closing sequence then plays.
    bool PollFinished();
    static void SkipNextLivesGift();

    void ShowRavuvos(bool withSound);
    void ShowLives(int n);
    void FillShopTable();
    void UpdateSoldFlags();
    bool CreateBuildingsAndOffers();
    void RefreshOffers();
    void ShowOfferInfo(int record);
    void HideOfferInfo();
    void ShowHoverRings(ObjBase* panel, float scale);
    void HideHoverRings();
    void ShowBuyTag(ObjBase* panel);
    void HideBuyTag();
    void PlaceHintArrow();
    void DismissHintArrow();
    void GrantVisitLives();
    // The largest banana count the counter can show in full.
    static const int kRavuvoTextCapacity = 13;

private:
    void BuildSequences();
    void BuildShopPanel();
    void BuildOfferSlots();
    void BuildSigns();
    void BuildLivesTokens();
    void BuildInfoWindow();
    void BuildBuyTag();
    void BuildRavuvoPanel();
    void BuildFirstVisit();
    void FillSlot(int slot, int record);
    void ShowPriceState(OfferSlot& slot);
    void MarkSold(OfferSlot& slot);
    void Buy(int slot);
    void HoverButton(ObjBase* button, bool withSound);
    void UpdateShopHover();
    void UpdateMenu();
    void UpdateLives();
};
