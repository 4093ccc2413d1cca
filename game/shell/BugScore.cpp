#include "game/shell/BugScore.h"

#include "game/shell/GameApp.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"
#include "game/shell/QBFont.h"

static const float kHalfPi = 1.5707964f;

BugScore::BugScore()
{
    SetFont(gGameApp ? gGameApp->mFont : nullptr);
    SetParam(PARAM_DEPTH, 210);
    CreateText("0000", false, 0);

    KeyFrame* pop = new KeyFrame();
    pop->SetLength(20);
    pop->SetEasing(2);
    pop->AddParamKey(false, PARAM_ALPHA, 0.1f, MOD_INTERPOLATE, 0, 0, 0, nullptr);
    for (int p : {PARAM_SCALE_X, PARAM_SCALE_Y})
    {
        pop->AddParamKey(false, p, 0.3f, MOD_INTERPOLATE, 0, 0, 0, nullptr);
        pop->AddParamKey(false, p, 0.3f, MOD_WOBBLE, 1, 1.3f, 0, nullptr);
    }

    KeyFrame* rise = new KeyFrame();
    rise->SetLength(150);
    rise->AddParamKey(false, PARAM_ALPHA, 0.8f, MOD_INTERPOLATE, 0, 0, 0, nullptr);
    rise->AddParamKey(false, PARAM_SCALE_X, 0.8f, MOD_SET, 0, 0, 0, nullptr);
    rise->AddParamKey(false, PARAM_SCALE_Y, 0.8f, MOD_SET, 0, 0, 0, nullptr);
    rise->AddParamKey(false, PARAM_HEADING, kHalfPi, MOD_SET, 0, 0, 0, nullptr);
    rise->AddParamKey(false, PARAM_SPEED, 1, MOD_SET, 0, 0, 0, nullptr);
    rise->AddParamKey(false, PARAM_X, 0, MOD_MOVE_X, 0, 0, 0, nullptr);
    rise->AddParamKey(false, PARAM_Y, 0, MOD_MOVE_Y, 0, 0, 0, nullptr);

    KeyFrame* last = new KeyFrame();
    last->SetLength(1);
    last->AddParamKey(false, PARAM_ALPHA, 0, MOD_INTERPOLATE, 0, 0, 0, nullptr);
    last->AddParamKey(false, PARAM_SPEED, 1, MOD_SET, 0, 0, 0, nullptr);

    KeySequence* seq = new KeySequence();
    seq->AddFrame(pop, rise);
    seq->AddFrame(rise, last);
    seq->AddFrame(last, nullptr);
    AddSequence(seq, nullptr);
    Deactivate(this);
}

BugScore::~BugScore() {}

void BugScore::OnSequenceEvent(ObjBase*) {}

void BugScore::Show(const char* text, float x, float y)
{
    SetParam(PARAM_X, x);
    SetParam(PARAM_Y, y);
    SetParam(PARAM_RED, 1);
    SetParam(PARAM_GREEN, 1);
    SetParam(PARAM_BLUE, 0);
    SetParam(PARAM_ALPHA, 0);
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    Activate(this, true);
    SetText(text);
    PlaySequence(0);
}
