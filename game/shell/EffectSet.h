// Thin entry point until the effect presets land: the record an object
// owns after ObjBase::CreateEffectSet.
#pragma once

class ObjBase;

class EffectSet
{
public:
    ObjBase* mOwner;

public:
    explicit EffectSet(ObjBase* owner);
    ~EffectSet();
    void FirePreset(int preset, float x, float y, ObjBase* parent);
};
