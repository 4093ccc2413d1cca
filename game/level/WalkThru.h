// Thin entry point until `WalkThru` lands: only what the game widget's
// loading steps call.
#pragma once

class WalkThru
{
public:
    static void LoadImages();
    static void NoteShot();
    static void NoteFlip();
    static void NoteLifeLost();
    static void NoteBugKilled();
    static void NoteLevelOver();
    static void NoteFillLanded();
    static void StartForLevel(int level);
    static void EndActive();
};
