// Thin entry point until `WalkThru` lands: only what the game widget's
// loading steps call.
#pragma once

class WalkThru
{
public:
    static void LoadImages();
    // The notes of the level and the fill cells; nothing while no hint runs.
    static void NoteLevelOver() {}
    static void NoteFillLanded() {}
    static void StartForLevel(int) {}
    static void EndActive() {}
};
