#include "game/level/Board.h"

#include "game/bugs/BugObj.h"
#include "game/level/BackDrop.h"
#include "game/level/KeyScript.h"
#include "game/level/LevelObj.h"
#include "game/level/Player.h"
#include "game/level/ScoreBoard.h"
#include "game/shell/KeyFrame.h"

#include <cstring>

ScoreBoard* gLevelScoreBoard = nullptr;

namespace
{
// Scale, alpha and rotation of one key of the screen's zoom.
KeyFrame* ZoomKey(int theLength, int theEvent, float theScale, float theAlpha, int theKind)
{
    KeyFrame* aKey = KeyScript::Frame(theLength, theEvent);
    KeyScript::Scale(aKey, theScale, theKind);
    KeyScript::Mod(aKey, PARAM_ALPHA, theAlpha, theKind);
    KeyScript::Mod(aKey, PARAM_ROTATION, 0, theKind);
    return aKey;
}
} // namespace

int Board::BuildOpenSequence(ObjBase* theRoot)
{
    KeyFrame* aZoom = ZoomKey(120, 0, 1.5f, 0, MOD_INTERPOLATE);
    aZoom->SetEasing(1);
    KeyFrame* aSettle = KeyScript::Frame(10, 1);
    KeyScript::Scale(aSettle, 0);
    KeyScript::Set(aSettle, PARAM_ROTATION, 0);
    KeyScript::Lerp(aSettle, PARAM_ALPHA, 0.8f);
    KeyFrame* aShown = ZoomKey(1, 3, 0, 1, MOD_SET);
    aShown->SetDeleteAtEnd();
    int aIndex = KeyScript::Add(theRoot, {aZoom, aSettle, aShown}, 2);
    if (ScreenObj* aBoard = dynamic_cast<ScreenObj*>(theRoot))
        aBoard->mOpenSequence = aIndex;
    return aIndex;
}

int Board::BuildCloseSequence(ObjBase* theRoot)
{
    KeyFrame* aShrink = ZoomKey(120, 0, 0, 0.9f, MOD_INTERPOLATE);
    aShrink->SetEasing(1);
    KeyFrame* aGone = ZoomKey(10, 0, 1.5f, 0.5f, MOD_INTERPOLATE);
    aGone->SetDeleteAtEnd();
    KeyFrame* aHeld = ZoomKey(1, 0, 1.5f, 0.5f, MOD_SET);
    int aIndex = KeyScript::Add(theRoot, {aShrink, aGone, aHeld}, 2);
    if (ScreenObj* aBoard = dynamic_cast<ScreenObj*>(theRoot))
        aBoard->mCloseSequence = aIndex;
    return aIndex;
}

void Board::PlayOpenSequence(ObjBase* theRoot, int theIndex) { theRoot->PlaySequence(theIndex); }

Board::Board()
{
    ResetBugGlobals();
    std::strncpy(mName, "GameBoard", sizeof(mName) - 1);
    SetParam(PARAM_ALPHA, 0);
    SetParam(PARAM_DEPTH, 0);
    BuildCloseSequence(this);
    BuildOpenSequence(this);
    PlayOpenSequence(this, mOpenSequence);
    Activate(this, true);
    LevelObj::LoadFillPicture();
    mBackDrop = new BackDrop();
    mBackDrop->SetParent(this, nullptr);
    mScoreBoard = new ScoreBoard();
    mScoreBoard->SetParent(this, nullptr);
    gLevelScoreBoard = mScoreBoard;
    SetScoreBoardForProfiles(mScoreBoard);
    mLevel = new LevelObj();
    mLevel->SetParent(mBackDrop, nullptr);
    CreateGroundStrip(mBackDrop);
    Player::Reactivate();
}

Board::~Board()
{
    if (gCurrentLevel == mLevel)
        SetCurrentLevel(nullptr);
    if (gLevelScoreBoard == mScoreBoard)
        gLevelScoreBoard = nullptr;
    // The profiles outlive the level screen.
    for (Player* p : gPlayers)
        if (p != nullptr && p->mScoreBoard == mScoreBoard)
            p->mScoreBoard = nullptr;
    LevelObj::FreeFillPicture();
}
