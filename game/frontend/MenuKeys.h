// Small builders for the key frames and sequences the front-end screens
// share: offset keys, held and looping sequences, button hover feedback and
// sound requests.
#pragma once

#include <initializer_list>

#include "game/shell/KeyModifier.h"

class KeyFrame;
class KeySequence;
class ObjBase;

// A key frame of length frames carrying eventId.
KeyFrame* MakeKey(int length, int eventId = 0);
// An offset for param; MOD_INTERPOLATE moves it toward the next key frame.
KeyFrame* KeyValue(KeyFrame* key, int param, float value, int kind = MOD_INTERPOLATE);
// The same offset for scale x and scale y.
KeyFrame* KeyScale(KeyFrame* key, float value, int kind = MOD_INTERPOLATE);
// The frames in order; the last one repeats itself when holdLast is set,
// else the sequence ends after it.
KeySequence* MakeSequence(std::initializer_list<KeyFrame*> frames, bool holdLast);
// A sequence looping from its last key frame back to its first.
KeySequence* MakeLoop(std::initializer_list<KeyFrame*> frames);

// Rest (sequence 0), hover (1: scale offset 0 to grow in 5 frames, held) and
// un-hover (2: back to 0) of a window button.
void AddButtonSequences(ObjBase* button, float grow, int restLength);
// A button with base scale and alpha 0: appear (0: scale from from to 1,
// alpha 0 to 1 in appearLength frames, held), hover (1: 1 to 1.2 in 5
// frames, held) and un-hover (2: back to 1, its first key with leaveEvent).
void AddPopButtonSequences(ObjBase* button, float from, int appearLength, int leaveEvent);
// Plays sequence 1 (with sound, when above 0) when button became the hover
// object, sequence 2 when it stopped being it; the mark is mUserValue2.
void UpdateButtonHover(ObjBase* button, int sound);

void RequestSound(int id, int pitchRange = 0);
