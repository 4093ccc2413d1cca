// Thin entry point until the power-ups land: the loading step and the end
// entry point the bug core calls when the last live bug is gone.
#pragma once

class Bonus
{
public:
    static void LoadImages();
};

void OnLastBugGone();
