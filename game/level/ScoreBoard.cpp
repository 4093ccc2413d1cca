#include "game/level/ScoreBoard.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "game/level/KeyScript.h"
#include "game/level/MonkeyLives.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/Emitter.h"
#include "game/shell/FireBall.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjString.h"
#include "game/shell/QBFont.h"
#include "game/shell/SoundQueue.h"

namespace
{
const float kPi = 3.1415927f;
const float kDegree = kPi / 180.0f;

int Random(int modulo)
{
    return (int)(GameRandom() % (uint32_t)modulo);
}

struct EmitterSpec
{
    int mCount;
    int mInterval;
    float mX;
    float mY;
    int mJitterX;
    int mJitterY;
    float mDepth;
    float mDepthOffset;
};

// A particle emitter under the board showing one frame of the particle
// strip; frames are the particle's key frames.
Emitter* MakeEmitter(ObjBase* board, Anim* strip, int frame, bool additive, const EmitterSpec& spec,
                     std::initializer_list<KeyFrame*> frames)
{
    Emitter* e = new Emitter(board);
    e->mStrip = strip;
    e->SetParam(PARAM_FRAME, (float)frame);
    e->SetParam(PARAM_DEPTH, spec.mDepth);
    if (additive)
        e->SetAdditive();
    KeyScript::Add(e, frames, -1);
    e->Setup(spec.mCount, spec.mInterval, 1, (int)spec.mX, (int)spec.mY, spec.mJitterX, spec.mJitterY, 180);
    e->SetDepthOffset(spec.mDepthOffset);
    return e;
}

KeyFrame* Colour(KeyFrame* kf, float r, float g, float b, float a, bool interpolate)
{
    float values[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
    {
        if (interpolate)
            KeyScript::Lerp(kf, PARAM_RED + i, values[i]);
        else
            KeyScript::Set(kf, PARAM_RED + i, values[i]);
    }
    return kf;
}

KeyFrame* Scale(KeyFrame* kf, float x, float y, bool interpolate)
{
    if (interpolate)
    {
        KeyScript::Lerp(kf, PARAM_SCALE_X, x);
        KeyScript::Lerp(kf, PARAM_SCALE_Y, y);
    }
    else
    {
        KeyScript::Set(kf, PARAM_SCALE_X, x);
        KeyScript::Set(kf, PARAM_SCALE_Y, y);
    }
    return kf;
}
}

float ScoreBoard::ClampUnit(float value)
{
    return value < 0 ? 0 : value > 1 ? 1 : value;
}

int ScoreBoard::BattleMonkeyPlaces(int count)
{
    return count < 0 ? 0 : count > kMaxBattleMonkeys ? kMaxBattleMonkeys : count;
}

int ScoreBoard::FireBallPlaces(int strikes)
{
    return strikes < 0 ? 0 : strikes > kMaxFireBalls ? kMaxFireBalls : strikes;
}

ScoreBoard::ScoreBoard()
{
    std::strncpy(mName, "ScoreBoard", sizeof(mName) - 1);
    SetParent(gSceneRoot, nullptr);
    mStrip = LoadAnim("images/scoreboard01", 2, false, 0, 0, 1, false);
    mDirtStrip = LoadAnim("images/dirt01", 2, false, 0, 0, 1, false);
    mLeafStrip = LoadAnim("images/tinyleaf", 2, false, 0, 0, 1, false);
    mGemStrip = LoadAnim("images/scoreboard_gems", 2, false, 161, 66, 4, false);
    mRavuvoStrip = LoadAnim("images/bananabunch01", 2, false, 0, 0, 1, false);
    MonkeyLives::LoadStrips();
    float cellH = mStrip != nullptr ? mStrip->GetCellHeight() : 0;
    mHomeX = gGameApp != nullptr && gGameApp->mWidescreen ? 664.0f : 710.0f;
    mHomeY = 600 - cellH * 0.5f;
    SetParam(PARAM_X, mHomeX);
    SetParam(PARAM_Y, mHomeY);
    SetParam(PARAM_DEPTH, 23);
    mOutOfView = true;
    mKind = 13;

    BuildEmitters();
    BuildSequences();
    mGemDisplay = new ObjBase();
    mGemDisplay->SetParent(this, nullptr);
    mGemDisplay->mStrip = mGemStrip;
    mGemDisplay->SetParam(PARAM_X, -2);
    mGemDisplay->SetParam(PARAM_Y, -466);
    mGemDisplay->SetParam(PARAM_DEPTH, 1);
    mGemDisplay->Activate(mGemDisplay, false);

    float left = -(mStrip != nullptr ? mStrip->GetCellWidth() : 0) / 2;
    float top = -cellH / 2;
    for (int i = 0; i < 2; ++i)
    {
        KeyFrame* a = Colour(Scale(KeyScript::Frame(10), 0.5f, 0.5f, true), 0.6f, 0.5f, 0.5f, 0, true);
        a->SetAdditive();
        KeyScript::Lerp(a, PARAM_X, 0);
        KeyScript::Lerp(a, PARAM_Y, 0);
        KeyFrame* b = Colour(Scale(KeyScript::Frame(100), 1, 1.3f, true), 0.6f, 0.5f, 0.5f, 1, true);
        b->SetAdditive();
        KeyScript::Lerp(b, PARAM_Y, 0);
        KeyFrame* c = Colour(Scale(KeyScript::Frame(0), 0, 0, false), 1, 0.6f, 0.2f, 0, false);
        KeyScript::Set(c, PARAM_Y, -100);
        EmitterSpec spec = {i == 0 ? 10 : 12, i == 0 ? 10 : 9, left + (i == 0 ? 60 : 326), top + 714, 2, 0, 2, 0};
        Emitter* flame = MakeEmitter(this, gParticleStrip, 0, true, spec, {a, b, c});
        bool firstLevel = gCurrentPlayer != nullptr && gCurrentPlayer->mLevel == 0;
        flame->mStartDelay = i == 0 ? (firstLevel ? 1500 : 300) : (firstLevel ? 1580 : 380);
        flame->SetStartSound();
    }

    mScoreText = MakeText("00000000000", 0, top + 306);
    mLevelText = MakeText("000", left + 139, top + 410);
    mFillText = MakeText("000", left + 258, top + 410);

    int monkeys = BattleMonkeyPlaces(Player::BattleMonkeyCount());
    for (int i = 0; i < monkeys; ++i)
    {
        MonkeyLives* monkey = new MonkeyLives();
        monkey->SetParent(this, nullptr);
        monkey->mWholePixels = true;
        monkey->SetParam(PARAM_X, -96.0f + 64 * i);
        monkey->SetParam(PARAM_Y, 58);
        monkey->SetParam(PARAM_DEPTH, 1);
        monkey->Activate(monkey, false);
        mMonkeyLives[i] = monkey;
    }
    int strikes = FireBallPlaces(gCurrentPlayer != nullptr ? gCurrentPlayer->mMonkeyGodStrikes : 0);
    for (int i = 0; i < strikes; ++i)
    {
        FireBall* ball = new FireBall();
        ball->SetParent(gSceneRoot, nullptr);
        ball->SetParam(PARAM_DEPTH, 300);
        ball->Deactivate(ball);
        mFireBalls[i] = ball;
    }

    BuildIcons();
    for (ObjBase*& marker : {std::ref(mBarTopLeft), std::ref(mBarRight), std::ref(mBarBottom)})
    {
        marker = new ObjBase();
        marker->SetParent(this, nullptr);
        marker->SetParam(PARAM_DEPTH, 10);
        marker->Activate(marker, true);
    }
    mBarTopLeft->SetParam(PARAM_X, -146);
    mBarTopLeft->SetParam(PARAM_Y, -32);
    mBarRight->SetParam(PARAM_X, 149);
    mBarRight->SetParam(PARAM_Y, -32);
    mBarBottom->SetParam(PARAM_X, -146);
    mBarBottom->SetParam(PARAM_Y, -12);
    SetScore(gCurrentPlayer != nullptr ? gCurrentPlayer->mScore : 0, this);
    SetLevelNumber(gCurrentPlayer != nullptr ? gCurrentPlayer->mLevel + 1 : 1, this);
    Deactivate(this);
}

ScoreBoard::~ScoreBoard()
{
    for (FireBall* ball : mFireBalls)
    {
        if (ball != nullptr)
            ball->DeleteLater();
    }
}

ObjString* ScoreBoard::MakeText(const char* text, float x, float y)
{
    ObjString* s = new ObjString();
    s->SetParent(this, nullptr);
    if (gGameApp != nullptr && gGameApp->mRedFont != nullptr)
        s->SetFont(gGameApp->mRedFont);
    s->CreateText(text, false, 0);
    s->SetParam(PARAM_X, x);
    s->SetParam(PARAM_Y, y);
    s->SetParam(PARAM_DEPTH, 1);
    s->Activate(s, true);
    return s;
}

void ScoreBoard::BuildEmitters()
{
    float left = -(mStrip != nullptr ? mStrip->GetCellWidth() : 0) / 2;
    float top = -(mStrip != nullptr ? mStrip->GetCellHeight() : 0) / 2;
    {
        KeyFrame* a = Scale(KeyScript::Frame(250), 0.28f, 0.28f, true);
        KeyScript::Lerp(a, PARAM_Y, 0);
        a->SetEasing(1);
        Colour(a, 1, 1, 1, 0.9f, false);
        a->SetAction(KEY_ACTION_PARAM_ABOVE, PARAM_Y, 1200);
        KeyFrame* b = Scale(KeyScript::Set(KeyScript::Frame(1), PARAM_Y, 1200), 0.4f, 0.4f, false);
        mDirtFall = MakeEmitter(this, mDirtStrip, 0, false, {400, 9, 0, -200, 125, 200, 10, 0}, {a, b});
    }
    for (int i = 0; i < 2; ++i)
    {
        KeyFrame* a = Scale(KeyScript::Frame(500), 0.2f, 0.2f, true);
        KeyScript::Mod(a, PARAM_X, 0, MOD_MOVE_X, 0, 0, 0);
        KeyScript::Mod(a, PARAM_Y, 0, MOD_MOVE_Y, 0, 0, 0);
        KeyScript::Lerp(a, PARAM_SPEED, 1);
        Colour(a, 1, 1, 1, 0.9f, false);
        a->SetAction(KEY_ACTION_OFF_WINDOW, 0, 0);
        KeyFrame* b = Scale(KeyScript::Frame(1), 0.3f, 0.3f, false);
        KeyScript::Set(b, PARAM_SPEED, 16);
        Emitter* jet = MakeEmitter(this, mDirtStrip, 0, false, {400, 4, i == 0 ? 158.0f : -158.0f, -270, 2, 2, -1, 0},
                                   {a, b});
        jet->SetParam(PARAM_HEADING, 270 * kDegree);
        jet->SetFixedAngle();
        mDirtJets[i] = jet;
    }
    for (int i = 0; i < 2; ++i)
    {
        KeyFrame* a = Colour(Scale(KeyScript::Frame(130), 0.1f, 0.1f, true), 1, 0.9f, 0.9f, 0.8f, true);
        KeyScript::Lerp(a, PARAM_SPEED, 0.3f);
        KeyScript::Mod(a, PARAM_X, 0, MOD_MOVE_X, 0, 0, 0);
        KeyScript::Mod(a, PARAM_Y, 0, MOD_MOVE_Y, 0, 0, 0);
        KeyFrame* b = Colour(KeyScript::Frame(1), 1, 1, 1, 0, false);
        KeyScript::Set(b, PARAM_SPEED, 1);
        KeyScript::Set(b, PARAM_Y, 8);
        mSparkEmitters[i] =
            MakeEmitter(this, gParticleStrip, 0, true, {16, 5, left + (i == 0 ? 182 : 212), top + 106, 0, 0, 10, 98},
                        {a, b});
        KeyFrame* f = Colour(Scale(KeyScript::Frame(150), 0.1f, 0.1f, true), 1, 0.2f, 0.01f, 0.4f, true);
        KeyFrame* g = Colour(Scale(KeyScript::Frame(1), 0.3f, 0.2f, false), 0.9f, 0.1f, 0, 0, false);
        mFireEmitters[i] =
            MakeEmitter(this, gParticleStrip, 0, true, {5, 20, left + (i == 0 ? 179 : 205), top + 106, 2, 0, 10, 101},
                        {f, g});
        KeyFrame* s = Colour(Scale(KeyScript::Frame(70), 0.9f, 1, true), 0.9f, 0.8f, 0.7f, 0.5f, true);
        KeyScript::Lerp(s, PARAM_Y, 0);
        KeyFrame* t = Colour(Scale(KeyScript::Frame(1), 0, 0, false), 0.5f, 0.4f, 0.3f, 0, false);
        KeyScript::Set(t, PARAM_Y, -180);
        mSmokeEmitters[i] =
            MakeEmitter(this, gParticleStrip, 0, true, {25, 3, left + (i == 0 ? 60 : 326), top + 712, 1, 0, 15, 99},
                        {s, t});
    }
    for (int i = 0; i < 2; ++i)
    {
        for (Emitter* e : {mSparkEmitters[i], mFireEmitters[i], mSmokeEmitters[i]})
            e->Deactivate(e);
    }
}

void ScoreBoard::BuildSequences()
{
    KeyFrame* s1 = KeyScript::Lerp(KeyScript::Frame(1), PARAM_Y, 1100);
    KeyFrame* s2 = KeyScript::Lerp(KeyScript::Frame(100, 1), PARAM_Y, 1100);
    s2->SetEasing(5);
    KeyFrame* s3 = KeyScript::Lerp(KeyScript::Frame(200, 2), PARAM_Y, 0);
    mShowSequence = KeyScript::Add(this, {s1, s2, s3}, 2);
    KeyFrame* h1 = KeyScript::Set(KeyScript::Frame(1), PARAM_Y, 0);
    KeyFrame* h2 = KeyScript::Lerp(KeyScript::Frame(100, 3), PARAM_Y, 0);
    h2->SetEasing(2);
    KeyFrame* h3 = KeyScript::Lerp(KeyScript::Frame(200), PARAM_Y, 1100);
    KeyFrame* h4 = KeyScript::Set(KeyScript::Frame(1, 4), PARAM_Y, 1200);
    mHideSequence = KeyScript::Add(this, {h1, h2, h3, h4}, 3);
}

void ScoreBoard::BuildIcons()
{
    for (int i = 0; i < kRavuvoIcons; ++i)
    {
        ObjBase* icon = new ObjBase();
        icon->SetParent(this, nullptr);
        icon->CreateEffectSet();
        icon->mEffectSet->CreatePreset5(1.1f);
        icon->mEffectSet->CreatePreset1(1.1f, 40);
        icon->mStrip = mRavuvoStrip;
        float a = 1 - 0.025f * i;
        icon->SetParam(PARAM_X, ((i % 5) * 35 - 70) * a);
        icon->SetParam(PARAM_Y, (4 - i / 5) * 28.0f + 160);
        icon->SetParam(PARAM_DEPTH, 2.9f + 0.02f * i);
        float r = Random(360) * kDegree;
        icon->SetParam(PARAM_ROTATION, r);
        icon->SetEventTarget(this);

        KeyFrame* p1 = KeyScript::Frame(16);
        KeyScript::Set(p1, PARAM_X, 0);
        KeyScript::Set(p1, PARAM_Y, 0);
        KeyScript::Lerp(p1, PARAM_ALPHA, -1);
        KeyScript::Lerp(p1, PARAM_SCALE_X, -1);
        KeyScript::Lerp(p1, PARAM_SCALE_Y, -1);
        KeyScript::Lerp(p1, PARAM_ROTATION, r + 5 * kDegree);
        KeyFrame* p2 = KeyScript::Sound(KeyScript::Frame(1, 5), 38, 0);
        for (int p : {PARAM_ALPHA, PARAM_SCALE_X, PARAM_SCALE_Y, PARAM_ROTATION})
            KeyScript::Set(p2, p, 0);
        KeyFrame* p3 = KeyScript::Frame(100);
        KeyScript::Add(icon, {p1, p2, p3}, 2);

        KeyFrame* f1 = KeyScript::Frame(3);
        KeyScript::Set(f1, PARAM_X, 0);
        KeyScript::Set(f1, PARAM_Y, 0);
        KeyScript::Lerp(f1, PARAM_ALPHA, 0);
        KeyFrame* f2 = Scale(KeyScript::Frame(20, 6), 0, 0, true);
        KeyScript::Lerp(f2, PARAM_Y, 0);
        KeyScript::Lerp(f2, PARAM_ALPHA, 0);
        KeyFrame* f3 = Scale(KeyScript::Frame(5), -0.1f, -0.1f, false);
        KeyScript::Set(f3, PARAM_Y, -4);
        KeyScript::Set(f3, PARAM_ALPHA, -1);
        KeyFrame* f4 = Scale(KeyScript::Frame(1, 7), 0, 0, false);
        KeyScript::Set(f4, PARAM_Y, 0);
        KeyScript::Set(f4, PARAM_ALPHA, -1);
        KeyScript::Add(icon, {f1, f2, f3, f4}, -1);

        float u = (70 + Random(41)) * kDegree;
        float s1 = (50 + Random(41)) / 5.0f;
        float s2 = (50 + Random(41)) / 5.0f;
        KeyFrame* o1 = KeyScript::Sound(KeyScript::Frame(1), 38, 2);
        KeyFrame* o2 = KeyScript::Frame(400, 7);
        o2->AddVelocityKey(PARAM_X, 0, s1 * std::cos(u), 1, 0, 1);
        o2->AddVelocityKey(PARAM_Y, 0, s2 * std::sin(u), 1, -0.26f, 1);
        KeyScript::Lerp(o2, PARAM_ALPHA, 0);
        KeyScript::Lerp(o2, PARAM_ROTATION, 0);
        o2->SetAction(KEY_ACTION_PARAM_ABOVE, PARAM_Y, 1030);
        KeyFrame* o3 = KeyScript::Frame(10);
        KeyScript::Lerp(o3, PARAM_ALPHA, 0);
        KeyScript::Lerp(o3, PARAM_ROTATION, u);
        KeyFrame* o4 = KeyScript::Set(KeyScript::Frame(1), PARAM_ALPHA, -1);
        KeyScript::Add(icon, {o1, o2, o3, o4}, -1);
        icon->Deactivate(icon);
        mRavuvoIcons[i] = icon;
    }
}

void ScoreBoard::Show(ScoreBoard* board)
{
    if (board == nullptr)
        return;
    board->PlaySequence(board->mShowSequence);
    board->Activate(board, false);
}

void ScoreBoard::Hide(ScoreBoard* board)
{
    if (board == nullptr)
        return;
    board->PlaySequence(board->mHideSequence);
    for (int i = 0; i < 16; ++i)
    {
        ObjBase* leaf = new ObjBase();
        leaf->SetParent(board->mParent != nullptr ? board->mParent : gSceneRoot, nullptr);
        leaf->mStrip = board->mLeafStrip;
        leaf->SetParam(PARAM_X, board->mHomeX + Random(257) - 128);
        leaf->SetParam(PARAM_Y, 600);
        leaf->SetParam(PARAM_DEPTH, 2);
        leaf->SetParam(PARAM_ROTATION, Random(361) * kDegree);
        float a = (80 + Random(21)) * kDegree;
        KeyFrame* fall = KeyScript::Frame(350);
        fall->AddVelocityKey(PARAM_X, 0, (20 + Random(36)) / 10.0f * std::cos(a), 1, 0, 1);
        fall->AddVelocityKey(PARAM_Y, 0, (20 + Random(36)) / 10.0f * std::sin(a), 1, -0.06f, 1);
        // The blue key was meant far above the channel's range: kept at
        // full blue so the value drawn stays a colour.
        KeyScript::Set(fall, PARAM_BLUE, ClampUnit((float)(245 + Random(11))));
        KeyFrame* away = KeyScript::Frame(100);
        KeyScript::Set(away, PARAM_X, 1800);
        KeyScript::Set(away, PARAM_Y, 600);
        KeyFrame* end = KeyScript::Frame(1);
        KeyScript::Set(end, PARAM_X, 0);
        KeyScript::Set(end, PARAM_Y, -700);
        end->SetDeleteAtEnd();
        int seq = KeyScript::Add(leaf, {fall, away, end}, -1);
        // The repeating form: the first key is applied, then the leaf holds,
        // and a restart keeps the hold.
        leaf->mSequences[seq]->SetStartDelay(false, 5 + 4 * i);
        leaf->PlaySequence(seq);
        leaf->Activate(leaf, false);
    }
}

bool ScoreBoard::IsOutOfView(ScoreBoard* board)
{
    return board == nullptr || board->mOutOfView;
}

void ScoreBoard::FormatScore(int score, char* out, int size)
{
    std::snprintf(out, size, "%s", FormatThousands((unsigned)(score < 0 ? 0 : score)));
    for (char* c = out; *c == '0'; ++c)
        *c = ' ';
}

void ScoreBoard::SetScore(int score, ScoreBoard* board)
{
    if (board == nullptr || board->mScoreText == nullptr)
        return;
    char text[32];
    FormatScore(score, text, sizeof(text));
    board->mScoreText->SetText(text);
}

void ScoreBoard::SetFillPercent(int percent, ScoreBoard* board)
{
    if (board == nullptr || board->mFillText == nullptr)
        return;
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", percent);
    board->mFillText->SetText(text);
}

void ScoreBoard::SetLevelNumber(int number, ScoreBoard* board)
{
    if (board == nullptr || board->mLevelText == nullptr)
        return;
    char text[16];
    std::snprintf(text, sizeof(text), "%02d", number);
    board->mLevelText->SetText(text);
}

void ScoreBoard::AddRavuvoIcon(ScoreBoard* board)
{
    if (board == nullptr || board->mRavuvoIconCount >= kRavuvoIcons)
        return;
    ObjBase* icon = board->mRavuvoIcons[board->mRavuvoIconCount];
    icon->mObjectId = 0;
    icon->PlaySequence(0);
    icon->Activate(icon, false);
    ++board->mRavuvoIconCount;
}

void ScoreBoard::ThrowRavuvoIcon(ScoreBoard* board)
{
    if (board == nullptr)
        return;
    for (int i = board->mRavuvoIconCount - 1; i >= 0; --i)
    {
        ObjBase* icon = board->mRavuvoIcons[i];
        if (icon->IsActive() && icon->mObjectId == 0)
        {
            icon->mObjectId = 67;
            icon->PlaySequence(2);
            return;
        }
    }
}

void ScoreBoard::ClearRavuvoIcons(ScoreBoard* board)
{
    if (board == nullptr)
        return;
    for (ObjBase* icon : board->mRavuvoIcons)
    {
        if (icon->IsActive())
            icon->PlaySequence(1);
    }
    board->mRavuvoIconCount = 0;
}

void ScoreBoard::LaunchStrikeFireBall(int index, ScoreBoard* board)
{
    if (board == nullptr || index < 0 || index >= kMaxFireBalls || board->mFireBalls[index] == nullptr)
        return;
    FireBall::Launch(board->mFireBalls[index], board->mScreenX, board->mScreenY - 300);
}

void ScoreBoard::StartEffects(ScoreBoard* board)
{
    if (board == nullptr)
        return;
    for (int i = 0; i < 2; ++i)
    {
        for (Emitter* e : {board->mSparkEmitters[i], board->mFireEmitters[i], board->mSmokeEmitters[i]})
            e->Activate(e, false);
    }
}

void ScoreBoard::StopEffects(ScoreBoard* board)
{
    if (board == nullptr)
        return;
    for (int i = 0; i < 2; ++i)
    {
        for (Emitter* e : {board->mSparkEmitters[i], board->mFireEmitters[i], board->mSmokeEmitters[i]})
            e->Deactivate(e);
    }
}

void ScoreBoard::FireBattleMonkeys(ScoreBoard* board)
{
    if (board == nullptr)
        return;
    int count = BattleMonkeyPlaces(Player::BattleMonkeyCount());
    for (int i = 0; i < count; ++i)
    {
        if (board->mMonkeyLives[i] != nullptr)
            MonkeyLives::RequestShot(board->mMonkeyLives[i]);
    }
}

void ScoreBoard::AlertBattleMonkeys(ScoreBoard* board)
{
    if (board == nullptr)
        return;
    int count = BattleMonkeyPlaces(Player::BattleMonkeyCount());
    for (int i = 0; i < count; ++i)
    {
        if (board->mMonkeyLives[i] != nullptr)
            MonkeyLives::Alert(board->mMonkeyLives[i]);
    }
}

void ScoreBoard::OnSequenceEvent(ObjBase* source)
{
    if (source == nullptr || source->mCurrentKeyFrame == nullptr)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 1:
    case 3:
        if (gGameApp != nullptr && gGameApp->mSoundQueue != nullptr)
            gGameApp->mSoundQueue->Request(76, 0, false);
        break;
    case 2:
        mOutOfView = false;
        break;
    case 4:
        mOutOfView = true;
        break;
    case 5:
        if (source->mEffectSet != nullptr)
        {
            source->mEffectSet->FirePreset1(0, 0);
            source->mEffectSet->FirePreset5(0, 0);
        }
        break;
    case 7:
        if (mRavuvoIconCount > 0)
            --mRavuvoIconCount;
        break;
    default:
        break;
    }
}

bool ScoreBoard::Update()
{
    if (!ObjBase::Update())
        return false;
    if (mParams[PARAM_Y] > mHomeY)
    {
        if ((GameRandom() & 3) == 0)
            mBaseParams[PARAM_X] = mHomeX + Random(3) - 1;
    }
    else
    {
        mDirtFall->SetManual();
        mDirtJets[0]->SetManual();
        mDirtJets[1]->SetManual();
    }
    return true;
}

uint64_t ScoreBoard::DrawExtraState() const
{
    uint64_t state = 0;
    if (gCurrentPlayer != nullptr)
    {
        state = FoldDrawState(state, (uint64_t)FireBallPlaces(gCurrentPlayer->mMonkeyGodStrikes));
        state = FoldDrawState(state, gCurrentPlayer->mSectionProgress);
    }
    for (const ObjBase* corner : {mBarTopLeft, mBarRight, mBarBottom})
    {
        state = FoldDrawState(state, corner->mWorldParams[PARAM_X]);
        state = FoldDrawState(state, corner->mWorldParams[PARAM_Y]);
    }
    return state;
}

void ScoreBoard::PrepareDraw()
{
    // The gems shown are those of the strikes at drawing time.
    if (gCurrentPlayer != nullptr)
        mGemDisplay->SetParam(PARAM_FRAME, (float)FireBallPlaces(gCurrentPlayer->mMonkeyGodStrikes));
}

Vesk::Rect ScoreBoard::BarRect() const
{
    int left = (int)mBarTopLeft->mWorldParams[PARAM_X];
    int top = (int)mBarTopLeft->mWorldParams[PARAM_Y];
    return Vesk::Rect(left, top, (int)(mBarRight->mWorldParams[PARAM_X] - left + 1),
                      (int)(mBarBottom->mWorldParams[PARAM_Y] - top + 1));
}

bool ScoreBoard::DrawExtraBox(float theBox[4]) const
{
    // The progress bar's two fills, inside the bar.
    Vesk::Rect bar = BarRect();
    AddFillToDrawBox(theBox, bar.mX, bar.mY, bar.mWidth, bar.mHeight);
    return true;
}

void ScoreBoard::Draw(Vesk::Graphics* g)
{
    Vesk::Rect bar = BarRect();
    int left = bar.mX, top = bar.mY, width = bar.mWidth, height = bar.mHeight;
    g->SetColor(Vesk::Color(40, 40, 0, 255));
    g->FillRectangle(left, top, width, height);
    float progress = ClampUnit(gCurrentPlayer != nullptr ? gCurrentPlayer->mSectionProgress : 0);
    g->SetColor(Vesk::Color(245, 230, 16, 255));
    g->FillRectangle(left, top, (int)(width * progress), height);
    ObjBase::Draw(g);
}
