#include "game/shell/Emitter.h"

#include "game/shell/GameApp.h"
#include "game/shell/GameRandom.h"
#include "game/shell/SoundQueue.h"

ObjBase* gParticleLayer = nullptr;

namespace
{
const float kPi = 3.1415927f;

// A whole number from -half to +half drawn from the game's generator.
int Spread(int half)
{
    return (int)(GameRandom() % (unsigned)(2 * half + 1)) - half;
}
} // namespace

Emitter::Emitter(ObjBase* parent)
    : mStartDelay(0), mCount(0), mInterval(0), mPerEmit(0), mEmitCounter(0), mDepthOffset(0), mJitterX(0),
      mJitterY(0), mSpread(0), mRandomFrames(0), mBaseX(0), mBaseY(0), mManual(false), mAngleMode(1),
      mStartSound(-1), mNextParticle(0), mMadeParticles(0), mModel(nullptr)
{
    for (ObjBase*& p : mParticles)
        p = nullptr;
    mKind = kObjKindEmitter;
    SetParent(parent, nullptr);
}

Emitter::~Emitter()
{
    // Particles in flight are deleted with the emitter's other children.
    for (int i = 0; i < mMadeParticles; ++i)
        if (mParticles[i]->mParent != this)
            mParticles[i]->SetParent(this, nullptr);
    DropModel();
}

ObjBase* Emitter::MakeParticle(ObjBase* source)
{
    ObjBase* particle = new ObjBase();
    particle->CopyFrom(source);
    particle->SetParent(this, this);
    particle->mKind = kObjKindParticle;
    return particle;
}

ObjBase* Emitter::TakeSlot(int index)
{
    // Slots are taken in ring order, so they are made in that order too.
    while (mMadeParticles <= index)
    {
        --gLiveObjectCount; // it was counted while its slot waited
        mParticles[mMadeParticles++] = MakeParticle(mModel);
    }
    return mParticles[index];
}

void Emitter::DropModel()
{
    if (!mModel)
        return;
    // The slots still waiting, counted as live objects, go with it.
    gLiveObjectCount -= mCount - mMadeParticles - 1;
    delete mModel;
    mModel = nullptr;
}

void Emitter::Setup(int count, int interval, int perEmit, int x, int y, int jitterX, int jitterY, int spread)
{
    // No ring to release from, and no interval to count emission calls by.
    if (count <= 0 || interval < 1)
        return;
    if (count > kMaxParticles)
        count = kMaxParticles;
    DropModel();
    mInterval = interval;
    mPerEmit = perEmit;
    mJitterX = jitterX > 0 ? jitterX : 0;
    mJitterY = jitterY > 0 ? jitterY : 0;
    mSpread = spread > 0 ? spread : 0;
    mCount = count;
    mBaseX = (float)x;
    mBaseY = (float)y;
    mEmitCounter = 0;
    mRandomFrames = 0;
    SetParam(PARAM_X, (float)x);
    SetParam(PARAM_Y, (float)y);
    const int ones[] = {PARAM_SCALE_X, PARAM_SCALE_Y, PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA};
    for (int p : ones)
        SetParam(p, 1);
    mMadeParticles = 0;
    if (mSequenceCount <= 1)
    {
        // A copy restarts every sequence, so a particle made later from
        // more than one would reset the key frames that others still play.
        mModel = new ObjBase();
        if (ObjBase* root = mModel->mParent)
        {
            root->RemoveChild(LIST_ALL, mModel);
            root->RemoveChild(LIST_INACTIVE, mModel);
            mModel->mParent = nullptr;
        }
        mModel->CopyFrom(this);
        gLiveObjectCount += mCount - 1; // the model counts for one
    }
    else
        for (int i = 0; i < mCount; ++i)
            mParticles[mMadeParticles++] = MakeParticle(this);
    ClearSequences();
    Activate(this, true);
}

void Emitter::SetManual()
{
    mManual = true;
}

void Emitter::SetFixedAngle()
{
    mAngleMode = 0;
}

void Emitter::SetStartSound()
{
    mStartSound = kSoundEmitterStart;
}

void Emitter::SetDepthOffset(float offset)
{
    mDepthOffset = (int)offset;
}

void Emitter::Emit(float x, float y, float angle)
{
    if (!gParticleLayer || mCount <= 0 || mInterval < 1)
        return;
    if (mEmitCounter++ % mInterval != 0)
        return;
    if (mManual)
    {
        SetParam(PARAM_X, x);
        SetParam(PARAM_Y, y);
        UpdateWorld();
    }
    float h = mParams[PARAM_HEADING];
    for (int i = 0; i < mPerEmit; ++i)
    {
        ObjBase* p = TakeSlot(mNextParticle);
        mNextParticle = (mNextParticle + 1) % mCount;
        p->Restart();
        p->Activate(p, false);
        const int zeroed[] = {PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA, PARAM_SCALE_X, PARAM_SCALE_Y};
        for (int param : zeroed)
            p->SetParam(param, 0);
        if (mRandomFrames > 0)
            p->SetParam(PARAM_FRAME, (float)(GameRandom() % (unsigned)mRandomFrames));
        float heading = h;
        if (mAngleMode == 1)
        {
            angle += 360.0f / mPerEmit;
            heading = angle * kPi / 180 + h;
        }
        else if (mAngleMode == 2)
            heading = (float)(Spread(mSpread) + angle) * kPi / 180 + h;
        Release(p, i, heading);
    }
}

void Emitter::Release(ObjBase* p, int indexInBatch, float heading)
{
    p->SetParam(PARAM_HEADING, heading);
    p->SetParam(PARAM_ROTATION, heading);
    p->SetParent(gParticleLayer, nullptr);
    float x = mScreenX + Spread(mJitterX);
    float y = mScreenY + Spread(mJitterY);
    p->SetParam(PARAM_X, x);
    p->SetParam(PARAM_Y, y);
    p->SetParam(PARAM_DEPTH, mDepthOffset + mWorldParams[PARAM_DEPTH] + indexInBatch / 10000.0f);
    p->UpdateWorld();
}

bool Emitter::Update()
{
    if (!gParticleLayer)
        return false;
    if (mStartDelay > 0)
    {
        if (--mStartDelay == 0 && mStartSound >= 0)
            RequestEffectSound(mStartSound, 0);
        return true;
    }
    if (mManual)
        return true;
    if (!ObjBase::Update())
        return false;
    Emit(mBaseX, mBaseY, (float)Spread(mSpread));
    return true;
}

void Emitter::Deactivate(ObjBase* obj)
{
    ObjBase::Deactivate(obj);
    if (obj != this && obj->mParent != this)
        obj->SetParent(this, nullptr);
}

void RequestEffectSound(int id, int pitchRange)
{
    if (gGameApp && gGameApp->mSoundQueue)
        gGameApp->mSoundQueue->Request(id, pitchRange, false);
}

void CreateParticleLayer()
{
    if (!gSceneRoot)
        return;
    ObjBase* layer = new ObjBase();
    layer->SetParam(PARAM_X, 0);
    layer->SetParam(PARAM_Y, 0);
    layer->SetParam(PARAM_DEPTH, -0.5f);
    const int ones[] = {PARAM_SCALE_X, PARAM_SCALE_Y, PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA};
    for (int p : ones)
        layer->SetParam(p, 1);
    layer->Activate(layer, false);
    gParticleLayer = layer;
}
