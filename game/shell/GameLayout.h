// The sizes the game is laid out in: the window, the layout the scene is
// built at (the desktop with 3D acceleration, a fixed 800 x 600 without) and
// the scale factors between them and the 1920 x 1200 virtual area.
#pragma once

struct GameLayout
{
    int mWindowWidth = 800;
    int mWindowHeight = 600;
    // layout size / (1920, 1200)
    float mScreenScaleX = 800.0f / 1920.0f;
    float mScreenScaleY = 600.0f / 1200.0f;
    // virtual units per layout pixel
    float mLayoutToVirtualX = 2.4f;
    float mLayoutToVirtualY = 2.0f;
    // window size / layout size: the scene root's scale
    float mWindowScaleX = 1.0f;
    float mWindowScaleY = 1.0f;
    bool mDesktopLayout = false;

    // The layout that follows the desktop: full screen at its size, windowed
    // at about 70 % of it.
    static GameLayout ForDesktop(int desktopWidth, int desktopHeight, bool windowed);
    // The fixed layout of the given size, window and layout alike.
    static GameLayout Fixed(int width, int height);
};

// Width x 100 / height (integer division) above 133.
bool IsWidescreen(int width, int height);
