#include "game/shell/GameLayout.h"

namespace
{
// 0.7 held in single precision and multiplied in double, so a 1600-pixel
// desktop gives 1119, not 1120.
int WindowedShare(int desktopSize)
{
    return (int)(desktopSize * (double)0.7f);
}
} // namespace

GameLayout GameLayout::ForDesktop(int desktopWidth, int desktopHeight, bool windowed)
{
    GameLayout layout;
    layout.mDesktopLayout = true;
    layout.mWindowWidth = windowed ? WindowedShare(desktopWidth) : desktopWidth;
    layout.mWindowHeight = windowed ? WindowedShare(desktopHeight) : desktopHeight;
    layout.mScreenScaleX = desktopWidth / 1920.0f;
    layout.mScreenScaleY = desktopHeight / 1200.0f;
    layout.mLayoutToVirtualX = 1920.0f / desktopWidth;
    layout.mLayoutToVirtualY = 1200.0f / desktopHeight;
    layout.mWindowScaleX = windowed ? (float)layout.mWindowWidth / desktopWidth : 1.0f;
    layout.mWindowScaleY = windowed ? (float)layout.mWindowHeight / desktopHeight : 1.0f;
    return layout;
}

GameLayout GameLayout::Fixed(int width, int height)
{
    GameLayout layout;
    layout.mWindowWidth = width;
    layout.mWindowHeight = height;
    layout.mScreenScaleX = width / 1920.0f;
    layout.mScreenScaleY = height / 1200.0f;
    return layout;
}

bool IsWidescreen(int width, int height)
{
    return height > 0 && width * 100 / height > 133;
}
