// The end-of-level statistics panel over the field: the bananas earned
// (counted one bunch at a time as their icons fly off the score board), the
// filled share, the arrows shot, the overfill and the bonus points.
#pragma once

#include "game/shell/ObjBase.h"

class KeyFrame;
class LevelObj;
class ObjString;

class Stats : public ObjBase
{
public:
    ObjBase* mBackground = nullptr;
    KeyFrame* mTickKey = nullptr;
    float mValueY[5] = {};
    int mBunchesCounted = 0;
    bool mClickable = false;
    LevelObj* mLevel = nullptr;

public:
    Stats(LevelObj* level, float x, float y);
    ~Stats() override;

    void OnSequenceEvent(ObjBase* source) override;

    static bool IsClickable(Stats* panel);
    static void Finish(Stats* panel);
    static void AddLabel(Stats* panel, const char* text, float x, float y, int startDelay, float scale, int row);
    static ObjString* AddValueText(Stats* panel, const char* text, float x, float y, int startDelay, float scale,
                                   float red, float green, float blue, int eventId, bool showZeros);
};
