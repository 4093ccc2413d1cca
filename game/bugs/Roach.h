// Thin entry point until `Roach` lands: only what the game widget's
// loading steps call.
#pragma once

class Roach
{
public:
    static void LoadImages();
};
