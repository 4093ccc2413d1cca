// Thin entry point until the pause window lands: what the game widget calls.
#pragma once

class PauseWin
{
public:
    static bool sPausingEnabled;
    static bool sPaused;

    static void LoadImages();
    static void Show();
    static bool IsPaused();
    static void Resume();
    static void EnablePausing();
};
