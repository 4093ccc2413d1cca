// Thin entry point until the tutorial hints land: the loading step and the
// note a bug kill makes.
#pragma once

class WalkThru
{
public:
    static void LoadImages();
    static void NoteBugKilled();
};
