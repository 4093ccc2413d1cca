// Thin entry point until `Bee` lands: only what the game widget's
// loading steps call.
#pragma once

class Bee
{
public:
    static void LoadImages();
};
