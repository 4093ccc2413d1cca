// Thin entry point until the effect presets land: the record an object
// owns after ObjBase::CreateEffectSet, with the presets the level's objects
// create and fire.
#pragma once

class Anim;
class Emitter;
class ObjBase;

class EffectSet
{
public:
    ObjBase* mOwner;

public:
    explicit EffectSet(ObjBase* owner);
    ~EffectSet();

    Emitter* CreatePreset(int preset, float depthOffset, int count);
    void FirePreset(int preset, float x, float y, ObjBase* parent);

    void CreatePreset1(float depthOffset, int count) { CreatePreset(1, depthOffset, count); }
    void CreatePreset2(float depthOffset) { CreatePreset(2, depthOffset, 0); }
    void CreatePreset5(float depthOffset) { CreatePreset(5, depthOffset, 0); }
    void CreatePreset6(float depthOffset, int count) { CreatePreset(6, depthOffset, count); }
    void CreatePreset7(float depthOffset, int count) { CreatePreset(7, depthOffset, count); }
    void CreatePreset8(float depthOffset) { CreatePreset(8, depthOffset, 0); }
    void CreatePreset10(float depthOffset) { CreatePreset(10, depthOffset, 0); }
    void CreatePreset12(float depthOffset) { CreatePreset(12, depthOffset, 0); }

    void FirePreset1(float x, float y) { FirePreset(1, x, y, nullptr); }
    void FirePreset2(float x, float y) { FirePreset(2, x, y, nullptr); }
    void FirePreset5(float x, float y) { FirePreset(5, x, y, nullptr); }
    void FirePreset6(float x, float y) { FirePreset(6, x, y, nullptr); }
    void FirePreset7(float x, float y) { FirePreset(7, x, y, nullptr); }
    void FirePreset8(float x, float y, ObjBase* parent = nullptr) { FirePreset(8, x, y, parent); }
    void FirePreset10(float x, float y) { FirePreset(10, x, y, nullptr); }
    void FirePreset12(float x, float y) { FirePreset(12, x, y, nullptr); }
};

extern Anim* gParticleStrip;
