// The one widget the game adds to the framework: it covers the window and
// runs the screen flow (logo, loading steps, menu, level, meta game behind
// the door transition), the scene passes, the sound queue and the input.
#pragma once

#include <vector>

#include "framework/widgets/Widget.h"
#include "game/shell/LayerCache.h"

class Board;
class GameApp;
class Kelvex;
class LoadGame;
class MainMenu;
class MetaGame;
class Transition;

enum GameScreenState
{
    STATE_LOGO = 0,
    STATE_LOADING = 1,
    STATE_TO_MENU = 2,
    STATE_MENU = 3,
    STATE_LEAVE_MENU = 4,
    STATE_LEVEL = 5,
    STATE_META = 7
};

// Frames of mouse input ignored after a pause ends.
const unsigned kInputBlockFrames = 45;

class GameWidget : public Vesk::Widget
{
public:
    int mState;
    Transition* mTransition;
    Board* mBoard;
    // The pictures of the strips drawn only on other screens were given up
    // for the level that runs.
    bool mOtherStripsReleased = false;
    MainMenu* mMainMenu;
    MetaGame* mMetaGame;
    int mFrameCounter;
    unsigned mInputBlock;
    GameApp* mApp;
    Kelvex* mLogo;
    LoadGame* mLoadScreen;
    int mLoadStep;

public:
    explicit GameWidget(GameApp* app);
    ~GameWidget() override;

    void Update() override;
    void Draw(Vesk::Graphics* g) override;
    void KeyChar(char theChar) override;
    void KeyDown(int theKey) override;
    void MouseMove(int theX, int theY) override;
    void MouseDown(int theX, int theY, int theClickCount) override;
    void MouseUpPlain(int theX, int theY) override;
    void MouseDrag(int theX, int theY) override;

    void BlockInput();
    bool InputBlocked() const { return mInputBlock > 0; }
    const LayerCache& GetLayerCache() const { return mLayerCache; }

private:
    void RunStateMachine();
    void CenterPointer();
    void CloseBoard();
    void LogState();
    bool PausedFrameShowsChange();

    // The draw states of the frame last drawn (valid while mShownValid): an
    // update that changes nothing shown asks for no frame.
    std::vector<ObjDrawState> mShownStates;
    std::vector<ObjDrawState> mPausedStates; // reused, not made each paused update
    bool mShownValid = false;
    // Under a pause: the scene's change count and the last picture serial
    // when an update last found nothing new to show (valid while
    // mNothingNewValid).
    bool NothingNewSince() const;
    bool mNothingNewValid = false;
    uint64_t mNothingNewChanges = 0;
    uint64_t mNothingNewPixels = 0;
    LayerCache mLayerCache;
};

// One picture-loading step of the start-up (0 to 10); false for any other.
bool RunLoadStep(int step);
