// Thin entry point until `Beetle` lands: only what the game widget's
// loading steps call.
#pragma once

class Beetle
{
public:
    static void LoadImages();
};
