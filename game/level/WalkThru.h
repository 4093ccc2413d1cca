// Thin entry point until the tutorial hints land: the note a bug kill makes.
#pragma once

class WalkThru
{
public:
    static void NoteBugKilled();
};
