// A particle emitter: a scene object owning a fixed ring of particles that it
// releases in batches onto the one particle layer, each then animated by its
// copy of the emitter's key sequence until it returns to the ring. A ring
// slot's particle is made when the slot is first released, as a copy of the
// emitter as it was set up; until then it counts as a live object.
#pragma once

#include "game/shell/ObjBase.h"

const int kObjKindEmitter = 6;
const int kObjKindParticle = 7;
const int kMaxParticles = 512;
const int kSoundEmitterStart = 83;

class Emitter : public ObjBase
{
public:
    int mStartDelay;
    int mCount;
    int mInterval;
    int mPerEmit;
    int mEmitCounter;
    int mDepthOffset;
    int mJitterX;
    int mJitterY;
    int mSpread;
    int mRandomFrames;
    float mBaseX;
    float mBaseY;
    bool mManual;
    int mAngleMode;
    int mStartSound;
    // Slots from mMadeParticles on hold no particle yet.
    ObjBase* mParticles[kMaxParticles];
    int mNextParticle;
    int mMadeParticles;

public:
    explicit Emitter(ObjBase* parent);
    ~Emitter() override;
    // A particle handed back (its sequence ended) returns under the emitter.
    void Deactivate(ObjBase* obj) override;
    bool Update() override;

    // After the strip, draw mode, frame and key sequences are set. A count
    // of 0 or below or an interval below 1 leaves the emitter without a ring.
    void Setup(int count, int interval, int perEmit, int x, int y, int jitterX, int jitterY, int spread);
    void SetManual();
    void SetFixedAngle();
    void SetStartSound();
    void SetDepthOffset(float offset);
    // One emission call; x and y are used in manual mode, the angle in degrees.
    void Emit(float x, float y, float angle);

private:
    void Release(ObjBase* particle, int indexInBatch, float heading);
    ObjBase* MakeParticle(ObjBase* source);
    // Slot index gets its particle, made from the model.
    ObjBase* TakeSlot(int index);
    void DropModel();

    // The emitter's sequences, strip and parameters as set up, outside the
    // scene; null when the ring was made whole (or not at all).
    ObjBase* mModel;
};

// A sound request of the effects (no loop), once the sound queue exists.
void RequestEffectSound(int id, int pitchRange);

// The layer under the scene root, at its origin, that holds every particle
// in flight.
extern ObjBase* gParticleLayer;
void CreateParticleLayer();
