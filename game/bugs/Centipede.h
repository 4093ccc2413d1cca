// Thin entry point until `Centipede` lands: only what the game widget's
// loading steps call.
#pragma once

class Centipede
{
public:
    static void LoadImages();
};
