// Thin entry point until the pause window lands.
#pragma once

class PauseWin
{
public:
    static bool IsPaused();
};
