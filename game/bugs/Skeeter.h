// Thin entry point until `Skeeter` lands: only what the game widget's
// loading steps call.
#pragma once

class Skeeter
{
public:
    static void LoadImages();
};
