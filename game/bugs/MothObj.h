// Thin entry point until `MothObj` lands: only what the game widget's
// loading steps call.
#pragma once

class MothObj
{
public:
    static void LoadImages();
};
