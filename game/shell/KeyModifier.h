// One per-parameter modifier of a key frame: a kind (0 to 22) with three
// arguments that computes the parameter each frame (set, interpolate,
// wobble, move along the heading, count, spin, flicker, pick from a table).
#pragma once

class KeyFrame;
class ObjBase;

enum KeyModifierKind
{
    MOD_SET = 0,
    MOD_INTERPOLATE = 1,
    MOD_WOBBLE = 2,
    MOD_MOVE_Y = 3,
    MOD_MOVE_X = 4,
    MOD_ADD = 5,
    MOD_FACE_MOVEMENT = 6,
    MOD_TURN_TO_NEXT = 7,
    MOD_COUNT_UP = 8,
    MOD_COUNT_DOWN = 9,
    MOD_PARENT_BLEND = 10,
    MOD_PING_PONG = 11,
    MOD_SET_TOO = 12,
    MOD_RANDOM = 13,
    MOD_RANDOM_HUNDREDTHS = 14,
    MOD_TURN_BACK = 15,
    MOD_TURN_ON = 16,
    MOD_SPIN_WITH_MOVEMENT = 17,
    MOD_DECAYING_SPIN = 18,
    MOD_GREY_FLICKER = 19,
    MOD_HEADING = 20,
    MOD_VELOCITY = 21,
    MOD_TABLE = 22
};

class KeyModifier
{
public:
    float mArgB;
    int mDirection;
    KeyModifier* mNext;
    int mKindCode;
    float mArgA;
    float mArgC;
    float mBlendedStep;
    float mStepA;
    float mAngle;
    const float* mTable;
    float mValue;
    float mRawAngle;
    float mSavedB;
    float mSavedA;
    float mSavedC;

public:
    KeyModifier();
    void Init(int kind, const void* ref, float a, float b, float c);
    void Reset();
    // Whether what this modifier does in a frame depends on what it did in
    // earlier ones (its direction, angle, value or working arguments).
    bool KeepsState() const;
};

// Applies m to parameter p of obj at progress t of obj's current key frame.
void ApplyModifier(KeyModifier* m, ObjBase* obj, int p, float t);
