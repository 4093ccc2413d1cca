// Thin entry point until the tutorial hints land: the loading step and the
// notes a bug kill and a landed fill make.
#pragma once

class WalkThru
{
public:
    static void LoadImages();
    static void NoteBugKilled();
    static void NoteFillLanded();
};
