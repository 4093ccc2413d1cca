// Thin entry point until the effect presets land: the record an object
// owns after ObjBase::CreateEffectSet.
#pragma once

class Anim;
class Emitter;
class ObjBase;

// The shared particle strip "images/particles".
extern Anim* gParticleStrip;

class EffectSet
{
public:
    ObjBase* mOwner;

public:
    explicit EffectSet(ObjBase* owner);
    ~EffectSet();

    void CreatePreset3(float depthOffset);
    void FirePreset3(float x, float y);
};
