// Thin entry point until the banana bursts land: the loading step and the
// burst a marked bug's kill sends from its screen position.
#pragma once

class RavuvoBonus
{
public:
    static void LoadImages();
    void Burst(float x, float y);
};
