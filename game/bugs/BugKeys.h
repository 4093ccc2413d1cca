// Small builders for the bugs' scripted key sequences: a key frame with its
// length, event and easing, a keyed parameter, and a sequence of key frames
// added to an object, ending or looping back.
#pragma once

#include <initializer_list>

#include "game/shell/KeyModifier.h"

class Anim;
class KeyFrame;
class ObjBase;

// One keyed parameter of MakeKey: value, modifier kind and arguments.
struct ParamKey
{
    int mParam;
    float mValue;
    int mKind;
    float mA = 0, mB = 0, mC = 0;
    bool mFromCurrent = false;
};

// The sprites' script notation: moving toward the next key (the "~" of the
// scripts), held ("="), counting up with wrap, swinging back and forth.
const int kToNext = MOD_INTERPOLATE;
const int kHold = MOD_SET;
inline ParamKey Count(int param, float a, float b) { return {param, 0, MOD_COUNT_UP, a, b, 0}; }
inline ParamKey Swing(int param, float a, float b, float c) { return {param, 0, MOD_PING_PONG, a, b, c}; }

// Copies a short object name into the object.
void SetObjectName(ObjBase* obj, const char* name);

KeyFrame* NewKey(int length, int eventId = 0, int easing = 0);
// A key frame with its parameters; strip (one reference taken) when given.
KeyFrame* MakeKey(int length, int eventId, std::initializer_list<ParamKey> params, Anim* strip = nullptr,
                  int easing = 0);
// Keys one parameter: value with modifier kind and arguments (kind 1 moves
// toward the next key frame's value, 0 holds it).
void Keyed(KeyFrame* key, int param, float value, int kind, float a = 0, float b = 0, float c = 0,
           const float* table = nullptr, bool fromCurrent = false);
// Adds the key frames in order as one sequence of obj; the last continues
// with loopTo (null: the sequence ends). Returns the sequence index.
// Draws the object additively while this key frame's strip is shown.
void SetKeyAdditive(KeyFrame* key);
// Start velocity of a velocity-keyed parameter (speed x factor).
void SetKeyVelocity(KeyFrame* key, int param, float speed, float factor);
// Adds a velocity key (modifier 21) with value, speed x factor, accel, damping.
void VelocityKeyed(KeyFrame* key, int param, float value, float speed, float factor, float accel, float damping);
// Changes the value of an already keyed parameter.
void SetKeyValue(KeyFrame* key, int param, float value);
// The key frame ends early once the object's parameter exceeds value.
void SetKeyEndWhenAbove(KeyFrame* key, int param, float value);
void SetKeyDeleteAtEnd(KeyFrame* key);
void SetKeyEasing(KeyFrame* key, int easing);
float KeyValue(const KeyFrame* key, int param);
void SetKeyLength(KeyFrame* key, int frames);
int KeyLength(const KeyFrame* key);
int AddKeySequence(ObjBase* obj, std::initializer_list<KeyFrame*> keys, KeyFrame* loopTo = nullptr);
