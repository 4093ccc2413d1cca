// The game's sound requests: code asks for a sound number with a pitch range
// and a loop flag, and once per frame the queue starts each requested number
// once, at most every 5 frames, keeping one instance per looping sound.
#pragma once

namespace Vesk
{
class SoundInstance;
}
class GameApp;

struct SoundSlot
{
    int mId = 0;
    bool mRequested = false;
    int mPitchRange = 0;
    int mDelayLeft = 0;
    int mDelayReload = 0;
    bool mLoop = false;
    int mGuard = 0;
    Vesk::SoundInstance* mLoopInstance = nullptr;
};

const int kSoundSlotCount = 98;
// Frames before a number may start again.
const int kSoundRepeatGuard = 5;

class SoundQueue
{
public:
    GameApp* mApp;
    int mFirstId;
    int mLastId;
    SoundSlot* mSlots[kSoundSlotCount];

public:
    explicit SoundQueue(GameApp* app);
    ~SoundQueue();
    SoundQueue(const SoundQueue&) = delete;
    SoundQueue& operator=(const SoundQueue&) = delete;

    // Numbers without a slot (0, 97 and anything outside 1..96) are ignored.
    void Request(int id, int pitchRange, bool loop);
    void StopLoop(int id);
    void DelaySound16();
    // False when the application has no sound manager.
    bool Service();

private:
    SoundSlot* SlotOf(int id) const;
};
