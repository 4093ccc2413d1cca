// Thin entry point until `Caterpillar` lands: only what the game widget's
// loading steps call.
#pragma once

class Caterpillar
{
public:
    static void LoadImages();
};
