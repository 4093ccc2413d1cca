// Thin entry point until the tutorial hints land: the notes the level and
// the fill cells give, which do nothing while no hint is active.
#pragma once

class WalkThru
{
public:
    static void LoadImages() {}
    static void NoteLevelOver() {}
    static void NoteFillLanded() {}
    static void StartForLevel(int) {}
    static void EndActive() {}
};
