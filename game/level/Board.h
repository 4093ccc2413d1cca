// The root of a level screen: it builds the backdrop, the score board and
// the level, and plays the screen's opening zoom (the main menu's root uses
// the same opening and closing sequences).
#pragma once

#include "game/shell/ObjBase.h"

class BackDrop;
class LevelObj;
class ScoreBoard;

class Board : public ObjBase
{
public:
    int mCloseSequence = -1;
    int mOpenSequence = -1;
    BackDrop* mBackDrop = nullptr;
    ScoreBoard* mScoreBoard = nullptr;
    LevelObj* mLevel = nullptr;

    Board();
    ~Board() override;

    // Both return the index of the sequence added to theRoot.
    static int BuildOpenSequence(ObjBase* theRoot);
    static int BuildCloseSequence(ObjBase* theRoot);
    static void PlayOpenSequence(ObjBase* theRoot, int theIndex);
};

// The score board of the level screen up (null outside a level).
extern ScoreBoard* gLevelScoreBoard;
