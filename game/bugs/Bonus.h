// Thin entry point until `Bonus` lands: only what the game widget's
// loading steps call.
#pragma once

class Bonus
{
public:
    static void LoadImages();
};

// Ends the power-ups of a level that ends.
void EndBonusesForLevel();
