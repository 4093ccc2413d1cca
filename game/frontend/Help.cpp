#include "game/frontend/Help.h"

#include "game/frontend/HitDepthStack.h"
#include "game/frontend/MenuKeys.h"
#include "game/shell/Anim.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"

namespace
{
const int kLeftEvent = 99;
const int kOutLength = 12;
} // namespace

Help::Help() : mTopLeft(nullptr), mTopRight(nullptr), mBottom(nullptr), mClosing(false)
{
    Deactivate(this);
}

Help::~Help()
{
    HitDepthStack::Lower(this);
}

ObjBase* Help::BuildPanel(const char* picture, float x, float y, float away, int inDelay, int inLength,
                          int outDelay, bool easeIn, int endEvent)
{
    ObjBase* panel = new ObjBase();
    panel->SetParent(this, nullptr);
    panel->mStrip = LoadAnim(picture, 2, false, 0, 0, 1, false);
    panel->SetParam(PARAM_X, x);
    panel->SetParam(PARAM_Y, y);
    panel->SetParam(PARAM_DEPTH, 1);
    panel->EnableMouse(32, 32);
    panel->SetListener(this);

    KeyFrame* slideIn = KeyValue(KeyValue(MakeKey(inLength), PARAM_Y, away), PARAM_X, 0);
    if (easeIn)
        slideIn->SetEasing(1);
    KeyFrame* rest = KeyValue(KeyValue(MakeKey(1), PARAM_Y, 0, MOD_SET), PARAM_X, 0, MOD_SET);
    KeySequence* in = MakeSequence({slideIn, rest}, true);
    if (inDelay > 0)
        in->SetStartDelay(false, inDelay);
    panel->AddSequence(in, nullptr);

    KeyFrame* slideOut = KeyValue(KeyValue(MakeKey(kOutLength), PARAM_Y, 0), PARAM_X, 0);
    KeyFrame* gone = KeyValue(KeyValue(MakeKey(1, endEvent), PARAM_Y, away, MOD_SET), PARAM_X, 0, MOD_SET);
    KeySequence* out = MakeSequence({slideOut, gone}, endEvent == 0);
    if (outDelay > 0)
        out->SetStartDelay(false, outDelay);
    panel->AddSequence(out, nullptr);
    return panel;
}

void Help::Start()
{
    SetParam(PARAM_DEPTH, 100);
    UpdateWorld();
    HitDepthStack::Raise(this, mWorldParams[PARAM_DEPTH]);

    mBottom = BuildPanel("images/help/help_bottom", 0, 270, 700, 50, 25, 50, true, kLeftEvent);
    mBottom->SetEventTarget(this);
    mTopLeft = BuildPanel("images/help/help_topleft", -280, -400, -700, 0, 15, 0, false, 0);
    mTopRight = BuildPanel("images/help/help_topright", 280, -400, -700, 25, 25, 25, false, 0);
    for (ObjBase* panel : {mTopRight, mTopLeft, mBottom})
    {
        panel->PlaySequence(0);
        panel->Activate(panel, false);
    }
    Activate(this, false);
    EnableMouse(32, 32);
    SetListener(this);
}

bool Help::OnClick(ObjBase*)
{
    if (!mClosing)
    {
        mClosing = true;
        for (ObjBase* panel : {mTopRight, mTopLeft, mBottom})
            panel->PlaySequence(1);
    }
    return true;
}

void Help::OnSequenceEvent(ObjBase* source)
{
    if (source == mBottom && source->mCurrentKeyFrame && source->mCurrentKeyFrame->mEventId == kLeftEvent)
        DeleteLater();
}
