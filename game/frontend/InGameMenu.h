// The small menu a level or the village opens from its menu button: resume,
// options, or exit after a confirmation. It freezes a level below pause
// layer 2 while it lives, and reports a result only after its cool-down.
#pragma once

#include "game/frontend/QBWindow.h"

class AskWin;
class Options;

enum InGameMenuResult
{
    IN_GAME_MENU_NONE = 0,
    IN_GAME_MENU_OPTIONS = 1,
    IN_GAME_MENU_RESUME = 2,
    IN_GAME_MENU_EXIT = 3,
};

const int kInGameMenuOpenCooldown = 50;
const int kInGameMenuAnswerCooldown = 25;
const int kInGameMenuOptionsCooldown = 100;

class InGameMenu : public QBWindow
{
public:
    int mResult;
    AskWin* mExitQuestion;
    Options* mOptions;
    int mCooldown;
    ObjBase* mButtons[3];

public:
    InGameMenu();
    ~InGameMenu() override;

    bool Update() override;
    bool OnClick(ObjBase* obj) override;

    // 0 while the cool-down runs, else the result.
    int GetResult() const { return mCooldown > 0 ? IN_GAME_MENU_NONE : mResult; }

private:
    void BuildButtons();
};
