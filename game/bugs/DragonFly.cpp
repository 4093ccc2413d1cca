#include "game/bugs/DragonFly.h"

#include "game/bugs/BugKeys.h"
#include "game/shell/KeyFrame.h"

DragonFly::DragonFly()
{
    Anim* idle = LoadBugStrip("images/dragonfly_idle", 110, 76, 30);
    Anim* windUp = LoadBugStrip("images/dragonfly_windup", 160, 90, 20);
    Anim* dart = LoadBugStrip("images/dragonfly_dart", 114, 66, 6);
    Anim* dance = LoadBugStrip("images/dragonfly_dance", 160, 86, 30);

    KeyFrame* idleKey = MakeKey(30, 1, {Count(PARAM_FRAME, 100, 30)}, idle);
    mIdleSequence = AddKeySequence(this, {idleKey}, idleKey);
    KeyFrame* rest = MakeKey(1, 2, {{PARAM_FRAME, 0, kHold}});
    mWindUpSequence = AddKeySequence(
        this, {MakeKey(60, 0, {{PARAM_FRAME, 0, kToNext}}, windUp), MakeKey(10, 0, {{PARAM_FRAME, 19, kToNext}}), rest},
        rest);
    KeyFrame* dartKey = MakeKey(6, 3, {Count(PARAM_FRAME, 100, 6)}, dart);
    mDartSequence = AddKeySequence(this, {dartKey}, dartKey);
    mDanceKey = MakeKey(800, 0, {Swing(PARAM_FRAME, 50, 30, 11)}, dance);
    mDanceSequence = AddKeySequence(this, {mDanceKey, MakeKey(75, 0, {{PARAM_FRAME, 0, kToNext, 0, 0, 0, true}}),
                                           MakeKey(0, 4, {{PARAM_FRAME, 0, kToNext}})});
    PlaySequence(mIdleSequence);
    Activate(this, false);
}

void DragonFly::Command(int code, int a, int b)
{
    switch (code)
    {
    case 100:
        mDancing = true;
        SetKeyLength(mDanceKey, a);
        PlaySequence(mDanceSequence);
        break;
    case 101:
        mDancing = false;
        PlaySequence(mIdleSequence);
        break;
    case 110:
    case 113: PlaySequence(mIdleSequence); break;
    case 111: PlaySequence(mWindUpSequence); break;
    case 112: PlaySequence(mDartSequence); break;
    default: BugImg::Command(code, a, b); break;
    }
}
