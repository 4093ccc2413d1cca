// Thin entry point until `Rolly` lands: only what the game widget's
// loading steps call.
#pragma once

class Rolly
{
public:
    static void LoadImages();
};
