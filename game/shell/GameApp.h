// The game's application object on the framework: product words, partner
// properties, window size and the scale of the 1920 x 1200 virtual area, and
// the framework hooks for start-up, background loading and screen modes.
#pragma once

#include <string>

#include "framework/app/VeskApp.h"
#include "game/shell/GameLayout.h"

class GameWidget;
class QBFont;
class SoundQueue;

class GameApp : public Vesk::VeskApp
{
public:
    int mForcedWidth;
    int mForcedHeight;
    QBFont* mRedFont;
    QBFont* mFont;
    SoundQueue* mSoundQueue;
    GameWidget* mGameWidget;
    float mLayoutToVirtualX;
    float mLayoutToVirtualY;
    float mWindowToVirtualX;
    float mWindowToVirtualY;
    float mWindowScaleX;
    float mWindowScaleY;
    bool mWidescreen;
    int mCurrentSong;
    bool mMayWarpPointer;
    int mAppliedWidth;
    int mAppliedHeight;
    bool mDesktopLayout;
    char mRegistryKeyText[256];
    char mPartnerImage[256];
    std::string mCaption;
    // Set by the loading thread on a resource error; no game widget is made.
    bool mLoadingFailed;
    int mLoadedResourceCount;
    // Milliseconds the main loop idles after the current update.
    int mIdleRequest;

public:
    GameApp();
    ~GameApp() override;

    bool RunTimingStep(bool allowSleep) override;
    void TickUpdate() override;
    void OnLoadingDone() override;
    void LoadInBackground() override;
    void Init() override;
    void SetScreenMode(bool windowed, bool is3D, bool force = false) override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnCrash() override;

    // Applies the partner keys of a properties file whose signature holds;
    // returns the "DefaultWindowed" value (false without a valid file).
    bool ReadPartnerProperties();
    void PlayMusic(int track);
    // (x, y) in client pixels; moved only while the window has the focus.
    void WarpMouse(int x, int y);
    void SetForcedSize(int w, int h);
    void ResetDesktopSize();
    // Game logic never sleeps: it asks the main loop to idle instead.
    void RequestIdle(int milliseconds);

    // The layout part of a screen-mode switch; true when the layout size
    // changed and the strips are being rebuilt.
    bool ChangeLayout(bool windowed);
    // The eleven tracks and the one that starts.
    void StartMusic();
    // The user-data folder made (never opened to other users) and older
    // user data moved into it.
    void PrepareUserDataFolder();

private:
    void ApplyLayout(const GameLayout& layout);
    void PlaceSceneRoot();
};

extern bool gIs3D;
extern bool gDefaultWindowed;
extern float gScreenScaleX;
extern float gScreenScaleY;
extern int gDesktopWidth;
extern int gDesktopHeight;

// The path of a file in the user-data folder ("userdata" below the writable
// data folder, made when missing); each call returns its own string.
std::string GetUserDataPath(const char* file);
void HideSystemCursor();
void ShowSystemCursor();
