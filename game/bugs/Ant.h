// Thin entry point until `Ant` lands: only what the game widget's
// loading steps call.
#pragma once

class Ant
{
public:
    static void LoadImages();
};
