// Thin entry point until `RopeObj` lands: only what the game widget's
// loading steps call.
#pragma once

class RopeObj
{
public:
    static void LoadImages();
};
