// Thin entry point until the game application lands: only the members the
// scene objects, strips and texts read.
#pragma once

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
    void PlayMusic(int track);
};

extern float gScreenScaleX;
extern float gScreenScaleY;
