// A scene with the particle layer and a synthetic particle strip, for the
// emitter, preset and star-effect tests; counts the particles in flight.
#pragma once

#include "SceneFixture.h"
#include "game/shell/EffectSet.h"
#include "game/shell/Emitter.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"
#include "game/shell/SoundQueue.h"

namespace ShellTests
{

class EffectSceneTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        SeedGameRandom(93136753);
        CreateParticleLayer();
        gParticleStrip = Strip(49, 49);
        mOldQueue = mApp->mSoundQueue;
        mApp->mSoundQueue = mQueue = new SoundQueue(mApp);
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        gParticleLayer = nullptr;
        gParticleStrip = nullptr;
        mApp->mSoundQueue = mOldQueue;
        delete mQueue;
    }

    // The sound numbers requested since the last call, in number order.
    std::vector<int> TakeRequests()
    {
        std::vector<int> ids;
        for (int id = 1; id <= 96; ++id)
            if (mQueue->mSlots[id]->mRequested)
            {
                ids.push_back(id);
                mQueue->mSlots[id]->mRequested = false;
            }
        return ids;
    }

    int LiveParticles() const
    {
        int n = 0;
        for (ObjBase* p = gParticleLayer->mFirstChild[LIST_ACTIVE]; p; p = p->mNextSibling[LIST_ACTIVE])
            ++n;
        return n;
    }
    void Tick() { SceneTick(++mFrame); }
    // Live particles after each of theTicks ticks.
    std::vector<int> CountPerTick(int theTicks)
    {
        std::vector<int> counts;
        for (int i = 0; i < theTicks; ++i)
        {
            Tick();
            counts.push_back(LiveParticles());
        }
        return counts;
    }

    int mFrame = 0;
    SoundQueue* mQueue = nullptr;
    SoundQueue* mOldQueue = nullptr;
};

// A particle script of one key frame of theLength frames; the particle is
// alive for theLength updates and returns to its emitter in the next.
inline KeySequence* OneFrameScript(int theLength)
{
    KeyFrame* kf = new KeyFrame();
    kf->SetLength(theLength);
    KeySequence* seq = new KeySequence();
    seq->AddFrame(kf, nullptr);
    return seq;
}

} // namespace ShellTests
