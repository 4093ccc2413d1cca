#include "game/shell/FireWorks.h"

#include "game/shell/EffectSet.h"
#include "game/shell/Emitter.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "game/shell/StarStream.h"

namespace
{
const float kPi = 3.1415927f;
const int kBurstEvent = 1;
const int kSoundBurstStars = 40;
const int kSoundBurst = 39;
const int kSoundWhistle = 42;
const int kSoundLaunch = 41;
} // namespace

FireWorks::FireWorks() : mRising(false), mRiseKey(nullptr), mBurstKey(nullptr), mRiseSequence(0)
{
    CreateEffectSet();
    mEffectSet->CreatePreset1(0, 40);
    mEffectSet->CreatePreset6(40, 250);
    mEffectSet->CreatePreset4(0, 64);

    mRiseKey = new KeyFrame();
    mRiseKey->SetLength(999);
    mRiseKey->AddVelocityKey(PARAM_X, 0, 12.5f, 1, 0, 1);
    mRiseKey->AddVelocityKey(PARAM_Y, 0, 12.5f, 1, -0.05f, 1);
    // The rise ends once the rocket is this high (world y below it).
    mRiseKey->SetAction(KEY_ACTION_WORLD_BELOW, PARAM_Y, 300);
    mBurstKey = new KeyFrame();
    mBurstKey->SetLength(300);
    mBurstKey->mEventId = kBurstEvent;
    KeySequence* seq = new KeySequence();
    seq->AddFrame(mRiseKey, nullptr);
    seq->AddFrame(mBurstKey, nullptr);
    mRiseSequence = AddSequence(seq, nullptr);

    for (StarStream*& stream : mStreams)
    {
        stream = new StarStream(1);
        stream->SetParent(this, nullptr);
    }
    Deactivate(this);
}

void FireWorks::Launch(FireWorks* rocket, float x, float y)
{
    rocket->SetParam(PARAM_X, x);
    rocket->SetParam(PARAM_Y, y);
    float e = (float)(GameRandom() % 7 + 87) * kPi / 180;
    float g = (float)(GameRandom() % 3) + 1 + 8.4f;
    rocket->mRiseKey->SetVelocity(PARAM_X, g, -FCos(e));
    rocket->mRiseKey->SetVelocity(PARAM_Y, g, FSin(e));
    rocket->mRiseKey->mActionValue = (float)(GameRandom() % 231 + 120);
    rocket->mRising = true;
    rocket->Activate(rocket, false);
    switch (GameRandom() % 13)
    {
    case 0:
    case 1:
        RequestEffectSound(kSoundWhistle, 0);
        break;
    case 3:
    case 4:
        RequestEffectSound(kSoundLaunch, 0);
        break;
    default:
        break;
    }
    rocket->PlaySequence(rocket->mRiseSequence);
}

bool FireWorks::Update()
{
    bool result = ObjBase::Update();
    if (mRising)
        mEffectSet->FirePreset4(0, 0);
    return result;
}

void FireWorks::OnSequenceEvent(ObjBase* source)
{
    KeyFrame* k = source ? source->mCurrentKeyFrame : nullptr;
    if (!k || k->mEventId != kBurstEvent)
        return;
    if (GameRandom() % 9 <= 1)
    {
        RequestEffectSound(kSoundBurstStars, 0);
        for (int i = 0; i < kFireWorksStreams; ++i)
            StarStream::Launch(mStreams[i], 0, 0, i * 45);
    }
    else
        RequestEffectSound(kSoundBurst, 0);
    mRising = false;
    mEffectSet->FirePreset1(0, 0);
    mEffectSet->FirePreset6(0, 0);
}
