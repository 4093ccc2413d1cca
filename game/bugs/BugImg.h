// Thin entry point until `BugImg` lands: only what the game widget's
// loading steps call.
#pragma once

class BugImg
{
public:
    static void LoadImages();
};
