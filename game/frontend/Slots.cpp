#include "game/frontend/Slots.h"

#include <windows.h>

#include <vector>

#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"
#include "game/bugs/BugKeys.h"
#include "game/frontend/MetaGame.h"
#include "game/frontend/VillageKeys.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "game/shell/QBFont.h"
#include "game/shell/SoundQueue.h"
#include "game/shell/TextFade.h"

const int gSlotSymbolCounts[kSlotSymbols][kSlotReels] = {
    {1, 10, 18}, {0, 5, 5}, {3, 4, 0}, {4, 0, 6}, {2, 7, 0}, {16, 1, 3}, {6, 5, 0},
};
int gSlotReels[kSlotStops][kSlotReels];

namespace
{
const int kStripLength = kSlotSymbols * kSlotCell;
const float kPi = 3.14159265f;

struct Prize
{
    const char* mMessage;
    int mBonusType;
};
const Prize kPrizes[kSlotSymbols] = {
    {"YOU WON 100 RAVUVOS", -1},  {"FLYPAPER UNLOCKED", 2},        {"ZAPPER UNLOCKED", 3},
    {"SWATTER UNLOCKED", 4},      {"SWINGING MONKEYS UNLOCKED", 14}, {"YOU WON 999 RAVUVOS", -1},
    {"EXPLODING MINE UNLOCKED", 18},
};

void Sound(int id, int pitch = 0, bool loop = false)
{
    if (gGameApp != nullptr && gGameApp->mSoundQueue != nullptr)
        gGameApp->mSoundQueue->Request(id, pitch, loop);
}

void StopSound(int id)
{
    if (gGameApp != nullptr && gGameApp->mSoundQueue != nullptr)
        gGameApp->mSoundQueue->StopLoop(id);
}

Anim* Strip(const char* name, int w, int h, int frames)
{
    return LoadAnim(name, 2, false, w, h, frames, false);
}

ObjBase* Part(ObjBase* parent, Anim* strip, float depth)
{
    ObjBase* obj = new ObjBase();
    obj->SetParent(parent, nullptr);
    obj->mStrip = strip;
    obj->UpdateSizeFromStrip();
    obj->SetParam(PARAM_DEPTH, depth);
    return obj;
}

void KeyScale(KeyFrame* key, float s, int kind = MOD_INTERPOLATE)
{
    KeyScale(key, s, s, kind);
}

// A sequence easing the scale to each value in turn over the given frames,
// then resting (or repeating from the start).
int AddScaleSteps(ObjBase* obj, std::initializer_list<float> scales, int frames, bool repeat, int restFrame = -1)
{
    std::vector<KeyFrame*> keys;
    for (float s : scales)
    {
        KeyFrame* key = NewKey(frames);
        KeyScale(key, s);
        keys.push_back(key);
    }
    KeyFrame* rest = nullptr;
    if (!repeat)
    {
        rest = NewKey(1);
        KeyScale(rest, *(scales.end() - 1), MOD_SET);
        if (restFrame >= 0)
            Keyed(rest, PARAM_FRAME, (float)restFrame, MOD_SET);
    }
    KeySequence* seq = new KeySequence();
    for (size_t i = 0; i < keys.size(); ++i)
        seq->AddFrame(keys[i], i + 1 < keys.size() ? keys[i + 1] : (repeat ? keys[0] : rest));
    if (rest != nullptr)
        seq->AddFrame(rest, rest);
    return obj->AddSequence(seq, nullptr);
}

// A pop-in: the scale moves from 0.3 toward the next key with a sine wobble
// on top (the wobble's size is the key's 0.3, so it cannot start from 0).
void PopScale(KeyFrame* key)
{
    KeyScale(key, 0.3f);
    Keyed(key, PARAM_SCALE_X, 0.3f, MOD_WOBBLE, 1, 1.5f, 0);
    Keyed(key, PARAM_SCALE_Y, 0.3f, MOD_WOBBLE, 1, 1.5f, 0);
}

// Hover (to scale, frame) and leave (to 1, frame) sequences, indices 1 and 2.
void AddHover(ObjBase* obj, float scale, int hoverFrame, int leaveFrame)
{
    AddScaleSteps(obj, {1.0f, scale}, 5, false, hoverFrame);
    AddScaleSteps(obj, {scale, 1.0f}, 5, false, leaveFrame);
}
} // namespace

void Slots::LoadImages()
{
    // Only the village shows the machine: a level lets its pictures go.
    for (Anim* strip : {LoadAnim("images/slot/slot_machine", 2, false, 0, 0, 1, false),
                        Strip("images/slot/slot_symbols", 224, 192, 7), Strip("images/slot/slot_win", 963, 201, 2),
                        Strip("images/slot/slot_spin", 283, 283, 4), Strip("images/slot/slot_numbers", 63, 73, 10),
                        Strip("images/slot/slot_shine", 256, 192, 4)})
        if (strip != nullptr)
            strip->mOutsideLevelsOnly = true;
}

uint32_t Slots::ExchangeSeed(uint32_t seed)
{
    if (Vesk::gApplication == nullptr)
        return seed;
    Vesk::Buffer packed;
    packed.PutInt32(seed);
    Vesk::gApplication->DemoExchangeBuffer(packed);
    packed.RewindRead();
    return packed.ByteLength() >= 4 ? packed.FetchInt32() : seed;
}

Slots::Slots(MetaGame* metaGame)
    : mFreeSpin(false), mExitButton(nullptr), mCloseCountdown(0), mMessage(nullptr), mWinSign(nullptr),
      mRepeatsLeft(0), mRepeatSound(0), mRepeatPeriod(0), mRepeatWait(0), mSpinCount(0), mFinished(false),
      mState(SLOTS_IDLE), mRavuvosToCount(0), mMetaGame(metaGame), mLights{}, mSpinButton(nullptr),
      mSpinHalo(nullptr), mSpinGlow(nullptr), mPrizeIcon(nullptr), mSymbols{}, mReelWindow(nullptr),
      mStripLength(kStripLength), mReelPos{}, mReelTurns{}, mReelTarget{}, mReelSymbol{}, mReelStopped{1, 1, 1},
      mPayLineCounts{}, mForced{}
{
    // 1.
    mMessage = new TextFade();
    mMessage->SetParent(this, nullptr);
    mMessage->SetFont(gGameApp->mFont);
    mMessage->CreateText("                              ", false, 0);
    mMessage->SetParam(PARAM_DEPTH, 50);
    mStrip = LoadAnim("images/slot/slot_machine", 2, false, 0, 0, 1, false);
    UpdateSizeFromStrip();
    SetParam(PARAM_ALPHA, 0);
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    SetParam(PARAM_DEPTH, 200);
    // 2.
    CreateExitButton();
    CreatePrizeIcon();
    // 3.
    BuildReelTables();
    // 4.
    mFreeSpin = Player::TakeFreeSpin() != 0;
}

Slots::~Slots()
{
    StopLoops();
}

void Slots::StopLoops()
{
    StopSound(79);
    StopSound(82);
}

void Slots::BuildReelTables()
{
    for (int reel = 0; reel < kSlotReels; ++reel)
    {
        int stop = 0;
        for (int symbol = 0; symbol < kSlotSymbols; ++symbol)
            for (int n = 0; n < gSlotSymbolCounts[symbol][reel] && stop < kSlotStops; ++n)
                gSlotReels[stop++][reel] = symbol;
    }
    for (int pass = 0; pass < 3; ++pass)
        for (int reel = 0; reel < kSlotReels; ++reel)
            for (int stop = 0; stop < kSlotStops; ++stop)
            {
                int other = RuntimeRand() % kSlotStops;
                int keep = gSlotReels[stop][reel];
                gSlotReels[stop][reel] = gSlotReels[other][reel];
                gSlotReels[other][reel] = keep;
            }
}

void Slots::CreateExitButton()
{
    mExitButton = Part(this, LoadAnim("images/meta/panel_done", 2, false, 0, 0, 1, false), 7);
    mExitButton->SetParam(PARAM_X, 650);
    mExitButton->SetParam(PARAM_Y, 508);
    mExitButton->mObjectId = 1;
    mExitButton->EnableMouse(32, 32);
    mExitButton->SetListener(this);
    mExitButton->SetParam(PARAM_ALPHA, 0);
    mExitButton->SetParam(PARAM_SCALE_X, 0);
    mExitButton->SetParam(PARAM_SCALE_Y, 0);
    AddButtonArrival(mExitButton, 100);
    AddHover(mExitButton, 1.2f, -1, -1);
    KeyFrame* hide = NewKey(5);
    KeyScale(hide, 1);
    KeyFrame* hidden = NewKey(1);
    KeyScale(hidden, 0, MOD_SET);
    AddKeySequence(mExitButton, {hide, hidden}, nullptr);
    AddScaleSteps(mExitButton, {0.0f, 1.0f}, 5, false);
    mExitButton->Activate(mExitButton, false);
}

void Slots::CreatePrizeIcon()
{
    mPrizeIcon = Part(this, Strip("images/bonuses", 72, 72, 20), 20);
    mPrizeIcon->SetParam(PARAM_X, -8);
    mPrizeIcon->SetYFromTop(930);
    mPrizeIcon->SetParam(PARAM_ALPHA, 0);
    mPrizeIcon->SetParam(PARAM_SCALE_X, 0);
    mPrizeIcon->SetParam(PARAM_SCALE_Y, 0);
    KeyFrame* pop = NewKey(25);
    PopScale(pop);
    Keyed(pop, PARAM_ALPHA, 0, MOD_INTERPOLATE);
    Keyed(pop, PARAM_ROTATION, -4 * kPi / 180, MOD_INTERPOLATE);
    KeyFrame* hold = NewKey(150);
    KeyScale(hold, 4, MOD_SET);
    Keyed(hold, PARAM_ALPHA, 1, MOD_SET);
    Keyed(hold, PARAM_ROTATION, -2 * kPi / 180, MOD_INTERPOLATE);
    KeyFrame* leave = NewKey(25);
    KeyScale(leave, 2);
    Keyed(leave, PARAM_ALPHA, 1, MOD_INTERPOLATE);
    Keyed(leave, PARAM_ROTATION, 2 * kPi / 180, MOD_INTERPOLATE);
    KeyFrame* gone = NewKey(1);
    KeyScale(gone, 0, MOD_SET);
    Keyed(gone, PARAM_ALPHA, 0, MOD_SET);
    Keyed(gone, PARAM_ROTATION, kPi, MOD_SET);
    AddKeySequence(mPrizeIcon, {pop, hold, leave, gone}, nullptr);
}

void Slots::BuildMachine()
{
    KeyFrame* open = NewKey(20);
    KeyScale(open, 0.3f);
    Keyed(open, PARAM_SCALE_X, 0.3f, MOD_WOBBLE, 3, 0.3f, 0);
    Keyed(open, PARAM_SCALE_Y, 0.3f, MOD_WOBBLE, 3, 0.3f, 0);
    Keyed(open, PARAM_ALPHA, 0.9f, MOD_INTERPOLATE);
    KeyFrame* opened = NewKey(1, 2);
    KeyScale(opened, 1, MOD_SET);
    Keyed(opened, PARAM_ALPHA, 1, MOD_SET);
    KeyFrame* rest = NewKey(1);
    AddKeySequence(this, {open, opened, rest}, rest);

    KeyFrame* shake = NewKey(10);
    KeyScale(shake, 1, MOD_SET);
    Keyed(shake, PARAM_SCALE_X, 1, MOD_WOBBLE, 4, 0.05f, 0);
    Keyed(shake, PARAM_SCALE_Y, 1, MOD_WOBBLE, 4, 0.05f, 0);
    KeyFrame* again = NewKey(1, 1);
    KeyScale(again, 1, MOD_SET);
    AddKeySequence(this, {shake, again}, again);

    KeyFrame* shrink = NewKey(10);
    KeyScale(shrink, 1);
    KeyFrame* gone = NewKey(1);
    KeyScale(gone, 0, MOD_SET);
    Keyed(gone, PARAM_ALPHA, 0, MOD_SET);
    gone->SetDeleteAtEnd();
    AddKeySequence(this, {shrink, gone}, nullptr);

    Anim* shine = Strip("images/slot/slot_shine", 256, 192, 4);
    const float xs[3] = {300, 556, 812};
    for (int i = 0; i < 3; ++i)
    {
        mLights[i] = Part(this, shine, -1);
        mLights[i]->SetXFromLeft(xs[i]);
        mLights[i]->SetYFromTop(464);
        mLights[i]->SetParam(PARAM_ALPHA, 0.8f);
        mLights[i]->SetAdditive();
        mLights[i]->Activate(mLights[i], false);
    }
}

void Slots::BuildReels()
{
    mReelWindow = Part(this, nullptr, -5);
    mReelWindow->SetXFromLeft(561);
    mReelWindow->SetYFromTop(588);
    mReelWindow->Activate(mReelWindow, false);
    Anim* symbols = Strip("images/slot/slot_symbols", 224, 192, 7);
    for (int reel = 0; reel < kSlotReels; ++reel)
        for (int row = 0; row < 3; ++row)
        {
            ObjBase* symbol = Part(mReelWindow, symbols, 0);
            symbol->SetParam(PARAM_X, (reel - 1) * 256.0f);
            symbol->Activate(symbol, false);
            mSymbols[reel][row] = symbol;
        }
    for (int reel = 0; reel < kSlotReels; ++reel)
    {
        mReelPos[reel] = 672 + reel;
        ShowReel(reel, mReelPos[reel]);
    }
}

void Slots::BuildSpinButton()
{
    Anim* spin = Strip("images/slot/slot_spin", 283, 283, 4);
    mSpinButton = Part(this, spin, 0);
    mSpinButton->SetXFromLeft(560);
    mSpinButton->SetYFromTop(930);
    mSpinButton->mObjectId = 0;
    mSpinButton->EnableMouse(32, 32);
    mSpinButton->SetListener(this);
    mSpinButton->SetParam(PARAM_SCALE_X, 0);
    mSpinButton->SetParam(PARAM_SCALE_Y, 0);
    KeyFrame* pop = NewKey(20);
    PopScale(pop);
    KeyFrame* popped = NewKey(1);
    KeyScale(popped, 1, MOD_SET);
    Keyed(popped, PARAM_FRAME, 0, MOD_SET);
    AddKeySequence(mSpinButton, {pop, popped}, popped);
    AddHover(mSpinButton, 1.05f, 1, 0);
    mSpinButton->Activate(mSpinButton, false);

    mSpinHalo = Part(this, spin, -0.1f);
    mSpinHalo->SetParam(PARAM_X, mSpinButton->mParams[PARAM_X]);
    mSpinHalo->SetParam(PARAM_Y, mSpinButton->mParams[PARAM_Y]);
    mSpinHalo->SetParam(PARAM_FRAME, 2);
    mSpinHalo->SetParam(PARAM_SCALE_X, 0);
    mSpinHalo->SetParam(PARAM_SCALE_Y, 0);
    KeyFrame* turn = NewKey(999);
    Keyed(turn, PARAM_ROTATION, 0, MOD_INTERPOLATE);
    KeyFrame* turned = NewKey(1);
    Keyed(turned, PARAM_ROTATION, 999 * 0.05f, MOD_SET);
    AddKeySequence(mSpinHalo, {turn, turned}, turned);
    AddScaleSteps(mSpinHalo, {1.1f, 1.2f}, 200, true);
    mSpinHalo->PlaySequence(1);
    mSpinHalo->Activate(mSpinHalo, false);

    mSpinGlow = Part(this, spin, 0.1f);
    mSpinGlow->SetParam(PARAM_X, mSpinButton->mParams[PARAM_X]);
    mSpinGlow->SetParam(PARAM_Y, mSpinButton->mParams[PARAM_Y]);
    mSpinGlow->SetParam(PARAM_FRAME, 3);
    mSpinGlow->SetParam(PARAM_SCALE_X, 0);
    mSpinGlow->SetParam(PARAM_SCALE_Y, 0);
    AddScaleSteps(mSpinGlow, {1.0f, 1.1f}, 300, true);
    AddHover(mSpinGlow, 1.06f, -1, -1);
    mSpinGlow->Activate(mSpinGlow, false);
}

void Slots::BuildWinSign()
{
    mWinSign = Part(this, Strip("images/slot/slot_win", 963, 201, 2), 20);
    mWinSign->SetParam(PARAM_Y, -300);
    mWinSign->SetParam(PARAM_ALPHA, 0);
    mWinSign->SetParam(PARAM_SCALE_X, 0);
    mWinSign->SetParam(PARAM_SCALE_Y, 0);
    KeyFrame* spin = NewKey(40, 0, 2);
    PopScale(spin);
    Keyed(spin, PARAM_ALPHA, 0, MOD_INTERPOLATE);
    Keyed(spin, PARAM_ROTATION, 4 * kPi, MOD_INTERPOLATE);
    KeyFrame* big = NewKey(130);
    KeyScale(big, 1.2f);
    Keyed(big, PARAM_ALPHA, 1, MOD_SET);
    Keyed(big, PARAM_ROTATION, 0, MOD_SET);
    KeyFrame* normal = NewKey(25);
    KeyScale(normal, 1.0f);
    KeyFrame* swell = NewKey(25);
    KeyScale(swell, 1.2f);
    Keyed(swell, PARAM_ALPHA, 1, MOD_INTERPOLATE);
    KeyFrame* gone = NewKey(1);
    KeyScale(gone, 0.1f, MOD_SET);
    Keyed(gone, PARAM_ALPHA, 0, MOD_SET);
    AddKeySequence(mWinSign, {spin, big, normal, swell, gone}, nullptr);
}

void Slots::Open()
{
    BuildMachine();
    BuildReels();
    BuildSpinButton();
    BuildWinSign();
    PlaySequence(0);
    Activate(this, false);
    RefreshCounter();
    // The seed goes through the demo, so a played demo shuffles alike.
    SeedRuntimeRand(ExchangeSeed(timeGetTime() + 55025));
    SeedGameRandom(GameRandom() % 262145);
}

void Slots::RefreshCounter()
{
    if (mMetaGame != nullptr)
        mMetaGame->ShowRavuvos(false);
}

void Slots::ShowReel(int reel, int position)
{
    int s = position / kSlotCell;
    if (s < 0 || s >= kSlotSymbols)
        s = 0;
    float o = (float)(s * kSlotCell - position + kSlotCell / 2);
    const int frames[3] = {s == 0 ? 6 : s - 1, s, s == 6 ? 0 : s + 1};
    for (int row = 0; row < 3; ++row)
    {
        ObjBase* symbol = mSymbols[reel][row];
        if (symbol == nullptr)
            continue;
        symbol->SetParam(PARAM_FRAME, (float)frames[row]);
        symbol->SetParam(PARAM_Y, o + (row - 1) * kSlotCell);
    }
}

void Slots::ChooseTargets(unsigned r)
{
    int forcedSymbol = -1;
    int forcedIndex = -1;
    if (r <= 8)
        forcedSymbol = 1, forcedIndex = 0;
    else if (r <= 16)
        forcedSymbol = 2, forcedIndex = 1;
    else if (r <= 23)
        forcedSymbol = 3, forcedIndex = 2;
    else if (r <= 29)
        forcedSymbol = 4, forcedIndex = 3;
    else if (r <= 35)
        forcedSymbol = 6, forcedIndex = 4;
    int all = -1;
    if (forcedIndex >= 0)
    {
        if (!mForced[forcedIndex])
            all = forcedSymbol;
        mForced[forcedIndex] = true;
    }
    else if (r == 40)
    {
        all = mSpinCount <= 14 ? 0 : 5;
        mSpinCount = 0;
    }
    for (int reel = 0; reel < kSlotReels; ++reel)
    {
        int symbol = all >= 0 ? all : gSlotReels[RuntimeRand() % kSlotStops][reel];
        mReelSymbol[reel] = symbol;
        mReelTarget[reel] = symbol * kSlotCell + kSlotCell / 2;
        mReelTurns[reel] = 3 + 2 * reel;
        mReelStopped[reel] = 0;
    }
}

void Slots::Spin()
{
    // 1.
    if (mState != SLOTS_IDLE)
        return;
    // 2.
    unsigned r;
    if (mFreeSpin)
    {
        r = GameRandom() % 36u;
        mFreeSpin = false;
    }
    else
    {
        if (Player::PaySpin() != 0)
        {
            mMessage->Show("NOT ENOUGH RAVUVOS!", 0, 0, 2, 1, 1, 0.1f, 5);
            return;
        }
        r = GameRandom() % 61u;
    }
    // 3.
    Sound(58);
    mExitButton->PlaySequence(3);
    // 4.
    mSpinHalo->PlaySequence(0);
    Sound(79, 0, true);
    ++mSpinCount;
    mState = SLOTS_SPINNING;
    // 5.
    ChooseTargets(r);
    // 6.
    RefreshCounter();
}

int Slots::EvaluateReels(int* bananas, int* symbol)
{
    for (int& n : mPayLineCounts)
        n = 0;
    for (int reel = 0; reel < kSlotReels; ++reel)
        ++mPayLineCounts[mReelSymbol[reel]];
    int result = 0;
    int amount = 0;
    int won = -1;
    for (int s = 0; s < kSlotSymbols; ++s)
    {
        if (mPayLineCounts[s] != kSlotReels)
            continue;
        won = s;
        result = s == 0 ? 2 : s == 5 ? 3 : 1;
        amount = s == 0 ? 100 : s == 5 ? 999 : 0;
    }
    mRavuvosToCount = amount;
    if (bananas != nullptr)
        *bananas = amount;
    if (symbol != nullptr)
        *symbol = won;
    return result;
}

void Slots::UpdateSpinning()
{
    for (int i = 0; i < kSlotReels; ++i)
    {
        ShowReel(i, mReelPos[i]);
        if (mReelTurns[i] > 0)
        {
            mReelPos[i] += 24 + i;
            if (mReelPos[i] >= mStripLength)
            {
                mReelPos[i] -= mStripLength;
                --mReelTurns[i];
            }
        }
        else if (!mReelStopped[i])
        {
            mReelPos[i] += 24 + i;
            if (mReelPos[i] >= mReelTarget[i])
            {
                mReelPos[i] = mReelTarget[i];
                mReelStopped[i] = 1;
                Sound(80);
                ShowReel(i, mReelPos[i]);
            }
        }
    }
    if (!mReelStopped[0] || !mReelStopped[1] || !mReelStopped[2])
        return;
    mExitButton->Activate(mExitButton, false);
    mExitButton->PlaySequence(4);
    StopSound(79);
    mSpinHalo->PlaySequence(1);
    int bananas = 0;
    int symbol = -1;
    int result = EvaluateReels(&bananas, &symbol);
    if (result != 0)
    {
        mMessage->Show(kPrizes[symbol].mMessage, 0, 0, 2, 0.28f, 1, 0.2f, 5);
        if (result == 1)
        {
            Player::EnableBonus(kPrizes[symbol].mBonusType, gCurrentPlayer);
            mPrizeIcon->Activate(mPrizeIcon, false);
            mPrizeIcon->PlaySequence(0);
            mPrizeIcon->SetParam(PARAM_FRAME, (float)kPrizes[symbol].mBonusType);
            Sound(81);
        }
        else
        {
            mSpinCount = 0;
            if (result == 2)
            {
                mWinSign->SetParam(PARAM_FRAME, 0);
                mRepeatSound = 81;
                mRepeatPeriod = 40;
                mRepeatsLeft = 100 / 20 + 1;
                mRepeatWait = 0;
            }
            else
            {
                mWinSign->SetParam(PARAM_FRAME, 1);
                Sound(82, 0, true);
            }
            // The sign says how many bananas were won: a power-up prize
            // shows its icon and message instead.
            mWinSign->PlaySequence(0);
            mWinSign->Activate(mWinSign, false);
        }
        mState = SLOTS_PAYING;
        PlaySequence(1);
    }
    else
        mState = SLOTS_IDLE;
    RefreshCounter();
}

void Slots::ShowLights()
{
    int v = mRavuvosToCount / 20;
    int frames[3] = {0, 0, 0};
    int lit = -1;
    if (v > 1)
    {
        static const int kRows[3][3] = {{3, 1, 0}, {1, 0, 2}, {0, 2, 3}};
        static const int kLit[3] = {2, 1, 0};
        for (int i = 0; i < 3; ++i)
            frames[i] = kRows[v % 3][i];
        lit = kLit[v % 3];
    }
    for (int i = 0; i < 3; ++i)
    {
        if (mLights[i] == nullptr)
            continue;
        mLights[i]->SetParam(PARAM_FRAME, (float)frames[i]);
        mLights[i]->mDrawMode = (lit < 0 || lit == i) ? 1 : 0;
    }
}

void Slots::UpdatePaying()
{
    ShowLights();
    if (mRavuvosToCount > 0)
    {
        --mRavuvosToCount;
        Player::AddRavuvos(1);
        RefreshCounter();
    }
    else
    {
        mState = SLOTS_IDLE;
        StopSound(82);
    }
}

void Slots::UpdateHover()
{
    if (mSpinButton != nullptr)
    {
        bool hovered = gHoverObject == mSpinButton;
        if (hovered != (mSpinButton->mUserValue1 != 0))
        {
            mSpinButton->PlaySequence(hovered ? 1 : 2);
            mSpinGlow->PlaySequence(hovered ? 1 : 2);
            mSpinButton->mUserValue1 = hovered;
        }
    }
    bool overExit = gHoverObject == mExitButton;
    if (overExit && !gMouseButtonDown && mExitButton->mUserValue1 == 0)
    {
        mExitButton->PlaySequence(1);
        mExitButton->mUserValue1 = 1;
    }
    else if (!overExit && mExitButton->mUserValue1 != 0)
    {
        mExitButton->PlaySequence(2);
        mExitButton->mUserValue1 = 0;
    }
}

bool Slots::Update()
{
    if (!ObjBase::Update())
        return false;
    // 1.
    if (mRepeatsLeft > 0)
    {
        if (mRepeatWait < 1)
        {
            --mRepeatsLeft;
            Sound(mRepeatSound);
            mRepeatWait = mRepeatPeriod;
        }
        --mRepeatWait;
    }
    // 2.
    switch (mState)
    {
    case SLOTS_IDLE:
        UpdateHover();
        break;
    case SLOTS_SPINNING:
        UpdateSpinning();
        break;
    case SLOTS_PAYING:
        UpdatePaying();
        break;
    case SLOTS_CLOSING:
        if (!mFinished && --mCloseCountdown <= 0)
            mFinished = true;
        break;
    default:
        break;
    }
    return true;
}

bool Slots::OnClick(ObjBase* obj)
{
    if (obj == mSpinButton)
    {
        Sound(58);
        Spin();
    }
    else if (obj == mExitButton)
    {
        Sound(58);
        mState = SLOTS_CLOSING;
        mCloseCountdown = 10;
        // Closing ends the count and the loops; an unused free spin is lost.
        mRavuvosToCount = 0;
        mRepeatsLeft = 0;
        StopLoops();
    }
    RefreshCounter();
    return true;
}

void Slots::OnSequenceEvent(ObjBase* source)
{
    KeyFrame* key = source != nullptr ? source->mCurrentKeyFrame : nullptr;
    if (key == nullptr)
        return;
    if (key->mEventId == 1 && mState == SLOTS_PAYING)
        PlaySequence(1);
    else if (key->mEventId == 2 && mFreeSpin)
        mMessage->Show("YOU HAVE ONE FREE SPIN!", 0, 0, 2, 1, 1, 0.1f, 5);
}
