// The level in play: its layers and overlay objects, the field's layout and
// split, the state machine from the pipes' arrival through play,
// completion and statistics to leaving, and the banners and pop-ups.
#pragma once

#include "game/bugs/BugBudget.h"
#include "game/level/FieldLayout.h"
#include "game/level/MorphPictures.h"
#include "game/level/RopeSplit.h"
#include "game/shell/ObjBase.h"

#include <cstdint>

class BonusCoin;
class BugObj;
class BugScore;
class FireWorks;
class InGameMenu;
class Intro;
class MenuButton;
class ObjString;
class RavuvoBonus;
class RopeObj;
class Stats;
class TextFade;
class Victory;
namespace Vesk
{
class DDImage;
}

enum LevelState
{
    LEVEL_INTRO = 0,
    LEVEL_ASSEMBLING = 1,
    LEVEL_PLAYING = 2,
    LEVEL_STATS_WAIT = 3,
    LEVEL_COMPLETED = 4,
    LEVEL_STATS = 5,
    LEVEL_LEAVING = 6,
    LEVEL_GAME_OVER = 7,
    LEVEL_VICTORY = 8,
    LEVEL_LEFT = 9,
};

enum LevelResult
{
    LEVEL_RESULT_RUNNING = 0,
    LEVEL_RESULT_META_GAME = 1,
    LEVEL_RESULT_LEFT_BY_MENU = 2,
    LEVEL_RESULT_MAIN_MENU = 3,
};

class LevelObj : public ObjBase
{
public:
    static constexpr int kMessages = 5;
    static constexpr int kRingMessages = 4;
    static constexpr int kPopups = 16;
    static constexpr int kFireworks = 12;
    static constexpr float kFieldCentreX = 620;
    static constexpr float kFieldCentreY = 496;

    int32_t mState = LEVEL_INTRO;
    ObjBase* mFillLayer = nullptr;
    ObjBase* mPlayLayer = nullptr;
    float mWorldCentreX = 0;
    float mWorldCentreY = 0;
    FieldLayout mLayout;
    BugBudget mBugBudget;
    RopeSplit mSplit;
    int32_t mCoinList[kGridCells];
    int32_t mCoinCursor = 0;
    int32_t mFilledCount = 0;
    float mFieldCentreX = kFieldCentreX;
    float mFieldCentreY = kFieldCentreY;
    bool mMenuButtonShown = false;
    bool mPipesArrived = false;
    RopeObj* mRope = nullptr;
    MorphPictures mMorph;
    Stats* mStats = nullptr;
    Victory* mVictory = nullptr;
    int32_t mMonkeyGodCountdown = -1;
    InGameMenu* mInGameMenu = nullptr;
    bool mLeftByMenu = false;
    MenuButton* mMenuButton = nullptr;
    bool mFireworksOn = false;
    int32_t mFireworksDelay = 0;
    ObjBase* mSign = nullptr;
    BonusCoin* mBonusCoin = nullptr;
    Intro* mIntro = nullptr;
    RavuvoBonus* mRavuvoBurst = nullptr;
    FireWorks* mFireworks[kFireworks] = {};
    TextFade* mMessages[kMessages] = {};
    BugScore* mPopups[kPopups] = {};
    int32_t mMessageIndex = 0;
    int32_t mPopupIndex = 0;
    ObjString* mRavuvoText = nullptr;
    ObjString* mLivesText = nullptr;
    ObjBase* mRavuvoPanel = nullptr;
    int32_t mGameOverCountdown = 0;
    int32_t mShuffledColumns[kGridColumns];
    int32_t mShuffledRows[kGridRows];
    int32_t mStateCountdown = 0;
    int32_t mFrameCounter = 0;
    bool mGameCompleted = false;
    int mRavuvoPopSequence = -1;
    int mLivesPopSequence = -1;
    int mSignSequence = -1;
    bool mNoSquareLogged = false;

    LevelObj();
    ~LevelObj() override;
    bool Update() override;

    // Entry points of the other parts of the game (they act on
    // gCurrentLevel where no level is passed).
    static void CreateGridCells();
    static void PreviewSplit(int theA, int theB, int theColumnRope, int theStart, int theEnd);
    static void CommitSplit(int theA, int theB, int theColumnRope, int theStart, int theEnd);
    static void HideAllMarkers();
    static bool IsPlaying(LevelObj* theLevel);
    static void ShowLives(int theLives);
    // The lives text set to a number, with its pop when asked.
    void SetLivesText(int theLives, bool thePop);
    static void HideMenuButton();
    static void ShowMessage(int theHold, const char* theText, float theX, float theY, int theDelay, float theScale,
                            float theRed, float theGreen, float theBlue, int theSlot);
    static void GameOver(LevelObj* theLevel);
    static void ShowRavuvoCount(LevelObj* theLevel, bool theWithSound);
    static void CloseInGameMenu();
    static void LoadFillPicture();
    static void FreeFillPicture();

    int GetResult();
    ObjBase* PlayLayer() { return mPlayLayer; }
    RavuvoBonus* RavuvoBurst() { return mRavuvoBurst; }
    void ShowScorePopup(int theNumber, float theX, float theY);
    void LinkBug(BugObj* theBug);
    void UnlinkBug(BugObj* theBug);
    void CountFilledSquare();

    void LayoutLevel();
    void LoadLevelPicture(int theIndex);
    void GenerateLayout();
    void PlaceBonusCoin();
    void AttachGridCells();
    bool AllPipesArrived();
    bool AllPipesMorphed();
    void BeginLevel(int theBannerDelay);
    void StartPlay();
    void Complete();
    void Leave(bool theSave, bool theFall);
    void PrepareNextLayout();
    void StartFallAway();
    void ClearBugs();
    void LoadMorphPictures();
    void BuildHalfGrid();
    void MarkRope(int theA, int theB, int theColumnRope, int theStart, int theEnd);
    void FloodSide(int theX, int theY, int theSide);
    void BuildWall(int theA, int theB, int theColumnRope, int theStart, int theEnd);

    // Of the bug budget and placement.
    void InitBugTable();
    void ComputeBugBudget();
    void PlaceLevelBugs();
    void PlaceBugs();

private:
    void Preview(int theA, int theB, int theColumnRope, int theStart, int theEnd);
    void Commit(int theA, int theB, int theColumnRope, int theStart, int theEnd);
    void StepState();
    void StepMenu();
    void StepFireworks();
    void LaunchFirework(int theSpread);
    void PlayNextLevelInPlace();
    void BuildOverlays();
    void BuildRavuvoPanel();
    void BuildSign();
    void HideBonusCaption();
    void ShowMenuButtonAgain();
};

extern LevelObj* gCurrentLevel;
// Where the level's own pictures (layouts, morph pictures) come from; null
// reads them through the application.
using LevelPictureReader = Vesk::DDImage* (*)(const char* theName);
extern LevelPictureReader gReadLevelPicture;
// The texts a level writes fit these, whatever the numbers.
constexpr int kNumberTextSize = 32;
