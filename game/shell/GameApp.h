// Thin entry point until the game application lands: only the members the
// scene objects, strips and texts read.
#pragma once

#include <string>

#include "framework/app/VeskApp.h"

class QBFont;
class SoundQueue;

class GameApp : public Vesk::VeskApp
{
public:
    QBFont* mRedFont = nullptr;
    QBFont* mFont = nullptr;
    SoundQueue* mSoundQueue = nullptr;
    float mLayoutToVirtualX = 1.0f;
    float mLayoutToVirtualY = 1.0f;
    float mWindowToVirtualX = 1.0f;
    float mWindowToVirtualY = 1.0f;
    float mWindowScaleX = 1.0f;
    float mWindowScaleY = 1.0f;
    bool mWidescreen = false;

public:
    GameApp();
    ~GameApp() override;

    // Moves the mouse pointer (window pixels).
    void WarpMouse(int x, int y);
};

// The path of a file in the user-data folder.
std::string GetUserDataPath(const char* file);

extern float gScreenScaleX;
extern float gScreenScaleY;
