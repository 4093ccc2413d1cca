// Thin entry point until the tutorial hints land: the notes the monkey
// sends, which do nothing while no hint is active.
#pragma once

class WalkThru
{
public:
    static void NoteShot();
    static void NoteFlip();
    static void NoteLifeLost();
};
