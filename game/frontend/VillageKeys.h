// Key sequences the village screen and the slot machine share: a button
// arriving after a start delay, and a marker sliding in and swaying.
#pragma once

class KeyFrame;
class ObjBase;

void KeyScale(KeyFrame* key, float sx, float sy, int kind);
// The button's sequence 0: after delay frames, 25 frames from scale 3,
// alpha 0 and turned by -80 degrees to normal, then sound 3; rest.
int AddButtonArrival(ObjBase* obj, int delay);
// 50 frames sliding from x-offset -128 and alpha 0 to -sway and alpha
// alpha, then swaying to 0 and back in 150-frame steps for ever at alpha 1.
int AddSlideAndSway(ObjBase* obj, float sway, float alpha);
