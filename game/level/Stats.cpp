#include "game/level/Stats.h"

#include <cstdio>

#include "game/level/KeyScript.h"
#include "game/level/LevelObj.h"
#include "game/level/Player.h"
#include "game/level/ScoreBoard.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjString.h"
#include "game/shell/QBFont.h"
#include "game/shell/SoundQueue.h"

namespace
{
const float kPi = 3.1415927f;
// The rows' texts draw just above the profile's monkey (world depth 500),
// which follows the pointer over the panel, so no row hides under it; the
// door transition (502 and up) still covers them. The panel itself lies at
// 15 (the level's 10 plus its own 5).
const float kTextDepth = 485.5f;
const char* const kRowLabels[5] = {"Number Of Ravuvos", "Percent Filled", "Arrows Shot", "OverFill", "Bonus Points"};

void RequestSound(int id)
{
    if (gGameApp != nullptr && gGameApp->mSoundQueue != nullptr)
        gGameApp->mSoundQueue->Request(id, 0, false);
}

ScoreBoard* Board()
{
    return gCurrentPlayer != nullptr ? gCurrentPlayer->mScoreBoard : nullptr;
}

void SetNumber(ObjBase* text, int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof(buffer), "%02d", value);
    static_cast<ObjString*>(text)->SetText(buffer);
}
}

Stats::Stats(LevelObj* level, float x, float y) : mLevel(level)
{
    mLayer = 2;
    SetParent(level != nullptr ? (ObjBase*)level : gSceneRoot, nullptr);
    SetParam(PARAM_DEPTH, 5);
    SetParam(PARAM_X, x);
    SetParam(PARAM_Y, y - 32);

    mBackground = new ObjBase();
    mBackground->SetParent(this, nullptr);
    mBackground->mLayer = 2;
    mBackground->mStrip = LoadAnim("images/stat_back", 2, false, 0, 0, 1, false);
    mBackground->SetParam(PARAM_ALPHA, 0);
    mBackground->SetParam(PARAM_SCALE_X, 0);
    mBackground->SetParam(PARAM_SCALE_Y, 0);
    {
        KeyFrame* a = KeyScript::Frame(85);
        for (int p : {PARAM_ALPHA, PARAM_SCALE_X, PARAM_SCALE_Y})
            KeyScript::Lerp(a, p, 0);
        KeyScript::Lerp(a, PARAM_ROTATION, 4 * kPi);
        KeyFrame* b = KeyScript::Frame(100);
        KeyScript::Lerp(b, PARAM_ALPHA, 0.4f);
        KeyScript::Lerp(b, PARAM_SCALE_X, 1.2f);
        KeyScript::Lerp(b, PARAM_SCALE_Y, 1.2f);
        KeyScript::Set(b, PARAM_ROTATION, 0);
        KeyFrame* c = KeyScript::Frame(100);
        KeyScript::Lerp(c, PARAM_ALPHA, 0.41f);
        KeyScript::Lerp(c, PARAM_SCALE_X, 1.2f);
        KeyScript::Lerp(c, PARAM_SCALE_Y, 1.2f);
        KeyScript::Set(c, PARAM_ROTATION, 0);
        KeyScript::Add(mBackground, {a, b, c}, 1);
    }
    mBackground->Activate(mBackground, false);
    mBackground->PlaySequence(0);

    {
        KeyFrame* a = KeyScript::Frame(100);
        KeyScript::Lerp(a, PARAM_SCALE_X, 0);
        KeyScript::Lerp(a, PARAM_SCALE_Y, 0);
        KeyFrame* b = KeyScript::Frame(100);
        KeyScript::Lerp(b, PARAM_SCALE_X, 0.001f);
        KeyScript::Lerp(b, PARAM_SCALE_Y, 0.001f);
        KeyScript::Add(this, {a, b}, 0);
        KeyFrame* c = KeyScript::Frame(75);
        for (int p : {PARAM_SCALE_X, PARAM_SCALE_Y, PARAM_ROTATION})
            KeyScript::Lerp(c, p, 0);
        KeyFrame* d = KeyScript::Frame(1);
        KeyScript::Set(d, PARAM_SCALE_X, -1);
        KeyScript::Set(d, PARAM_SCALE_Y, -1);
        KeyScript::Set(d, PARAM_ROTATION, -6 * kPi);
        d->SetDeleteAtEnd();
        KeyScript::Add(this, {c, d}, -1);
    }
    PlaySequence(0);

    for (int d = 0; d < 5; ++d)
    {
        float rowY = -232.0f + 96 * d;
        AddLabel(this, kRowLabels[d], 0, rowY, 100 + 10 * d, 0.8f, d);
        mValueY[d] = rowY + 40;
    }
    AddValueText(this, "000", 0, mValueY[0], 175, 0.9f, 1, 1, 1, 1, true);
    mTickKey->SetLength(5);
    ScoreBoard::StartEffects(Board());
    AddValueText(this, "Click To Continue", 0, -232.0f + 96 * 5, 255, 0.9f, 0, 1, 0.5f, 0, false);
    ScoreBoard::AlertBattleMonkeys(Board());
    Activate(this, true);
}

Stats::~Stats() {}

bool Stats::IsClickable(Stats* panel)
{
    return panel != nullptr && panel->mClickable;
}

void Stats::Finish(Stats* panel)
{
    if (panel == nullptr)
        return;
    ScoreBoard::ClearRavuvoIcons(Board());
    panel->PlaySequence(1);
    ScoreBoard::StopEffects(Board());
    LevelObj::ShowRavuvoCount(panel->mLevel, false);
    if (panel->mLevel != nullptr)
        panel->mLevel->mFireworksOn = false;
}

void Stats::AddLabel(Stats* panel, const char* text, float x, float y, int startDelay, float scale, int row)
{
    ObjString* label = new ObjString();
    label->SetParent(panel, nullptr);
    label->mLayer = 2;
    if (gGameApp != nullptr && gGameApp->mFont != nullptr)
        label->SetFont(gGameApp->mFont);
    label->CreateText(text, false, 0);
    label->SetParam(PARAM_X, x);
    label->SetParam(PARAM_Y, y);
    label->SetParam(PARAM_DEPTH, kTextDepth);
    label->SetParam(PARAM_SCALE_X, 0);
    label->SetParam(PARAM_SCALE_Y, 0);
    label->SetParam(PARAM_RED, 1);
    label->SetParam(PARAM_GREEN, 0);
    label->SetParam(PARAM_BLUE, 0);
    label->SetParam(PARAM_ALPHA, 0);
    KeyFrame* a = KeyScript::Frame(12);
    KeyScript::Lerp(a, PARAM_ALPHA, 0);
    KeyScript::Lerp(a, PARAM_SCALE_X, 2 * scale);
    KeyScript::Lerp(a, PARAM_SCALE_Y, 2 * scale);
    KeyScript::Lerp(a, PARAM_ROTATION, (row % 2 == 0 ? -80 : 80) * kPi / 180);
    KeyFrame* b = KeyScript::Sound(KeyScript::Frame(1), 3, 2);
    KeyScript::Lerp(b, PARAM_ALPHA, 1);
    KeyScript::Lerp(b, PARAM_SCALE_X, scale);
    KeyScript::Lerp(b, PARAM_SCALE_Y, scale);
    KeyScript::Set(b, PARAM_ROTATION, 0);
    KeyFrame* c = KeyScript::Frame(25);
    KeyScript::Set(c, PARAM_ALPHA, 1);
    KeyScript::Set(c, PARAM_SCALE_X, scale - 0.1f);
    KeyScript::Set(c, PARAM_SCALE_Y, scale - 0.1f);
    int seq = KeyScript::Add(label, {a, b, c}, 2);
    // A hold of the once form is gone after a restart, so it is set after
    // the sequence has been started.
    label->PlaySequence(seq);
    label->mSequences[seq]->SetStartDelay(true, startDelay + 50);
    label->Activate(label, true);
}

ObjString* Stats::AddValueText(Stats* panel, const char* text, float x, float y, int startDelay, float scale,
                               float red, float green, float blue, int eventId, bool showZeros)
{
    ObjString* value = new ObjString();
    value->SetParent(panel, nullptr);
    value->mObjectId = eventId;
    value->mLayer = 2;
    if (gGameApp != nullptr && gGameApp->mFont != nullptr)
        value->SetFont(gGameApp->mFont);
    value->CreateText(text, false, 0);
    if (showZeros)
        value->SetText("00");
    value->SetParam(PARAM_X, x);
    value->SetParam(PARAM_Y, y);
    value->SetParam(PARAM_DEPTH, kTextDepth);
    value->SetParam(PARAM_SCALE_X, 0);
    value->SetParam(PARAM_SCALE_Y, 0);
    value->SetParam(PARAM_RED, red);
    value->SetParam(PARAM_GREEN, green);
    value->SetParam(PARAM_BLUE, blue);
    value->SetParam(PARAM_ALPHA, 0);
    value->SetEventTarget(panel);
    KeyFrame* a = KeyScript::Frame(12);
    KeyScript::Lerp(a, PARAM_ALPHA, 0);
    for (int p : {PARAM_SCALE_X, PARAM_SCALE_Y})
    {
        KeyScript::Lerp(a, p, 0.3f);
        KeyScript::Mod(a, p, 0.3f, MOD_WOBBLE, 1, 1.3f, 0);
    }
    KeyFrame* b = KeyScript::Sound(KeyScript::Frame(10), 78, 2);
    KeyScript::Lerp(b, PARAM_ALPHA, 1);
    KeyScript::Lerp(b, PARAM_SCALE_X, scale);
    KeyScript::Lerp(b, PARAM_SCALE_Y, scale);
    KeyFrame* tick = KeyScript::Frame(5, eventId);
    KeyScript::Lerp(tick, PARAM_ALPHA, 1);
    KeyScript::Lerp(tick, PARAM_SCALE_X, scale);
    KeyScript::Lerp(tick, PARAM_SCALE_Y, scale);
    int seq = KeyScript::Add(value, {a, b, tick}, 2);
    panel->mTickKey = tick;
    KeyFrame* d1 = KeyScript::Frame(40);
    KeyScript::Set(d1, PARAM_ALPHA, 1);
    KeyScript::Lerp(d1, PARAM_SCALE_X, scale - 0.1f);
    KeyScript::Lerp(d1, PARAM_SCALE_Y, scale - 0.1f);
    KeyFrame* d2 = KeyScript::Frame(10);
    KeyScript::Lerp(d2, PARAM_ALPHA, 1);
    KeyScript::Set(d2, PARAM_SCALE_X, scale - 0.1f);
    KeyScript::Set(d2, PARAM_SCALE_Y, scale - 0.1f);
    KeyScript::Add(value, {d1, d2}, 1);
    value->PlaySequence(seq);
    value->mSequences[seq]->SetStartDelay(true, startDelay);
    value->Activate(value, true);
    return value;
}

void Stats::OnSequenceEvent(ObjBase* source)
{
    Player* p = gCurrentPlayer;
    if (source == nullptr || source->mCurrentKeyFrame == nullptr || p == nullptr)
        return;
    int event = source->mCurrentKeyFrame->mEventId;
    switch (event)
    {
    case 1:
        if (mBunchesCounted < p->mBunchesThisLevel)
        {
            mClickable = true;
            ++mBunchesCounted;
            SetNumber(source, mBunchesCounted * Player::RavuvosPerBunch());
            Player::PopBunchIcon();
            RequestSound(30);
            return;
        }
        source->PlaySequence(1);
        AddValueText(this, "000", 0, mValueY[1], 0, 0.9f, 1, 1, 1, 2, true);
        mTickKey->SetLength(1);
        mBunchesCounted = 0;
        LevelObj::ShowRavuvoCount(mLevel, true);
        RequestSound(30);
        break;
    case 2:
        SetNumber(source, p->mFillPercent);
        RequestSound(30);
        source->PlaySequence(1);
        AddValueText(this, "000", 0, mValueY[2], 0, 0.9f, 1, 1, 1, 3, true);
        mTickKey->SetLength(5);
        mBunchesCounted = 0;
        break;
    case 3:
        mClickable = true;
        SetNumber(source, p->mArrowsShot);
        RequestSound(30);
        source->PlaySequence(1);
        AddValueText(this, "000", 0, mValueY[3], 0, 0.9f, 1, 1, 1, 4, true);
        mTickKey->SetLength(5);
        break;
    case 4:
        mClickable = true;
        SetNumber(source, p->mOverFill);
        RequestSound(30);
        source->PlaySequence(1);
        AddValueText(this, "0000", 0, mValueY[4], 0, 0.9f, 1, 1, 1, 5, true);
        mTickKey->SetLength(0);
        break;
    case 5:
        mClickable = true;
        SetNumber(source, p->mLevelBonus);
        ScoreBoard::StopEffects(Board());
        break;
    default:
        break;
    }
}
