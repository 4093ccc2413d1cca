// Thin entry point until `FlyObj` lands: only what the game widget's
// loading steps call.
#pragma once

class FlyObj
{
public:
    static void LoadImages();
};
