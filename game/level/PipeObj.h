// Thin entry point until `PipeObj` lands: only what the game widget's
// loading steps call.
#pragma once

class PipeObj
{
public:
    static void LoadImages();
};
