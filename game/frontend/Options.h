// The settings window: music and sound-effect sliders that act at once, and
// the acceleration and full-screen boxes that act on OK. Cancel hands the
// starting volumes back.
#pragma once

#include "game/frontend/QBWindow.h"

// The last sound-effect knob offset seen while dragging, whole units.
extern int gLastSfxKnobX;

const float kSliderHalfRange = 200;
const int kTestSoundEvery = 21;

class Options : public QBWindow
{
public:
    bool m3D;
    bool mWindowed;
    float mMusicVolume;
    float mSfxVolume;
    bool mStart3D;
    bool mStartWindowed;
    float mStartMusicVolume;
    float mStartSfxVolume;
    int mTestSoundCounter;
    bool mTestSound;
    ObjBase* mMusicTrack;
    ObjBase* mSfxTrack;
    ObjBase* mMusicKnob;
    ObjBase* mSfxKnob;
    ObjBase* mAccelerationBox;
    ObjBase* mFullScreenBox;
    // A drag report on the sound-effect track came since the last update.
    bool mSfxDragReported;

public:
    Options();
    ~Options() override;

    bool Update() override;
    bool OnMouseDown(ObjBase* obj, bool press) override;
    bool OnClick(ObjBase* obj) override;

    // Knob offset k (-200..200) to volume and back.
    static float VolumeOfKnob(float k) { return (k + kSliderHalfRange) / (2 * kSliderHalfRange); }
    static float KnobOfVolume(float v) { return v * 2 * kSliderHalfRange - kSliderHalfRange; }

private:
    void BuildSliders();
    void BuildCheckboxes();
    // The pointer's offset from the tracks, clamped to the track.
    float KnobFromPointer() const;
    void VolumeFromPointer(bool music);
    // A press or drag report on the sound-effect track: the test sound
    // repeats while the knob moves.
    void SfxKnobReport();
    void RestoreStartingVolumes();
};
