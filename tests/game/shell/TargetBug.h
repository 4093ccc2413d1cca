// A beetle that stands where it is put, something for the fireball to pick
// and kill; inactive, so no rule of the level (there is none) moves it or
// kills it first.
#pragma once

#include "game/bugs/BugKind.h"
#include "game/bugs/BugObj.h"

namespace ShellTests
{
class TargetBug : public BugObj
{
public:
    TargetBug(float x, float y)
    {
        SetKindAndSize(BUG_BEETLE, 2, 2);
        Spawn(0, 0, nullptr, nullptr);
        SetPickable(true);
        SetParam(PARAM_X, x);
        SetParam(PARAM_Y, y);
        UpdateWorld();
    }
};
} // namespace ShellTests
