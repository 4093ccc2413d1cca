// Short forms for the fixed key sequences the level's objects build in code:
// a key frame with its values set or interpolated, and a chain of key frames
// added to an object.
#pragma once

#include <initializer_list>

#include "game/shell/KeyModifier.h"

class Anim;
class KeyFrame;
class KeySequence;
class ObjBase;

class KeyScript
{
public:
    static KeyFrame* Frame(int length, int eventId = 0);
    // The value applies at once (kind 0) or moves toward the next key
    // frame's value (kind 1); both add to the object's base value.
    static KeyFrame* Set(KeyFrame* kf, int param, float value);
    static KeyFrame* Lerp(KeyFrame* kf, int param, float value);
    static KeyFrame* Mod(KeyFrame* kf, int param, float value, int kind, float a = 0, float b = 0,
                         float c = 0);
    // Red, green and blue at once; both scales at once.
    static KeyFrame* Colour(KeyFrame* kf, float red, float green, float blue, int kind = MOD_SET);
    static KeyFrame* Scale(KeyFrame* kf, float scale, int kind = MOD_SET);
    // New values for colour or scale keyed already.
    static void Recolour(KeyFrame* kf, float red, float green, float blue);
    static void Rescale(KeyFrame* kf, float scale);
    static KeyFrame* Strip(KeyFrame* kf, Anim* strip);
    static KeyFrame* Sound(KeyFrame* kf, int soundId, int pitchRange);
    // The frames in order as a new sequence, not yet added to an object;
    // after the last the chain goes on at loop (null: it ends there).
    static KeySequence* Chain(std::initializer_list<KeyFrame*> frames, KeyFrame* loop);
    // Chains the frames in order onto a new sequence of obj; after the last
    // the chain goes on at frames[loopTo] (-1: the sequence ends there).
    // Returns the sequence index.
    static int Add(ObjBase* obj, std::initializer_list<KeyFrame*> frames, int loopTo);
};
