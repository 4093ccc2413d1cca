// Thin entry point until `FillObj` lands: only what the game widget's
// loading steps call.
#pragma once

class FillObj
{
public:
    static void LoadImages();
};
