// Thin entry point until `RavuvoBonus` lands: only what the game widget's
// loading steps call.
#pragma once

class RavuvoBonus
{
public:
    static void LoadImages();
};
