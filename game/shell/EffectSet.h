// The thirteen particle effect presets an object can own: one emitter slot
// per preset, each built on demand under the owner with the preset's frame
// of the shared particle strip, blending, key frames and ring settings.
#pragma once

class Anim;
class Emitter;
class ObjBase;

const int kPresetCount = 13;

class EffectSet
{
public:
    Emitter* mPreset2;
    ObjBase* mOwner;
    Emitter* mOtherPresets[kPresetCount - 1]; // presets 1 and 3 to 13

public:
    explicit EffectSet(ObjBase* owner);
    EffectSet(const EffectSet&) = delete;
    EffectSet& operator=(const EffectSet&) = delete;
    ~EffectSet();

    // Builds preset 1..13 under the owner (count is used by presets 1, 4, 6
    // and 7); a slot filled again holds only the new emitter.
    Emitter* CreatePreset(int preset, float depthOffset, int count);
    // Nothing when the preset was never created. Preset 8 first moves its
    // emitter under parent when one is given.
    void FirePreset(int preset, float x, float y, ObjBase* parent);
    Emitter* GetPreset(int preset) const;

    void CreatePreset1(float depthOffset, int count) { CreatePreset(1, depthOffset, count); }
    void CreatePreset2(float depthOffset) { CreatePreset(2, depthOffset, 0); }
    void CreatePreset3(float depthOffset) { CreatePreset(3, depthOffset, 0); }
    void CreatePreset4(float depthOffset, int count) { CreatePreset(4, depthOffset, count); }
    void CreatePreset5(float depthOffset) { CreatePreset(5, depthOffset, 0); }
    void CreatePreset6(float depthOffset, int count) { CreatePreset(6, depthOffset, count); }
    void CreatePreset7(float depthOffset, int count) { CreatePreset(7, depthOffset, count); }
    void CreatePreset8(float depthOffset) { CreatePreset(8, depthOffset, 0); }
    void CreatePreset9(float depthOffset) { CreatePreset(9, depthOffset, 0); }
    void CreatePreset10(float depthOffset) { CreatePreset(10, depthOffset, 0); }
    void CreatePreset11(float depthOffset) { CreatePreset(11, depthOffset, 0); }
    void CreatePreset12(float depthOffset) { CreatePreset(12, depthOffset, 0); }
    void CreatePreset13(float depthOffset) { CreatePreset(13, depthOffset, 0); }

    void FirePreset1(float x, float y) { FirePreset(1, x, y, nullptr); }
    void FirePreset2(float x, float y) { FirePreset(2, x, y, nullptr); }
    void FirePreset3(float x, float y) { FirePreset(3, x, y, nullptr); }
    void FirePreset4(float x, float y) { FirePreset(4, x, y, nullptr); }
    void FirePreset5(float x, float y) { FirePreset(5, x, y, nullptr); }
    void FirePreset6(float x, float y) { FirePreset(6, x, y, nullptr); }
    void FirePreset7(float x, float y) { FirePreset(7, x, y, nullptr); }
    void FirePreset8(float x, float y, ObjBase* parent = nullptr) { FirePreset(8, x, y, parent); }
    void FirePreset9(float x, float y) { FirePreset(9, x, y, nullptr); }
    void FirePreset10(float x, float y) { FirePreset(10, x, y, nullptr); }
    void FirePreset11(float x, float y) { FirePreset(11, x, y, nullptr); }
    void FirePreset12(float x, float y) { FirePreset(12, x, y, nullptr); }
    void FirePreset13(float x, float y) { FirePreset(13, x, y, nullptr); }

private:
    Emitter*& Slot(int preset);
};

// The strip every preset draws a frame of: "images/particles", 8 frames of
// 49 x 49, loaded once when loading is done.
extern Anim* gParticleStrip;
void LoadParticleStrip();
