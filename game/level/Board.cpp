#include "game/level/Board.h"

#include "game/level/LevelObj.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"

Board::Board() : mLevel(new LevelObj())
{
    mLevel->SetParent(this, nullptr);
    mCloseSequence = BuildCloseSequence(this);
    Activate(this, true);
}

Board::~Board() {}

static KeyFrame* ZoomKey(int length, float scale, float alpha, int kind)
{
    KeyFrame* key = new KeyFrame();
    key->SetLength(length);
    key->AddParamKey(false, PARAM_SCALE_X, scale, kind, 0, 0, 0, nullptr);
    key->AddParamKey(false, PARAM_SCALE_Y, scale, kind, 0, 0, 0, nullptr);
    key->AddParamKey(false, PARAM_ALPHA, alpha, kind, 0, 0, 0, nullptr);
    return key;
}

int Board::BuildOpenSequence(ObjBase* theRoot)
{
    KeyFrame* grow = ZoomKey(120, -1, -1, 1);
    KeyFrame* shown = ZoomKey(1, 0, 0, 0);
    KeySequence* sequence = new KeySequence();
    sequence->AddFrame(grow, nullptr);
    sequence->AddFrame(shown, shown);
    int index = theRoot->AddSequence(sequence, nullptr);
    if (ScreenObj* screen = dynamic_cast<ScreenObj*>(theRoot))
        screen->mOpenSequence = index;
    return index;
}

int Board::BuildCloseSequence(ObjBase* theRoot)
{
    KeyFrame* shrink = ZoomKey(120, 0, 0, 1);
    shrink->SetEasing(1);
    KeyFrame* gone = ZoomKey(1, -1, -1, 0);
    KeySequence* sequence = new KeySequence();
    sequence->AddFrame(shrink, nullptr);
    sequence->AddFrame(gone, gone);
    int index = theRoot->AddSequence(sequence, nullptr);
    if (ScreenObj* screen = dynamic_cast<ScreenObj*>(theRoot))
        screen->mCloseSequence = index;
    return index;
}
