#include "game/frontend/AskWin.h"

#include <cstring>

#include "game/frontend/HitDepthStack.h"
#include "game/frontend/MenuKeys.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "game/shell/QBFont.h"

namespace
{
void CopyText(char (&target)[kAskTextLength + 1], const char* text)
{
    std::strncpy(target, text ? text : "", kAskTextLength);
    target[kAskTextLength] = 0;
}
} // namespace

AskWin::AskWin() : mButtons{}, mAnswer(-1), mFirstText{}, mSecondText{}, mClosed(false), mClosing(false), mButtonCount(0)
{
    SetParam(PARAM_DEPTH, 51);
    EnableMouse(32, 32);
    Deactivate(this);
}

AskWin::~AskWin()
{
    HitDepthStack::Lower(this);
}

void AskWin::LoadImages()
{
    LoadAnim("images/menu/ask_yesno", 2, false, 179, 131, 2, false);
    LoadAnim("images/menu/usrsel_buttons", 2, false, 359, 103, 4, false);
    LoadAnim("images/menu/ask_cancel", 2, false, 0, 0, 1, false);
}

void AskWin::Ask(const char* secondLine, const char* firstLine, int type)
{
    UpdateWorld();
    HitDepthStack::Raise(this, mWorldParams[PARAM_DEPTH]);
    CopyText(mFirstText, firstLine);
    CopyText(mSecondText, secondLine);

    int rows = type == ASK_YES_NO_CANCEL ? 7 : (secondLine ? 5 : 4);
    BuildFrame(9, rows, 0);
    SetParam(PARAM_DEPTH, 50);
    SetParam(PARAM_ALPHA, 0);
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);

    CreateLines(gGameApp ? gGameApp->mFont : nullptr, false);
    ShiftLines(0, 64, true);
    ShiftLines(1, 64, true);
    for (int line = 0; line < 2; ++line)
    {
        SetLineColour(line, 1, 0.7f, 0, 1);
        SetLineScale(line, 1.2f, 1.3f);
    }
    SetLineText(0, mFirstText);
    SetLineText(1, mSecondText);

    KeyFrame* grow = KeyValue(KeyScale(MakeKey(10), 0), PARAM_ALPHA, 0);
    KeyFrame* shown = KeyValue(KeyScale(MakeKey(1), 1, MOD_SET), PARAM_ALPHA, 1, MOD_SET);
    AddSequence(MakeSequence({grow, shown}, true), nullptr);
    KeyFrame* shrink = KeyValue(KeyScale(MakeKey(10), 1), PARAM_ALPHA, 1);
    KeyFrame* gone = KeyValue(KeyScale(MakeKey(1, 2), 0, MOD_SET), PARAM_ALPHA, 0, MOD_SET);
    AddSequence(MakeSequence({shrink, gone}, false), nullptr);

    if (type == ASK_SINGLE)
        AddButton("images/menu/usrsel_buttons", 359, 103, 4, 2, 0, 112, 120);
    else
    {
        float y = type == ASK_YES_NO_CANCEL ? 44.0f : 112.0f;
        AddButton("images/menu/ask_yesno", 179, 131, 2, 0, -212, y, 100);
        AddButton("images/menu/ask_yesno", 179, 131, 2, 1, 212, y, 101);
        if (type == ASK_YES_NO_CANCEL)
            AddButton("images/menu/ask_cancel", 0, 0, 1, 0, 0, 210, 120);
    }
    PlaySequence(0);
    Activate(this, false);
}

ObjBase* AskWin::AddButton(const char* strip, int cellW, int cellH, int count, int frame, float x, float y, int id)
{
    ObjBase* button = new ObjBase();
    button->SetParent(this, nullptr);
    button->mStrip = LoadAnim(strip, 2, false, cellW, cellH, count, false);
    button->mObjectId = id;
    button->SetParam(PARAM_FRAME, (float)frame);
    button->SetParam(PARAM_X, x);
    button->SetParam(PARAM_Y, y);
    button->SetParam(PARAM_DEPTH, 1);
    button->SetParam(PARAM_SCALE_X, 0);
    button->SetParam(PARAM_SCALE_Y, 0);
    button->SetParam(PARAM_ALPHA, 0);
    button->EnableMouse(32, 32);
    button->SetListener(this);
    AddPopButtonSequences(button, 2, 8, 0);
    button->Activate(button, false);
    mButtons[mButtonCount++] = button;
    return button;
}

bool AskWin::WaitOut(AskWin*& box)
{
    if (!box)
        return false;
    box->GetAnswer();
    if (box->IsClosed())
    {
        box->DeleteLater();
        box = nullptr;
    }
    return true;
}

int AskWin::GetAnswer()
{
    if (mAnswer != -1 && !mClosing)
    {
        mClosing = true;
        PlaySequence(1);
    }
    return mAnswer;
}

bool AskWin::Update()
{
    if (!ObjBase::Update())
        return false;
    if (mAnswer == -1)
        for (int i = 0; i < mButtonCount; ++i)
            UpdateButtonHover(mButtons[i], 3);
    return true;
}

bool AskWin::OnClick(ObjBase* obj)
{
    int id = obj ? obj->mObjectId : 0;
    int answer = id == 100 || id == 110 ? 0 : id == 101 ? 1 : id == 120 ? 2 : -1;
    if (answer != -1)
    {
        mAnswer = answer;
        RequestSound(58);
    }
    return true;
}

void AskWin::OnSequenceEvent(ObjBase* source)
{
    if (source == this && mCurrentKeyFrame && mCurrentKeyFrame->mEventId == 2)
    {
        mClosed = true;
        HitDepthStack::Lower(this);
    }
}
