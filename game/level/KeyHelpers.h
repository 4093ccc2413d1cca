// Short forms for building the level's key frames: a value held or
// interpolated toward the next key frame, and a new key of a length.
#pragma once

#include "game/shell/KeyFrame.h"

enum
{
    KEY_SET = 0,
    KEY_TOWARD_NEXT = 1,
    KEY_WOBBLE = 2,
};

inline void KeyValue(KeyFrame* theKey, int theParam, float theValue, int theKind = KEY_SET)
{
    theKey->AddParamKey(false, theParam, theValue, theKind, 0, 0, 0, nullptr);
}

// Red, green and blue at once.
inline void KeyColour(KeyFrame* theKey, float theRed, float theGreen, float theBlue, int theKind = KEY_SET)
{
    KeyValue(theKey, PARAM_RED, theRed, theKind);
    KeyValue(theKey, PARAM_GREEN, theGreen, theKind);
    KeyValue(theKey, PARAM_BLUE, theBlue, theKind);
}

inline void KeyScale(KeyFrame* theKey, float theScale, int theKind = KEY_SET)
{
    KeyValue(theKey, PARAM_SCALE_X, theScale, theKind);
    KeyValue(theKey, PARAM_SCALE_Y, theScale, theKind);
}

inline KeyFrame* NewKey(int theLength, int theEvent = 0)
{
    KeyFrame* aKey = new KeyFrame();
    aKey->SetLength(theLength);
    aKey->mEventId = theEvent;
    return aKey;
}

inline void SetKeyColour(KeyFrame* theKey, float theRed, float theGreen, float theBlue)
{
    theKey->mValues[PARAM_RED] = theRed;
    theKey->mValues[PARAM_GREEN] = theGreen;
    theKey->mValues[PARAM_BLUE] = theBlue;
}

inline void SetKeyScale(KeyFrame* theKey, float theScale)
{
    theKey->mValues[PARAM_SCALE_X] = theScale;
    theKey->mValues[PARAM_SCALE_Y] = theScale;
}
