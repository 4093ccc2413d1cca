// The root of a level screen: it builds the backdrop, the score board and
// the level, and plays the screen's opening zoom (the main menu's root uses
// the same opening and closing sequences).
#pragma once

#include "game/shell/ScreenObj.h"

class BackDrop;
class LevelObj;
class ScoreBoard;

// The sequence indices live on the screen base the game widget closes by.
class Board : public ScreenObj
{
public:
    BackDrop* mBackDrop = nullptr;
    ScoreBoard* mScoreBoard = nullptr;
    LevelObj* mLevel = nullptr;

    Board();
    ~Board() override;

    // Both return the index of the sequence added to theRoot and store it
    // in theRoot when it is a screen.
    static int BuildOpenSequence(ObjBase* theRoot);
    static int BuildCloseSequence(ObjBase* theRoot);
    static void PlayOpenSequence(ObjBase* theRoot, int theIndex);
};

// The score board of the level screen up (null outside a level).
extern ScoreBoard* gLevelScoreBoard;
