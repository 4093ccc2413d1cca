// The title screen: a jungle village with a tree from which five menu
// buttons drop in, the logo and a sign with the current player's name. It
// opens the section map, the options, high-score, help and player windows,
// asks before continuing or leaving, and reports play or quit.
#pragma once

#include "game/shell/ScreenObj.h"

class Anim;
class AskWin;
class HighScore;
class Help;
class Map;
class NewUser;
class ObjString;
class Options;
class UserSelect;

enum MainMenuResult
{
    MAIN_MENU_NONE = 0,
    MAIN_MENU_PLAY = 1,
    MAIN_MENU_OPTIONS = 2,
    MAIN_MENU_HIGH_SCORES = 3,
    MAIN_MENU_HELP = 4,
    MAIN_MENU_QUIT = 5,
    MAIN_MENU_PLAYERS = 6
};

enum MainMenuStep
{
    MENU_STEP_IDLE = 0,
    MENU_STEP_ASK_CONTINUE = 1,
    MENU_STEP_CLOSE_QUESTION = 2,
    MENU_STEP_OPEN_MAP = 3,
    MENU_STEP_MAP = 4,
    MENU_STEP_OPTIONS = 5,
    MENU_STEP_HIGH_SCORES = 6,
    MENU_STEP_HELP = 7,
    MENU_STEP_NEW_PLAYER = 8,
    MENU_STEP_SELECT_PLAYER = 9,
    MENU_STEP_ASK_EXIT = 10,
    MENU_STEP_EXIT_DECLINED = 11,
    MENU_STEP_EXIT_CONFIRMED = 12,
    MENU_STEP_STARTED = 13
};

const int kMenuButtons = 5;
const int kMenuStartDelay = 50;

// Set by a high-score insertion: the next main menu opens the table.
extern bool gShowHighScores;

class MainMenu : public ScreenObj
{
public:
    int mResult;
    int mRestSequence;
    int mStartDelay;
    bool mInput;
    Map* mMap;
    AskWin* mQuestion;
    Options* mOptions;
    NewUser* mNewUser;
    UserSelect* mUserSelect;
    HighScore* mHighScore;
    Help* mHelp;
    int mStep;
    int mArrived;
    Anim* mButtonStrip;
    ObjBase* mTree;
    ObjBase* mButtons[kMenuButtons];
    ObjBase* mHolders[kMenuButtons];
    ObjBase* mSign;
    ObjString* mSignName;
    int mTreeRest;
    int mTreeBump;

public:
    MainMenu();
    ~MainMenu() override;

    void OnSequenceEvent(ObjBase* source) override;
    bool Update() override;
    bool OnClick(ObjBase* obj) override;

    int GetResult() const { return mResult; }
    static void RequestHighScores();

private:
    void BuildScenery();
    void BuildButtons();
    void BuildPlayerSign();
    void ShowSign(bool slideIn);
    void Ask(const char* first, const char* second, int type);
    void UpdateHover();
};
