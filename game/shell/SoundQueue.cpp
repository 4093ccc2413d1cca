#include "game/shell/SoundQueue.h"

#include "framework/sound/SoundInstance.h"
#include "framework/sound/SoundManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"

SoundQueue::SoundQueue(GameApp* app) : mApp(app), mFirstId(1), mLastId(96)
{
    for (int id = 0; id < kSoundSlotCount; ++id)
    {
        mSlots[id] = nullptr;
        if (id >= mFirstId && id <= mLastId)
        {
            mSlots[id] = new SoundSlot();
            mSlots[id]->mId = id;
        }
    }
}

SoundQueue::~SoundQueue()
{
    for (SoundSlot*& slot : mSlots)
    {
        delete slot;
        slot = nullptr;
    }
}

SoundSlot* SoundQueue::SlotOf(int id) const
{
    if (id < mFirstId || id > mLastId)
        return nullptr;
    return mSlots[id];
}

void SoundQueue::Request(int id, int pitchRange, bool loop)
{
    SoundSlot* slot = SlotOf(id);
    if (!slot)
        return;
    slot->mRequested = true;
    slot->mPitchRange = pitchRange;
    slot->mLoop = loop;
}

void SoundQueue::StopLoop(int id)
{
    SoundSlot* slot = SlotOf(id);
    if (!slot || !slot->mLoopInstance)
        return;
    slot->mLoopInstance->Release();
    slot->mLoopInstance = nullptr;
}

void SoundQueue::DelaySound16()
{
    mSlots[16]->mDelayLeft = 5;
    mSlots[16]->mDelayReload = 5;
}

bool SoundQueue::Service()
{
    Vesk::SoundManager* manager = mApp ? mApp->mSoundManager : nullptr;
    if (!manager)
        return false;
    for (int id = mFirstId; id <= mLastId; ++id)
    {
        SoundSlot* slot = mSlots[id];
        if (slot->mGuard > 0)
            --slot->mGuard;
        if (!slot->mRequested)
            continue;
        if (slot->mDelayLeft > 0)
        {
            --slot->mDelayLeft;
            continue;
        }
        slot->mRequested = false;
        if (slot->mGuard >= 1)
            continue;
        slot->mDelayLeft = slot->mDelayReload;
        // The pitch is drawn and the guard set whether or not the mixer has a
        // free channel: channels free up as the audio device plays, in wall
        // time, and the game's random sequence must not follow it (a played
        // demo would split from its recording).
        double pitch = slot->mPitchRange > 0 ? (double)(GameRandom() % (unsigned)(slot->mPitchRange + 1)) : 0.0;
        slot->mGuard = kSoundRepeatGuard;
        Vesk::SoundInstance* instance;
        if (slot->mLoop)
        {
            if (!slot->mLoopInstance)
                slot->mLoopInstance = manager->NewSoundInstance((unsigned)id);
            instance = slot->mLoopInstance;
        }
        else
            instance = manager->NewSoundInstance((unsigned)id);
        if (!instance)
            continue;
        if (slot->mPitchRange > 0)
            instance->ShiftPitch(pitch);
        instance->Play(slot->mLoop, !slot->mLoop);
    }
    return true;
}
