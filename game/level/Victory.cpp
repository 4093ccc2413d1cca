#include "game/level/Victory.h"

#include <cstring>

#include "game/level/KeyScript.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/FireWorks.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"
#include "game/shell/SoundQueue.h"

namespace
{
const int kVictoryMusic = 7;
const int kMenuMusic = 5;
const int kHeartUpEvent = 98;
const int kConfettoDownEvent = 99;
const float kEntrySpin = -11.170108f;

int Random(int modulo)
{
    return (int)(GameRandom() % (uint32_t)modulo);
}

ObjBase* MakePart(ObjBase* parent, Anim* strip, float depth)
{
    ObjBase* obj = new ObjBase();
    obj->SetParent(parent, nullptr);
    obj->mStrip = strip;
    obj->SetParam(PARAM_DEPTH, depth);
    return obj;
}

// Plays the object's only sequence from its start and shows the object.
void Run(ObjBase* obj, int sequence)
{
    obj->PlaySequence(sequence);
    obj->Activate(obj, false);
}

KeyFrame* Scaled(KeyFrame* kf, float scale, bool lerp)
{
    for (int param : {PARAM_SCALE_X, PARAM_SCALE_Y})
        lerp ? KeyScript::Lerp(kf, param, scale) : KeyScript::Set(kf, param, scale);
    return kf;
}

// One key of the backdrop's spin: alpha, scale and rotation offsets.
KeyFrame* Spin(int length, int eventId, float alpha, float scale, float rotation, bool lerp)
{
    KeyFrame* kf = Scaled(KeyScript::Frame(length, eventId), scale, lerp);
    if (lerp)
        KeyScript::Lerp(KeyScript::Lerp(kf, PARAM_ALPHA, alpha), PARAM_ROTATION, rotation);
    else
        KeyScript::Set(KeyScript::Set(kf, PARAM_ALPHA, alpha), PARAM_ROTATION, rotation);
    return kf;
}

KeyFrame* Eased(KeyFrame* kf, int easing)
{
    kf->SetEasing(easing);
    return kf;
}
} // namespace

Victory::Victory()
    : mMonkeyRows(), mCoronas(), mTrophy(nullptr), mClosing(false), mMusicStarted(false), mDelay(kVictoryDelay),
      mFireWorks(), mSign(nullptr)
{
    std::strcpy(mName, "Victory");
    SetParam(PARAM_DEPTH, 320);
    mStrip = LoadAnim("images/victory/win_backdrop", 2, false, 0, 0, 1, false);
    BuildSequences();
    BuildMonkeys();
    BuildTrophy();
    BuildConfetti();
    BuildHearts();
    BuildSign();
    Activate(this, false);
    for (FireWorks*& rocket : mFireWorks)
    {
        rocket = new FireWorks();
        rocket->SetParent(this, nullptr);
        rocket->SetParam(PARAM_DEPTH, 1);
    }
    Deactivate(this);
}

Victory::~Victory()
{
    if (mMusicStarted && gGameApp != nullptr && gGameApp->mMusicInterface != nullptr)
        gGameApp->PlayMusic(kMenuMusic);
    // The sign sits under the scene root and would outlive the victory.
    if (mSign != nullptr)
        mSign->DeleteLater();
}

void Victory::BuildSequences()
{
    int entry = KeyScript::Add(this,
                               {Spin(300, 0, -1, -1, kEntrySpin, true), Spin(55, 100, -0.5f, -1, kEntrySpin, true),
                                Spin(1, 101, 0, 0, 0, false), Spin(10, 0, 0, 0, 0, false)},
                               3);
    KeyScript::Add(this, {Spin(25, 0, 0, 0, 0, true), Spin(0, 0, -1, 1.1f, 0, false)}, -1);
    PlaySequence(entry);
}

void Victory::BuildMonkeys()
{
    Anim* strip = LoadAnim("images/victory/win_monkeys", 2, false, 1919, 475, 2, false);
    for (int i = 0; i < 3; ++i)
    {
        ObjBase* row = MakePart(this, strip, i + 2);
        row->SetParam(PARAM_Y, 430);
        row->SetParam(PARAM_FRAME, i % 2);
        if (i == 0)
        {
            row->SetParam(PARAM_SCALE_X, 0.8f);
            row->SetParam(PARAM_SCALE_Y, 0.8f);
        }
        int beat = 25 + 3 * i;
        Run(row, KeyScript::Add(row,
                                {Eased(KeyScript::Lerp(KeyScript::Frame(beat), PARAM_Y, 16), 4),
                                 Eased(KeyScript::Lerp(KeyScript::Frame(beat), PARAM_Y, -16), 4)},
                                0));
        mMonkeyRows[i] = row;
    }
}

void Victory::BuildTrophy()
{
    mTrophy = MakePart(this, LoadAnim("images/victory/win_trophy", 2, false, 0, 0, 1, false), 5);
    mTrophy->SetXFromLeft(1090);
    mTrophy->SetYFromTop(211);
    Run(mTrophy, KeyScript::Add(mTrophy,
                                {KeyScript::Lerp(KeyScript::Frame(500), PARAM_Y, -400),
                                 Eased(KeyScript::Lerp(KeyScript::Frame(60), PARAM_Y, 0), 4),
                                 Eased(KeyScript::Lerp(KeyScript::Frame(60), PARAM_Y, -16), 4)},
                                1));
    Anim* corona = LoadAnim("images/corona1", 1, false, 0, 0, 1, false);
    for (int i = 0; i < 2; ++i)
    {
        ObjBase* ring = MakePart(mTrophy, corona, -1);
        ring->SetParam(PARAM_X, -32);
        ring->SetParam(PARAM_SCALE_X, 2.5f);
        ring->SetParam(PARAM_SCALE_Y, 2.5f);
        ring->SetParam(PARAM_ALPHA, 0.9f);
        ring->SetAdditive();
        // The two rings turn against each other.
        KeyFrame* turn = KeyScript::Mod(KeyScript::Frame(360), PARAM_ROTATION, 0,
                                        i == 0 ? MOD_TURN_BACK : MOD_TURN_ON, 1, 1, 0);
        turn->SetAdditive();
        Run(ring, KeyScript::Add(ring, {turn}, 0));
        mCoronas[i] = ring;
    }
}

void Victory::BuildConfetti()
{
    Anim* strip = LoadAnim("images/victory/win_confetti", 1, false, 39, 47, 2, false);
    const float colours[4][3] = {{0, 1, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}};
    for (int i = 0; i < kVictoryConfetti; ++i)
    {
        int kind = i % 4;
        ObjBase* confetto = MakePart(this, strip, kind + 1);
        confetto->SetParam(PARAM_X, (Random(60) - 16) * 60);
        confetto->SetParam(PARAM_SCALE_X, 0.5f + 0.0625f * kind);
        confetto->SetParam(PARAM_SCALE_Y, 0.5f + 0.0625f * kind);
        for (int c = 0; c < 3; ++c)
            confetto->SetParam(PARAM_RED + c, colours[kind][c]);
        confetto->SetEventTarget(this);
        KeyFrame* fall = KeyScript::Frame(270 + i);
        KeyScript::Mod(KeyScript::Lerp(fall, PARAM_X, 0), PARAM_X, 0, MOD_WOBBLE, 2, 32, 0);
        KeyScript::Lerp(fall, PARAM_Y, -700);
        KeyScript::Mod(fall, PARAM_FRAME, 0, MOD_COUNT_UP, kind + 10, 2, 0);
        // Below the window's bottom edge it starts again.
        fall->SetAction(KEY_ACTION_WORLD_ABOVE, PARAM_Y, 1200);
        KeyFrame* landed = KeyScript::Set(KeyScript::Set(KeyScript::Frame(0, kConfettoDownEvent), PARAM_X, 0),
                                          PARAM_Y, 720);
        Run(confetto, KeyScript::Add(confetto, {fall, landed}, -1));
        confetto->mSequences[0]->SetStartDelay(true, (i % 40) * 5);
    }
}

void Victory::BuildHearts()
{
    ObjBase* holder = MakePart(this, nullptr, 0.01f);
    holder->SetXFromLeft(114);
    holder->SetYFromTop(580);
    holder->Activate(holder, false);
    Anim* strip = LoadAnim("images/victory/win_heart", 1, false, 0, 0, 1, false);
    for (int k = 0; k < kVictoryHearts; ++k)
    {
        ObjBase* heart = MakePart(holder, strip, 0.5f + k / 32.0f);
        heart->SetParam(PARAM_X, Random(49) * 2 - 48);
        heart->SetParam(PARAM_Y, Random(17) * 2 - 16);
        heart->SetParam(PARAM_ALPHA, 0);
        heart->SetParam(PARAM_SCALE_X, 0);
        heart->SetParam(PARAM_SCALE_Y, 0);
        heart->SetEventTarget(this);
        KeyFrame* appear = Scaled(KeyScript::Frame(8), 0, true);
        KeyScript::Set(KeyScript::Lerp(KeyScript::Lerp(appear, PARAM_X, 0), PARAM_Y, 0), PARAM_ALPHA, 0);
        KeyFrame* swell = KeyScript::Lerp(Scaled(KeyScript::Frame(5), 0.9f, true), PARAM_ALPHA, 1);
        KeyFrame* glow = KeyScript::Lerp(Scaled(KeyScript::Frame(200), 0.8f, true), PARAM_ALPHA, 0.8f);
        KeyFrame* up = Scaled(KeyScript::Frame(1, kHeartUpEvent), 1, true);
        KeyScript::Lerp(KeyScript::Lerp(up, PARAM_Y, -128), PARAM_ALPHA, 0);
        Run(heart, KeyScript::Add(heart, {appear, swell, glow, up}, -1));
        heart->mSequences[0]->SetStartDelay(true, 35 * k);
    }
}

void Victory::BuildSign()
{
    mSign = MakePart(nullptr, LoadAnim("images/victory/win_sign", 2, false, 0, 0, 1, false), 420);
    mSign->SetParam(PARAM_Y, -280);
    KeyFrame* last = KeyScript::Set(KeyScript::Frame(1), PARAM_Y, -700);
    last->SetEasing(3);
    mSign->PlaySequence(KeyScript::Add(mSign,
                                       {Eased(KeyScript::Lerp(KeyScript::Frame(60), PARAM_Y, -700), 1),
                                        KeyScript::Set(KeyScript::Frame(400), PARAM_Y, 0),
                                        KeyScript::Lerp(KeyScript::Frame(22), PARAM_Y, 0), last},
                                       -1));
}

void Victory::OnSequenceEvent(ObjBase* source)
{
    if (source == nullptr || source->mCurrentKeyFrame == nullptr)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case kHeartUpEvent:
        source->SetParam(PARAM_Y, Random(129) - 64);
        source->SetParam(PARAM_X, Random(129) - 64);
        break;
    case kConfettoDownEvent:
        source->SetParam(PARAM_Y, 0);
        source->SetParam(PARAM_X, Random(1921) - 960);
        break;
    default:
        return;
    }
    source->Restart();
    source->Update();
}

bool Victory::Update()
{
    if (!ObjBase::Update())
        return false;
    if (mDelay > 0)
    {
        --mDelay;
        return true;
    }
    if (mClosing)
        return true;
    if (gFrameCounter % 30 == 0)
    {
        for (FireWorks* rocket : mFireWorks)
        {
            if (!rocket->IsActive())
            {
                FireWorks::Launch(rocket, Random(1201) - 600, 600);
                break;
            }
        }
    }
    if (gFrameCounter % 70 == 0)
    {
        static const int cheers[12] = {62, 67, 65, 63, 63, 0, 0, 66, 64, 64, 0, 0};
        int cheer = cheers[Random(12)];
        if (cheer != 0 && gGameApp != nullptr && gGameApp->mSoundQueue != nullptr)
            gGameApp->mSoundQueue->Request(cheer, 0, false);
    }
    if (gMouseButtonDown)
    {
        gMouseButtonDown = false;
        PlaySequence(1);
        mClosing = true;
    }
    return true;
}

void Victory::Start(Victory* victory)
{
    if (victory == nullptr)
        return;
    victory->Activate(victory, false);
    victory->mSign->Activate(victory->mSign, false);
    if (gGameApp != nullptr && gGameApp->mMusicInterface != nullptr)
        gGameApp->PlayMusic(kVictoryMusic);
    victory->mMusicStarted = true;
    if (gCurrentPlayer != nullptr)
        gCurrentPlayer->Deactivate(gCurrentPlayer);
    gMouseButtonDown = false;
}

bool Victory::IsClosing(Victory* victory)
{
    return victory != nullptr && victory->mClosing;
}
