#include "game/frontend/MetaGame.h"

#include <cstdio>

#include "game/bugs/BugKeys.h"
#include "game/frontend/InGameMenu.h"
#include "game/frontend/Map.h"
#include "game/frontend/MenuButton.h"
#include "game/frontend/MetaBuilding.h"
#include "game/frontend/QBWindow.h"
#include "game/frontend/Slots.h"
#include "game/frontend/Transition.h"
#include "game/frontend/VillageKeys.h"
#include "game/level/Cursor.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "game/shell/MenuObj.h"
#include "game/shell/MotionPath.h"
#include "game/shell/ObjString.h"
#include "game/shell/QBFont.h"
#include "game/shell/SoundQueue.h"

bool gMetaLivesAllowed = true;

namespace
{
const float kDegree = 0.0174533f;
const char* const kIconNames[BUILDING_COUNT] = {"leisure", "house", "military", "shotspeed", "spearcraft",
                                                "helper", "flightschool", "greenhouse", "weather", "idol"};

void Sound(int id, int pitch = 0)
{
    if (gGameApp != nullptr && gGameApp->mSoundQueue != nullptr)
        gGameApp->mSoundQueue->Request(id, pitch, false);
}

Anim* Picture(const char* name)
{
    return LoadAnim(name, 2, false, 0, 0, 1, false);
}

ObjBase* MakeObject(ObjBase* parent, Anim* strip, float x, float y, float depth)
{
    ObjBase* obj = new ObjBase();
    obj->SetParent(parent, nullptr);
    obj->mStrip = strip;
    obj->UpdateSizeFromStrip();
    obj->SetParam(PARAM_X, x);
    obj->SetParam(PARAM_Y, y);
    obj->SetParam(PARAM_DEPTH, depth);
    return obj;
}

ObjString* MakeText(ObjBase* parent, const char* text, bool leftAlign, float x, float y, float depth)
{
    ObjString* s = new ObjString();
    s->SetParent(parent, nullptr);
    s->SetFont(gGameApp->mFont);
    s->CreateText(text, leftAlign, 0);
    s->SetParam(PARAM_X, x);
    s->SetParam(PARAM_Y, y);
    s->SetParam(PARAM_DEPTH, depth);
    s->Activate(s, false);
    return s;
}

void Colour(ObjBase* obj, float r, float g, float b)
{
    obj->SetParam(PARAM_RED, r);
    obj->SetParam(PARAM_GREEN, g);
    obj->SetParam(PARAM_BLUE, b);
}

void Scale(ObjBase* obj, float sx, float sy)
{
    obj->SetParam(PARAM_SCALE_X, sx);
    obj->SetParam(PARAM_SCALE_Y, sy);
}

// Hover sequences 1 (grow to scale) and 2 (back to 1) of a button whose
// arrival is sequence 0.
void AddHoverSequences(ObjBase* obj, float scale)
{
    for (float to : {scale, 1.0f})
    {
        KeyFrame* from = NewKey(5);
        KeyScale(from, 0, 0, MOD_INTERPOLATE);
        from->mFromCurrent[PARAM_SCALE_X] = from->mFromCurrent[PARAM_SCALE_Y] = true;
        KeyFrame* rest = NewKey(1);
        KeyScale(rest, to, to, MOD_SET);
        AddKeySequence(obj, {from, rest}, rest);
    }
}

} // namespace

MetaGame::MetaGame()
    : mQuitToMenu(false), mFinished(false), mClosingForMenu(false), mMenuButton(nullptr), mLivesToFly(0),
      mMap(nullptr), mMenu(nullptr), mHoverRings{}, mTokens{}, mHintArrow(nullptr), mSoldOut(nullptr),
      mLivesPath(nullptr), mFirstVisit(false), mNothingAffordable(false), mState(META_INTRO), mOpeningDone(false),
      mCountdown(0), mSlots(nullptr), mShopPanel(nullptr), mInfoWindow(nullptr), mLivesText(nullptr),
      mRavuvoText(nullptr), mRavuvoPanel(nullptr), mDoneButton(nullptr), mCasinoSign(nullptr), mBuyTag(nullptr),
      mBuyTagText(nullptr), mCloseSequence(-1), mOpenSequence(-1), mIntroPanel(nullptr), mBuildings{},
      mOfferIcons{}, mLivesShown(0), mNoOffers(false), mCasinoReady(false)
{
    // 1.
    gNewBonusType = -1;
    SetParam(PARAM_DEPTH, 0.01f);
    SetParam(PARAM_ALPHA, 0);
    // The sequences key the whole scale.
    Scale(this, 0, 0);
    mStrip = Picture("images/meta/meta_back");
    UpdateSizeFromStrip();
    mRingStrip = Picture("images/corona1");
    mTokenStrip = Picture("images/meta/meta_monkey");
    mArrowStrip = Picture("images/meta/meta_arrow");
    mSoldOutStrip = Picture("images/meta/soldout");
    // 3, 4.
    BuildSequences();
    PlaySequence(mOpenSequence);
    Cursor::Show();
    // 5.
    BuildShopPanel();
    FillShopTable();
    BuildOfferSlots();
    BuildSigns();
    BuildLivesTokens();
    BuildInfoWindow();
    BuildBuyTag();
    mMenuButton = new MenuButton();
    mMenuButton->SetParent(this, nullptr);
    mMenuButton->Activate(mMenuButton, false);
    BuildRavuvoPanel();
    // 6.
    UpdateSoldFlags();
    mNoOffers = CreateBuildingsAndOffers();
    // 7.
    ShowRavuvos(false);
    Activate(this, false);
    // 8.
    if (gCurrentPlayer != nullptr && gCurrentPlayer->mLevel <= 4)
    {
        BuildFirstVisit();
        mFirstVisit = true;
    }
    // 9.
    WriteProfiles();
}

MetaGame::~MetaGame()
{
    gMetaLivesAllowed = true;
    for (MetaBuilding* building : mBuildings)
    {
        if (building != nullptr)
            building->SetParent(this, nullptr);
    }
    for (ObjBase* ring : mHoverRings)
    {
        if (ring != nullptr)
            ring->SetParent(this, nullptr);
    }
    if (mBuyTag != nullptr)
        mBuyTag->SetParent(this, nullptr);
    if (mHintArrow != nullptr)
        mHintArrow->SetParent(this, nullptr);
    MetaBuilding::sVillage = nullptr;
    delete mLivesPath;
    WriteProfiles();
}

void MetaGame::SkipNextLivesGift()
{
    gMetaLivesAllowed = false;
}

void MetaGame::BuildSequences()
{
    KeyFrame* grow = NewKey(100, 0, 1);
    KeyScale(grow, 1, 1, MOD_INTERPOLATE);
    Keyed(grow, PARAM_ALPHA, 0.9f, MOD_INTERPOLATE);
    KeyFrame* big = NewKey(20);
    KeyScale(big, 5, 5, MOD_SET);
    Keyed(big, PARAM_ALPHA, 1, MOD_SET);
    KeyFrame* held = NewKey(1);
    mCloseSequence = AddKeySequence(this, {grow, big, held}, held);

    KeyFrame* in = NewKey(120, 0, 1);
    KeyScale(in, 5, 5, MOD_INTERPOLATE);
    Keyed(in, PARAM_ALPHA, 0.1f, MOD_INTERPOLATE);
    Keyed(in, PARAM_ROTATION, 0.0872665f, MOD_INTERPOLATE);
    KeyFrame* brighten = NewKey(50, 1);
    KeyScale(brighten, 1, 1, MOD_SET);
    Keyed(brighten, PARAM_ROTATION, 0, MOD_SET);
    Keyed(brighten, PARAM_ALPHA, 0.8f, MOD_INTERPOLATE);
    KeyFrame* done = NewKey(1, 1);
    Keyed(done, PARAM_ALPHA, 1, MOD_SET);
    KeyFrame* rest = NewKey(1);
    mOpenSequence = AddKeySequence(this, {in, brighten, done, rest}, rest);
}

void MetaGame::BuildShopPanel()
{
    mShopPanel = new MenuObj();
    mShopPanel->SetParent(this, nullptr);
    mShopPanel->BuildFrame(5, 9, 1);
    mShopPanel->SetParam(PARAM_X, 760);
    mShopPanel->SetParam(PARAM_Y, 22);
    mShopPanel->SetParam(PARAM_DEPTH, 120);
    mShopPanel->SetEventTarget(this);

    KeyFrame* away = NewKey(40, 0, 1);
    Keyed(away, PARAM_X, 500, MOD_INTERPOLATE);
    KeyFrame* arrived = NewKey(1, 4);
    Keyed(arrived, PARAM_X, 0, MOD_SET);
    KeyFrame* rest = NewKey(1);
    int slideIn = AddKeySequence(mShopPanel, {away, arrived, rest}, rest);
    mShopPanel->mSequences[slideIn]->SetStartDelay(false, 10);

    KeyFrame* parked = NewKey(1);
    Keyed(parked, PARAM_X, 500, MOD_SET);
    AddKeySequence(mShopPanel, {parked}, parked);

    KeyFrame* here = NewKey(40, 0, 1);
    Keyed(here, PARAM_X, 0, MOD_INTERPOLATE);
    KeyFrame* gone = NewKey(1);
    Keyed(gone, PARAM_X, 500, MOD_SET);
    int slideOut = AddKeySequence(mShopPanel, {here, gone}, gone);
    mShopPanel->mSequences[slideOut]->SetStartDelay(false, 10);
    mShopPanel->PlaySequence(1);
    mShopPanel->Deactivate(mShopPanel);

    float h = mSoldOutStrip->GetCellHeight();
    mSoldOut = MakeObject(mShopPanel, mSoldOutStrip, 0, -h / 2, 1);
    Scale(mSoldOut, 0, 0);
    mSoldOut->SetParam(PARAM_OFFSET_Y, h / 2);
    KeyFrame* slide = NewKey(25, 0, 1);
    Keyed(slide, PARAM_OFFSET_X, mSoldOutStrip->GetScaledCellWidth() + 8, MOD_INTERPOLATE);
    KeyScale(slide, 1, 0.1f, MOD_SET);
    Keyed(slide, PARAM_OFFSET_Y, h / 2, MOD_SET);
    KeyFrame* unroll = NewKey(10, 0, 1);
    Keyed(unroll, PARAM_OFFSET_X, 0, MOD_SET);
    Keyed(unroll, PARAM_SCALE_Y, 0.1f, MOD_INTERPOLATE);
    KeyFrame* shown = NewKey(1);
    Keyed(shown, PARAM_SCALE_Y, 1, MOD_SET);
    AddKeySequence(mSoldOut, {slide, unroll, shown}, shown);
}

void MetaGame::FillShopTable()
{
    for (int kind = 0; kind < BUILDING_COUNT; ++kind)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "images/meta/meta_icon_%s", kIconNames[kind]);
        int frames = kind == BUILDING_LEISURE || kind == BUILDING_SPEARCRAFT ? 2 : 3;
        mOfferIcons[kind] = LoadAnim(name, 2, false, 229, 229, frames, false);
    }
    mShop.Fill();
}

void MetaGame::UpdateSoldFlags()
{
    mShop.UpdateSoldFlags();
}

void MetaGame::BuildOfferSlots()
{
    Anim* stamp = Picture("images/meta/meta_icon_sold");
    const float ys[kOfferSlotCount] = {-245, 0, 245};
    for (int i = 0; i < kOfferSlotCount; ++i)
    {
        OfferSlot& slot = mOffers[i];
        ObjBase* panel = MakeObject(mShopPanel, nullptr, -16, ys[i], 3);
        panel->mObjectId = i + 1;
        panel->EnableMouse(229, 229);
        panel->SetListener(this);
        Scale(panel, 0, 0);
        panel->SetParam(PARAM_ALPHA, 0);
        // The wobble takes the key's value as its size, so the scale starts
        // from 0.3 (unseen at alpha 0) rather than 0.
        KeyFrame* pop = NewKey(20);
        KeyScale(pop, 0.3f, 0.3f, MOD_INTERPOLATE);
        Keyed(pop, PARAM_SCALE_X, 0.3f, MOD_WOBBLE, 1, 1, 0);
        Keyed(pop, PARAM_SCALE_Y, 0.3f, MOD_WOBBLE, 1, 1, 0);
        Keyed(pop, PARAM_ALPHA, 0, MOD_INTERPOLATE);
        KeyFrame* full = NewKey(40);
        KeyScale(full, 1, 1, MOD_SET);
        Keyed(full, PARAM_ALPHA, 1, MOD_SET);
        KeyFrame* rest = NewKey(1);
        AddKeySequence(panel, {pop, full, rest}, rest);
        KeyFrame* bright = NewKey(30);
        KeyScale(bright, 1, 1, MOD_SET);
        for (int p : {PARAM_RED, PARAM_GREEN, PARAM_BLUE})
            Keyed(bright, p, 0, MOD_INTERPOLATE);
        Keyed(bright, PARAM_ALPHA, 1, MOD_INTERPOLATE);
        KeyFrame* dim = NewKey(1);
        for (int p : {PARAM_RED, PARAM_GREEN, PARAM_BLUE})
            Keyed(dim, p, -0.5f, MOD_SET);
        Keyed(dim, PARAM_ALPHA, 0.9f, MOD_SET);
        AddKeySequence(panel, {bright, dim}, dim);
        slot.mPanel = panel;

        ObjBase* sold = MakeObject(panel, stamp, 0, 0, 1);
        Scale(sold, 0, 0);
        sold->SetParam(PARAM_ALPHA, 0);
        KeyFrame* hit = NewKey(10);
        KeyScale(hit, 3.3f, 3.3f, MOD_INTERPOLATE);
        Keyed(hit, PARAM_ALPHA, 0, MOD_INTERPOLATE);
        KeyFrame* settle = NewKey(2);
        KeyScale(settle, 0.9f, 0.9f, MOD_INTERPOLATE);
        Keyed(settle, PARAM_ALPHA, 1, MOD_SET);
        KeyFrame* stamped = NewKey(1);
        KeyScale(stamped, 1, 1, MOD_SET);
        AddKeySequence(sold, {hit, settle, stamped}, stamped);
        slot.mSoldStamp = sold;

        slot.mPriceText = MakeText(panel, "     ", true, 50, 50, 1);
        Scale(slot.mPriceText, 0.6f, 0.8f);
        Colour(slot.mPriceText, 1, 0.9f, 0.1f);
        slot.mPriceText->SetParam(PARAM_ALPHA, 1);
    }
}

void MetaGame::BuildSigns()
{
    mDoneButton = MakeObject(mShopPanel, Picture("images/meta/panel_done"), 0, 508, 7);
    mDoneButton->mObjectId = 99;
    mDoneButton->EnableMouse(32, 32);
    mDoneButton->SetListener(this);
    mDoneButton->SetParam(PARAM_ALPHA, 0);
    Scale(mDoneButton, 0, 0);
    AddButtonArrival(mDoneButton, 100);
    AddHoverSequences(mDoneButton, 1.2f);
    mDoneButton->Activate(mDoneButton, false);

    mCasinoSign = MakeObject(this, LoadAnim("images/meta/meta_casino", 2, false, 179, 135, 2, false), 0, 508, 199);
    mCasinoSign->mObjectId = 100;
    mCasinoSign->EnableMouse(32, 32);
    mCasinoSign->SetListener(this);
    mCasinoSign->SetEventTarget(this);
    mCasinoSign->SetParam(PARAM_ALPHA, 0);
    mCasinoSign->SetParam(PARAM_SCALE_X, 0);
    mCasinoSign->SetParam(PARAM_SCALE_Y, 0);
    KeyFrame* fall = NewKey(75, 0, 2);
    Keyed(fall, PARAM_OFFSET_Y, -500, MOD_INTERPOLATE);
    KeyScale(fall, 0.5f, 0.5f, MOD_INTERPOLATE);
    Keyed(fall, PARAM_ALPHA, 0, MOD_INTERPOLATE);
    Keyed(fall, PARAM_ROTATION, -180 * kDegree, MOD_INTERPOLATE);
    KeyFrame* landed = NewKey(1, 5);
    Keyed(landed, PARAM_OFFSET_Y, 0, MOD_SET);
    KeyScale(landed, 1, 1, MOD_SET);
    Keyed(landed, PARAM_ALPHA, 1, MOD_SET);
    Keyed(landed, PARAM_ROTATION, 0, MOD_SET);
    landed->SetAction(KEY_ACTION_SOUND, 3, 2);
    // The count-up's step is a hundredth of its argument: 0.2 a frame turns
    // the sign's two frames every 5 frames.
    const float kBlinkStep = 20;
    KeyFrame* blink = NewKey(10);
    Keyed(blink, PARAM_FRAME, 0, MOD_COUNT_UP, kBlinkStep, 2, 0);
    int arrive = AddKeySequence(mCasinoSign, {fall, landed, blink}, blink);
    mCasinoSign->mSequences[arrive]->SetStartDelay(false, 100);
    for (float to : {1.2f, 1.0f})
    {
        KeyFrame* from = NewKey(5);
        KeyScale(from, 0, 0, MOD_INTERPOLATE);
        from->mFromCurrent[PARAM_SCALE_X] = from->mFromCurrent[PARAM_SCALE_Y] = true;
        KeyFrame* rest = NewKey(10);
        KeyScale(rest, to, to, MOD_SET);
        Keyed(rest, PARAM_FRAME, 0, MOD_COUNT_UP, kBlinkStep, 2, 0);
        AddKeySequence(mCasinoSign, {from, rest}, rest);
    }

    for (int i = 0; i < 2; ++i)
    {
        ObjBase* ring = MakeObject(this, mRingStrip, 0, 0, 0);
        ring->SetAdditive();
        ring->SetParam(PARAM_ALPHA, 0.6f);
        KeyFrame* turn = NewKey(360);
        Keyed(turn, PARAM_ROTATION, 0, MOD_INTERPOLATE);
        KeyFrame* turned = NewKey(1);
        Keyed(turned, PARAM_ROTATION, 6.2831853f, MOD_SET);
        AddKeySequence(ring, {turn, turned}, turn);
        mHoverRings[i] = ring;
    }
}

void MetaGame::BuildLivesTokens()
{
    mLivesPath = new MotionPath();
    mLivesPath->Init();
    mLivesPath->LoadFromImage("images/meta/meta_livespath");
    bool path = mLivesPath->IsUsable();
    int last = path ? mLivesPath->mCount - 1 : 0;
    for (int i = 0; i < 4; ++i)
    {
        ObjBase* token = MakeObject(this, mTokenStrip, -690, 200, 200);
        Scale(token, 0, 0);
        token->SetParam(PARAM_ALPHA, 0);
        token->SetEventTarget(this);
        token->CreateEffectSet();
        token->mEffectSet->CreatePreset1(-0.1f, 65);
        KeyFrame* pop = NewKey(8);
        KeyScale(pop, 0, 0, MOD_INTERPOLATE);
        Keyed(pop, PARAM_ALPHA, 0, MOD_INTERPOLATE);
        KeyFrame* swell = NewKey(40, 2);
        KeyScale(swell, 2, 2, MOD_INTERPOLATE);
        Keyed(swell, PARAM_ALPHA, 1, MOD_SET);
        KeyFrame* crouch = NewKey(5);
        KeyScale(crouch, 1.5f, 1.5f, MOD_INTERPOLATE);
        KeyFrame* fly = NewKey(120, 2, 1);
        KeyScale(fly, 1.3f, 1.3f, MOD_INTERPOLATE);
        Keyed(fly, PARAM_ALPHA, 1, MOD_INTERPOLATE);
        KeyFrame* land = NewKey(1, 3);
        KeyScale(land, 0.1f, 0.3f, MOD_SET);
        Keyed(land, PARAM_ALPHA, 0.5f, MOD_SET);
        if (path)
        {
            // The table modifier gives the path point itself; the key value
            // puts it back at the token's place.
            Keyed(fly, PARAM_X, -690, MOD_TABLE, 0, 0, 0, mLivesPath->mX);
            Keyed(fly, PARAM_Y, 200, MOD_TABLE, 0, 0, 0, mLivesPath->mY);
            Keyed(fly, PARAM_TABLE_POS, 0, MOD_SET);
            Keyed(land, PARAM_TABLE_POS, (float)last, MOD_SET);
            Keyed(land, PARAM_X, mLivesPath->mX[last], MOD_SET);
            Keyed(land, PARAM_Y, mLivesPath->mY[last], MOD_SET);
        }
        AddKeySequence(token, {pop, swell, crouch, fly, land}, nullptr);
        mTokens[i] = token;
    }
}

void MetaGame::BuildInfoWindow()
{
    mInfoWindow = new MenuObj();
    mInfoWindow->SetParent(this, nullptr);
    mInfoWindow->BuildFrame(7, 5, 0);
    mInfoWindow->SetParam(PARAM_DEPTH, 200);
    mInfoWindow->CreateLines(gGameApp->mFont, false);
    mInfoWindow->SetLineColour(0, 1, 0.8f, 0, 1);
    mInfoWindow->SetLineScale(0, 1, 1);
    mInfoWindow->ShiftLines(0, 16, false);
    mInfoWindow->SetLineColour(1, 0.9f, 0.9f, 0, 1);
    mInfoWindow->SetLineScale(1, 0.8f, 0.8f);
    mInfoWindow->ShiftLines(1, 30, true);
    for (int line = 2; line <= 6; ++line)
    {
        // Dark brown reads on the window's parchment, where white does not.
        mInfoWindow->SetLineColour(line, 0.35f, 0.2f, 0.05f, 1);
        mInfoWindow->SetLineScale(line, 0.7f, 0.7f);
        mInfoWindow->ShiftLines(line, 8, true);
    }
    mInfoWindow->SetParam(PARAM_ALPHA, 0);
    Scale(mInfoWindow, 0, 0);
    KeyFrame* open = NewKey(15, 0, 1);
    Keyed(open, PARAM_ALPHA, 0, MOD_INTERPOLATE);
    KeyScale(open, 0.3f, 0.9f, MOD_INTERPOLATE);
    KeyFrame* shown = NewKey(1);
    Keyed(shown, PARAM_ALPHA, 1, MOD_SET);
    KeyScale(shown, 1, 1, MOD_SET);
    AddKeySequence(mInfoWindow, {open, shown}, shown);
    KeyFrame* close = NewKey(10);
    Keyed(close, PARAM_ALPHA, 1, MOD_INTERPOLATE);
    KeyScale(close, 1, 1, MOD_INTERPOLATE);
    KeyFrame* closed = NewKey(1);
    Keyed(closed, PARAM_ALPHA, 0, MOD_SET);
    KeyScale(closed, 0.9f, 0.3f, MOD_SET);
    AddKeySequence(mInfoWindow, {close, closed}, closed);
    mInfoWindow->Deactivate(mInfoWindow);
}

void MetaGame::BuildBuyTag()
{
    mBuyTag = MakeObject(this, LoadAnim("images/meta/meta_pricetags", 2, false, 220, 100, 6, false), -256, 0, 5);
    mBuyTag->SetParam(PARAM_FRAME, 1);
    mBuyTag->SetParam(PARAM_ALPHA, 0);
    mBuyTagText = MakeText(mBuyTag, "BUY", true, -28, -8, 1);
    Scale(mBuyTagText, 0.6f, 0.8f);
    Colour(mBuyTagText, 0.2f, 1, 0.1f);
    AddSlideAndSway(mBuyTag, 10, 1);
}

void MetaGame::BuildRavuvoPanel()
{
    mRavuvoPanel = MakeObject(this, Picture("images/panel_bananas"), 760, -510, 5);
    mRavuvoPanel->SetParam(PARAM_ALPHA, 1);
    mRavuvoPanel->EnableMouse(32, 32);
    mRavuvoPanel->Activate(mRavuvoPanel, false);
    // The pulse is keyed on top of the counter's own scale.
    auto pulse = [](ObjBase* text) {
        KeyFrame* up = NewKey(20);
        KeyScale(up, 0, 0, MOD_INTERPOLATE);
        KeyFrame* down = NewKey(20);
        KeyScale(down, 0.2f, 0.2f, MOD_INTERPOLATE);
        KeyFrame* rest = NewKey(1);
        KeyScale(rest, 0, 0, MOD_SET);
        AddKeySequence(text, {up, down, rest}, rest);
        // Played on demand, never at activation.
        KeyFrame* still = NewKey(1);
        text->PlaySequence(AddKeySequence(text, {still}, still));
    };
    // The counter holds the largest banana count with separators.
    mRavuvoText = MakeText(mRavuvoPanel, "             ", false, 24, -32, 1);
    Scale(mRavuvoText, 0.9f, 0.8f);
    mRavuvoText->SetParam(PARAM_ALPHA, 1);
    pulse(mRavuvoText);
    char text[16];
    std::snprintf(text, sizeof(text), "%d", gCurrentPlayer != nullptr ? gCurrentPlayer->mRavuvos : 0);
    mRavuvoText->SetText(text);

    mLivesText = MakeText(mRavuvoPanel, "   ", false, 24, 48, 1.5f);
    Colour(mLivesText, 1, 0.2f, 0.1f);
    Scale(mLivesText, 0.9f, 0.9f);
    mLivesText->SetParam(PARAM_ALPHA, 1);
    mLivesText->CreateEffectSet();
    mLivesText->mEffectSet->CreatePreset1(-0.1f, 64);
    pulse(mLivesText);
    mLivesShown = gCurrentPlayer != nullptr ? gCurrentPlayer->mLives : 0;
    std::snprintf(text, sizeof(text), "%d", mLivesShown);
    mLivesText->SetText(text);
}

void MetaGame::BuildFirstVisit()
{
    mHintArrow = MakeObject(mShopPanel, mArrowStrip, -236, 0, 5);
    mHintArrow->SetParam(PARAM_ALPHA, 0);
    Scale(mHintArrow, 0, 0);
    AddSlideAndSway(mHintArrow, 20, 0.9f);
    // Invisible at once (base alpha 0), shrinking to nothing.
    KeyFrame* shrink = NewKey(10);
    KeyScale(shrink, 1, 1, MOD_INTERPOLATE);
    Keyed(shrink, PARAM_ALPHA, 0, MOD_SET);
    KeyFrame* gone = NewKey(1);
    KeyScale(gone, 0, 0, MOD_SET);
    Keyed(gone, PARAM_ALPHA, 0, MOD_SET);
    gone->SetDeleteAtEnd();
    AddKeySequence(mHintArrow, {shrink, gone}, nullptr);

    mIntroPanel = MakeObject(this, Picture("images/meta/meta_intro"), 0, -280, 100);
    KeyFrame* drop = NewKey(15);
    Keyed(drop, PARAM_OFFSET_Y, -700, MOD_INTERPOLATE);
    KeyFrame* shown = NewKey(1);
    AddKeySequence(mIntroPanel, {drop, shown}, shown);
    KeyFrame* lift = NewKey(12);
    Keyed(lift, PARAM_OFFSET_Y, 0, MOD_INTERPOLATE);
    KeyFrame* lifted = NewKey(1);
    Keyed(lifted, PARAM_OFFSET_Y, -700, MOD_SET);
    lifted->SetDeleteAtEnd();
    AddKeySequence(mIntroPanel, {lift, lifted}, nullptr);
}

bool MetaGame::CreateBuildingsAndOffers()
{
    // 1.
    bool resumed = gCurrentPlayer != nullptr && gCurrentPlayer->mInMetaGame != 0;
    SetMetaGamePending(-1, 0);
    // 2.
    for (int kind = 0; kind < BUILDING_COUNT; ++kind)
    {
        mBuildings[kind] = new MetaBuilding(kind, this);
        int level = Player::UpgradeLevel(kind);
        if (level > 0)
            mBuildings[kind]->SetLevel(level, false);
    }
    // 3.
    for (OfferSlot& slot : mOffers)
    {
        slot.mRecord = -1;
        slot.mPanel->Deactivate(slot.mPanel);
    }
    int filled = 0;
    if (resumed && gCurrentPlayer != nullptr)
    {
        // 4. A stored offer outside the table (a damaged file) is dropped.
        for (int i = 0; i < kOfferSlotCount; ++i)
        {
            int record = gCurrentPlayer->mOffers[i];
            if (!ShopTable::IsRecordIndex(record))
            {
                SetMetaGamePending(i, -1);
                continue;
            }
            FillSlot(filled++, record);
            SetMetaGamePending(i, record);
        }
    }
    else
    {
        // 5.
        for (int i = 0; i < kOfferSlotCount; ++i)
            SetMetaGamePending(i, -1);
        int chosen[kOfferSlotCount];
        int count = mShop.ChooseNew(chosen);
        for (int i = 0; i < count; ++i)
        {
            FillSlot(filled++, chosen[i]);
            SetMetaGamePending(i, chosen[i]);
        }
    }
    // 6.
    RefreshOffers();
    return filled == 0;
}

void MetaGame::FillSlot(int index, int record)
{
    OfferSlot& slot = mOffers[index];
    const ShopOffer& offer = mShop.Record(record);
    slot.mRecord = record;
    slot.mKind = offer.mKind;
    slot.mResultLevel = offer.mResultLevel;
    slot.mPanel->mStrip = mOfferIcons[offer.mKind];
    slot.mPanel->UpdateSizeFromStrip();
    slot.mPanel->SetParam(PARAM_FRAME, (float)offer.mLevel);
    slot.mPanel->Activate(slot.mPanel, false);
    if (offer.mSold)
        MarkSold(slot);
    else
        ShowPriceState(slot);
}

void MetaGame::ShowPriceState(OfferSlot& slot)
{
    int price = mBuildings[slot.mKind]->GetPrice(-1);
    bool dear = gCurrentPlayer == nullptr || price > gCurrentPlayer->mRavuvos;
    slot.mState = dear ? OFFER_TOO_DEAR : OFFER_OPEN;
    slot.mPanel->PlaySequence(dear ? 1 : 0);
}

void MetaGame::MarkSold(OfferSlot& slot)
{
    slot.mState = OFFER_SOLD;
    slot.mPanel->PlaySequence(1);
    slot.mSoldStamp->PlaySequence(0);
    slot.mSoldStamp->Activate(slot.mSoldStamp, false);
    slot.mPriceText->Deactivate(slot.mPriceText);
}

void MetaGame::RefreshOffers()
{
    // 1.
    mNothingAffordable = true;
    for (MetaBuilding* building : mBuildings)
    {
        if (building != nullptr && building->IsAffordableOrMaxed())
            mNothingAffordable = false;
    }
    ShowRavuvos(false);
    // 2.
    for (OfferSlot& slot : mOffers)
    {
        if (slot.mRecord < 0)
            continue;
        char price[8];
        ShopTable::FormatPrice(mBuildings[slot.mKind]->GetPrice(-1), price, sizeof(price));
        slot.mPriceText->SetText(price);
        if (slot.mState == OFFER_SOLD)
        {
            slot.mPriceText->Deactivate(slot.mPriceText);
            continue;
        }
        slot.mPriceText->Activate(slot.mPriceText, false);
        // An offer too dear stays dimmed for the rest of the visit, even when
        // the casino raises the bananas.
        if (slot.mState == OFFER_OPEN)
            ShowPriceState(slot);
    }
}

void MetaGame::Buy(int index)
{
    if (index < 0 || index >= kOfferSlotCount)
        return;
    OfferSlot& slot = mOffers[index];
    // 1.
    Sound(58);
    if (slot.mRecord < 0)
        return;
    // 2, 3.
    int price = mBuildings[slot.mKind]->GetPrice(slot.mResultLevel - 1);
    if (slot.mState != OFFER_OPEN)
        return;
    // 4.
    if (Player::BuyUpgrade(slot.mKind, price) != 0)
        return;
    // 5.
    if (slot.mRecord == 1)
    {
        mCasinoSign->mHidden = false;
        mCasinoSign->Activate(mCasinoSign, false);
        mCasinoSign->PlaySequence(0);
        Player::GrantFreeSpin();
    }
    // 6.
    mBuildings[slot.mKind]->SetLevel(slot.mResultLevel, true);
    // 7.
    Sound(75);
    ShowRavuvos(true);
    RefreshOffers();
    // 8.
    MarkSold(slot);
    mShop.mRecords[slot.mRecord].mSold = true;
}

void MetaGame::ShowRavuvos(bool withSound)
{
    int bananas = gCurrentPlayer != nullptr ? gCurrentPlayer->mRavuvos : 0;
    mRavuvoText->SetText(FormatThousands(bananas > 0 ? (unsigned)bananas : 0u));
    mRavuvoText->PlaySequence(0);
    if (mNothingAffordable)
        Colour(mRavuvoText, 0.9f, 0.8f, 0.1f);
    else
        Colour(mRavuvoText, 0.2f, 1, 0.1f);
    mRavuvoText->SetParam(PARAM_ALPHA, 1);
    if (withSound)
        Sound(57);
}

void MetaGame::ShowLives(int n)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", n);
    mLivesText->SetText(text);
    mLivesText->PlaySequence(0);
    Sound(38);
}

void MetaGame::GrantVisitLives()
{
    mLivesToFly = Player::UpgradeLevel(BUILDING_FLIGHTSCHOOL);
    mLivesShown = gCurrentPlayer != nullptr ? gCurrentPlayer->mLives : 0;
    Player::AddLives(mLivesToFly);
    mCountdown = mLivesToFly > 0 ? 25 : 15;
}

bool MetaGame::PollFinished()
{
    if (!mFinished && !mClosingForMenu)
        return false;
    PlaySequence(mCloseSequence);
    mState = META_CLOSING;
    mFinished = false;
    mClosingForMenu = false;
    return true;
}

void MetaGame::UpdateMenu()
{
    if (mMenu != nullptr)
    {
        int result = mMenu->GetResult();
        if (result == IN_GAME_MENU_RESUME || result == IN_GAME_MENU_EXIT)
        {
            if (result == IN_GAME_MENU_EXIT)
                mQuitToMenu = true;
            QBWindow::Close(mMenu);
            mMenu = nullptr;
        }
    }
    else if (MenuButton::TakeClick(mMenuButton))
        mMenu = new InGameMenu();
}

void MetaGame::UpdateLives()
{
    if (mLivesToFly > 0)
    {
        if (--mCountdown <= 0)
        {
            ObjBase* token = mTokens[mLivesToFly];
            token->PlaySequence(0);
            token->Activate(token, false);
            Sound(53);
            --mLivesToFly;
            mCountdown = 40;
        }
        return;
    }
    if (--mCountdown <= 0)
    {
        mState = META_SHOP;
        mShopPanel->PlaySequence(0);
        mShopPanel->Activate(mShopPanel, false);
        PlaceHintArrow();
    }
}

void MetaGame::HoverButton(ObjBase* button, bool withSound)
{
    bool hovered = gHoverObject == button;
    if (hovered && button->mUserValue1 == 0)
    {
        if (withSound)
            Sound(3);
        button->PlaySequence(1);
        button->mUserValue1 = 1;
    }
    else if (!hovered && button->mUserValue1 != 0)
    {
        button->PlaySequence(2);
        button->mUserValue1 = 0;
    }
}

void MetaGame::UpdateShopHover()
{
    static bool sOfferHovered = false;
    HoverButton(mDoneButton, true);
    if (mCasinoReady)
        HoverButton(mCasinoSign, false);
    bool any = false;
    for (OfferSlot& slot : mOffers)
    {
        if (slot.mState != OFFER_OPEN || slot.mRecord < 0 || gHoverObject != slot.mPanel)
            continue;
        ShowOfferInfo(slot.mRecord);
        ShowHoverRings(slot.mPanel, 4.0f);
        ShowBuyTag(slot.mPanel);
        sOfferHovered = any = true;
    }
    if (!any && sOfferHovered)
    {
        sOfferHovered = false;
        HideHoverRings();
        HideOfferInfo();
        HideBuyTag();
    }
}

bool MetaGame::Update()
{
    // 1, 2.
    if (!ObjBase::Update())
        return false;
    if (Transition::GetState() != TRANSITION_IDLE)
        return true;
    // 3.
    UpdateMenu();
    // 4.
    switch (mState)
    {
    case META_INTRO:
        if (mOpeningDone)
        {
            if (mFirstVisit && mIntroPanel != nullptr)
            {
                mState = META_WAIT_CLICK;
                mIntroPanel->Activate(mIntroPanel, false);
                mIntroPanel->PlaySequence(0);
            }
            else
                mState = META_LIVES_START;
        }
        break;
    case META_WAIT_CLICK:
        if (gMouseButtonDown)
        {
            gMouseButtonDown = false;
            Sound(58);
            if (mIntroPanel != nullptr)
                mIntroPanel->PlaySequence(1);
            mIntroPanel = nullptr;
            mState = META_LIVES_START;
        }
        break;
    case META_OPEN_CASINO:
        mSlots = new Slots(this);
        mSlots->SetParent(this, nullptr);
        mSlots->Open();
        mState = META_CASINO;
        break;
    case META_CASINO:
        if (mSlots == nullptr || mSlots->IsFinished())
        {
            if (mSlots != nullptr)
                mSlots->PlaySequence(2);
            mSlots = nullptr;
            mState = META_SHOP;
            mShopPanel->PlaySequence(0);
            mShopPanel->Activate(mShopPanel, false);
            RefreshOffers();
        }
        break;
    case META_LIVES_START:
        if (gMetaLivesAllowed)
            GrantVisitLives();
        else
        {
            mLivesToFly = 0;
            mCountdown = 15;
        }
        mState = META_LIVES;
        break;
    case META_LIVES:
        UpdateLives();
        break;
    case META_SHOP:
        UpdateShopHover();
        break;
    case META_MAP:
        if (mMap == nullptr || mMap->IsFinished())
        {
            if (mMap != nullptr)
            {
                mMap->Deactivate(mMap);
                mMap->DeleteLater();
            }
            gMouseButtonDown = false;
            mMap = nullptr;
            mState = META_DONE;
        }
        break;
    case META_DONE:
        mFinished = true;
        break;
    default:
        break;
    }
    return true;
}

bool MetaGame::OnClick(ObjBase* obj)
{
    switch (obj->mObjectId)
    {
    case 1:
    case 2:
    case 3:
        Buy(obj->mObjectId - 1);
        break;
    case 99:
        Sound(58);
        if (gCurrentPlayer != nullptr && gCurrentPlayer->mSection > gCurrentPlayer->mPrevSection)
        {
            mState = META_MAP;
            mMap = new Map();
            mMap->SetProgress(gCurrentPlayer->mSection - 1, gCurrentPlayer->mSection);
            mMap->SetParent(this, nullptr);
        }
        else
            mFinished = true;
        break;
    case 100:
        if (mSlots == nullptr && mCasinoReady && Player::CasinoOpen())
        {
            Sound(58);
            mState = META_OPEN_CASINO;
            mShopPanel->PlaySequence(2);
        }
        break;
    default:
        break;
    }
    return mFinished;
}

void MetaGame::OnSequenceEvent(ObjBase* source)
{
    KeyFrame* key = source != nullptr ? source->mCurrentKeyFrame : nullptr;
    if (key == nullptr)
        return;
    switch (key->mEventId)
    {
    case 1:
        if (mOpeningDone)
            break;
        mOpeningDone = true;
        if (Player::CasinoOpen() && !mCasinoSign->IsActive())
        {
            mCasinoSign->mUserValue1 = 0;
            mCasinoSign->Activate(mCasinoSign, false);
            mCasinoSign->PlaySequence(0);
        }
        break;
    case 2:
        if (source->mEffectSet != nullptr)
            source->mEffectSet->FirePreset1(0, 0);
        break;
    case 3:
        mLivesShown = Player::SaturatedSum(mLivesShown, 1);
        ShowLives(mLivesShown);
        if (mLivesText->mEffectSet != nullptr)
            mLivesText->mEffectSet->FirePreset1(0, 0);
        break;
    case 4:
        if (mNoOffers && !mSoldOut->IsActive())
        {
            mSoldOut->PlaySequence(0);
            mSoldOut->Activate(mSoldOut, false);
            Sound(91);
        }
        break;
    case 5:
        mCasinoReady = true;
        break;
    default:
        break;
    }
}

void MetaGame::ShowOfferInfo(int record)
{
    const ShopOffer& offer = mShop.Record(record);
    mInfoWindow->SetLineText(0, "Build");
    mInfoWindow->SetLineText(1, offer.mTitle);
    mInfoWindow->SetLineText(2, "");
    for (int i = 0; i < 4; ++i)
        mInfoWindow->SetLineText(3 + i, offer.mLines[i]);
    if (!mInfoWindow->IsActive())
    {
        mInfoWindow->PlaySequence(0);
        mInfoWindow->Activate(mInfoWindow, false);
    }
}

void MetaGame::HideOfferInfo()
{
    if (mInfoWindow->IsActive())
    {
        mInfoWindow->PlaySequence(1);
        mInfoWindow->Deactivate(mInfoWindow);
    }
}

void MetaGame::ShowHoverRings(ObjBase* panel, float scale)
{
    for (int i = 0; i < 2; ++i)
    {
        ObjBase* ring = mHoverRings[i];
        if (ring->IsActive() && ring->mParent == panel)
            continue;
        ring->SetParent(panel, nullptr);
        ring->SetParam(PARAM_DEPTH, -0.5f - i);
        if (i == 0)
            Colour(ring, 1, 1, 0.3f);
        else
            Colour(ring, 1, 1, 1);
        float s = i == 0 ? scale : scale * 0.9f;
        Scale(ring, s, s);
        ring->Activate(ring, false);
    }
}

void MetaGame::HideHoverRings()
{
    for (ObjBase* ring : mHoverRings)
        ring->Deactivate(ring);
}

void MetaGame::ShowBuyTag(ObjBase* panel)
{
    if (mBuyTag->IsActive() && mBuyTag->mParent == panel)
        return;
    Sound(3);
    mBuyTag->PlaySequence(0);
    mBuyTag->SetParent(panel, nullptr);
    mBuyTag->Activate(mBuyTag, false);
    DismissHintArrow();
}

void MetaGame::HideBuyTag()
{
    for (OfferSlot& slot : mOffers)
    {
        if (slot.mRecord >= 0 && slot.mState == OFFER_OPEN)
        {
            DismissHintArrow();
            break;
        }
    }
    mBuyTag->Deactivate(mBuyTag);
}

void MetaGame::PlaceHintArrow()
{
    if (mHintArrow == nullptr)
        return;
    for (OfferSlot& slot : mOffers)
    {
        if (slot.mRecord >= 0 && slot.mState == OFFER_OPEN)
        {
            mHintArrow->SetParent(slot.mPanel, nullptr);
            mHintArrow->SetParam(PARAM_Y, 0);
            mHintArrow->PlaySequence(0);
            mHintArrow->Activate(mHintArrow, false);
            return;
        }
    }
}

void MetaGame::DismissHintArrow()
{
    if (mHintArrow == nullptr)
        return;
    mHintArrow->PlaySequence(1);
    mHintArrow = nullptr;
}
