// Thin entry point until `BugBrainMoth` lands: only what the game widget's
// loading steps call.
#pragma once

class BugBrainMoth
{
public:
    static void LoadPaths();
};
