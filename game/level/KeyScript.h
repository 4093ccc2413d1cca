// Short forms for the fixed key sequences the player's monkey, the rope, the
// score board and the statistics build in code: a key frame with its values
// set or interpolated, and a chain of key frames added to an object.
#pragma once

#include <initializer_list>

class Anim;
class KeyFrame;
class ObjBase;

class KeyScript
{
public:
    static KeyFrame* Frame(int length, int eventId = 0);
    // The value applies at once (kind 0) or moves toward the next key
    // frame's value (kind 1); both add to the object's base value.
    static KeyFrame* Set(KeyFrame* kf, int param, float value);
    static KeyFrame* Lerp(KeyFrame* kf, int param, float value);
    static KeyFrame* Mod(KeyFrame* kf, int param, float value, int kind, float a, float b, float c);
    static KeyFrame* Strip(KeyFrame* kf, Anim* strip);
    static KeyFrame* Sound(KeyFrame* kf, int soundId, int pitchRange);
    // Chains the frames in order onto a new sequence of obj; after the last
    // the chain goes on at frames[loopTo] (-1: the sequence ends there).
    // Returns the sequence index.
    static int Add(ObjBase* obj, std::initializer_list<KeyFrame*> frames, int loopTo);
};
