// Thin entry point until `BugBrainFly` lands: only what the game widget's
// loading steps call.
#pragma once

class BugBrainFly
{
public:
    static void LoadPaths();
};
