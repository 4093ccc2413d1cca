// One step of a key sequence: a length in frames, per parameter a value and
// a list of modifiers, an easing, an end condition or entry sound, an
// optional strip and event id. Shared by reference count among sequences.
#pragma once

#include <cstdint>

#include "game/shell/ObjBase.h"

class Anim;
class KeyModifier;

enum KeyFrameAction
{
    KEY_ACTION_NONE = 0,
    KEY_ACTION_PARAM_ABOVE = 1,
    KEY_ACTION_WORLD_ABOVE = 2,
    KEY_ACTION_WORLD_BELOW = 3,
    KEY_ACTION_NEAR_TARGET = 4,
    KEY_ACTION_OFF_WINDOW = 5,
    KEY_ACTION_AT_ONCE = 6,
    KEY_ACTION_SOUND = 7
};

class KeyFrame
{
public:
    int mAction;
    int mActionIndex;
    float mActionValue;
    float mLength;
    int mEventId;
    int mRefCount;
    bool mDeleteAtEnd;
    int mDrawMode;
    int mEasing;
    float mValues[PARAM_COUNT];
    float mTargets[PARAM_COUNT];
    KeyModifier* mModifiers[PARAM_COUNT];
    bool mFromCurrent[PARAM_COUNT];
    Anim* mStrip;
    KeyFrame* mNext;
    // The key frame whose modifier lists this one plays (one reference held),
    // and which parameters' lists are that one's: bit p for parameter p.
    KeyFrame* mModifierSource;
    uint32_t mSharedLists;
    // Bit p: parameter p has a modifier list; and it holds a modifier that
    // does more than set the value. Kept by the operations that change the
    // lists, so a step visits only the lists there are.
    uint32_t mListedParams;
    uint32_t mNonSetParams;

public:
    KeyFrame();
    KeyFrame(const KeyFrame&) = delete;
    KeyFrame& operator=(const KeyFrame&) = delete;

    void SetLength(int frames);
    float GetLength() const { return mLength; }
    void SetEasing(int kind);
    void SetDeleteAtEnd();
    void SetAdditive();
    void SetAction(int kind, int index, float value);
    void AddParamKey(bool fromCurrent, int param, float value, int kind, float a, float b, float c,
                     const void* ref);
    void AddVelocityKey(int param, float value, float speed, float factor, float accel,
                        float damping);
    void SetVelocity(int param, float speed, float factor);
    // Does nothing when PARAM_ROTATION has no modifier.
    void SetRotationModifier(int kind, float a, float b, float c);

    // Fills mTargets from next's values, or from this key frame's own
    // values without a next.
    void FillTargets(KeyFrame* next);
    // A new key frame with this one's settings, values and strip, and no
    // next. It plays this one's modifier lists where no modifier of a list
    // keeps state from frame to frame, and copies of the others, so it acts
    // as a key frame built by the same setters; the lists it plays are
    // copied before one of its setters changes them. Many objects' own key
    // frames can so hold one set of modifiers.
    KeyFrame* CopySharingModifiers();
    void ResetModifiers();
    KeyFrame* AddRef();
    // One reference less; the last one destroys the key frame.
    void Release();

private:
    ~KeyFrame();
    void Destroy();
    // Parameter p's list becomes this key frame's own copy.
    void OwnModifiers(int p);
    // Brings parameter p's bits of the list masks up to date.
    void NoteList(int p);
};

// Progress 0..1 of obj through kf (kf's length at least 1), with kf's
// easing and end condition; also writes obj's mProgress.
float ComputeProgress(ObjBase* obj, KeyFrame* kf);
