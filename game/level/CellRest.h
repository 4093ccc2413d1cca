// Lets a grid cell's object (a pipe, a filled square) skip the updates that
// cannot change it: while its key loops on itself setting constant values
// and the layer it sits on stays where it was, an update leaves it as it
// found it. Playing any other key ends the rest by itself.
#pragma once

#include "game/shell/ObjBase.h"

class CellRest
{
public:
    // theObj's current key loops on itself, holds no hold, end condition or
    // sound, reports no event but theQuietEvent and only sets values.
    static bool HoldsStill(const ObjBase* theObj, int theQuietEvent = 0);

    // Whether theObj may skip this update: it was at rest when its last
    // update began (theAtRest) and still is, and its parent has not moved.
    bool Skip(const ObjBase* theObj, bool theAtRest) const;
    // After a real update that began with theObj at rest or not.
    void Stepped(const ObjBase* theObj, bool theAtRest);

private:
    bool mValid = false;
    float mParentWorld[PARAM_COUNT] = {};
};
