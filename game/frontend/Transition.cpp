#include "game/frontend/Transition.h"

#include <cstdlib>

#include "game/level/Cursor.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"

int gTransitionState = TRANSITION_IDLE;

namespace
{
const int kSoundDoorShut = 77;
const float kMonkeySmallScale = 0.18f;
const float kFullTurn = 6.2831855f;

// Start delay of each door pair, per timing pattern.
const int kPatternDelays[5][kDoorPairs] = {
    {0, 10, 20, 30, 40}, {50, 40, 30, 20, 10}, {25, 50, 25, 50, 25}, {50, 30, 10, 30, 50}, {50, 75, 100, 75, 50}};

KeyFrame* NewFrame(int length, int easing = 0, int eventId = 0)
{
    KeyFrame* frame = new KeyFrame();
    frame->SetLength(length);
    frame->SetEasing(easing);
    frame->mEventId = eventId;
    return frame;
}

void Key(KeyFrame* frame, int param, float value, int kind)
{
    frame->AddParamKey(false, param, value, kind, 0, 0, 0, nullptr);
}

void KeyScale(KeyFrame* frame, float value, int kind)
{
    Key(frame, PARAM_SCALE_X, value, kind);
    Key(frame, PARAM_SCALE_Y, value, kind);
}

// A zoom from one scale to another, ending on a 0-frame key frame that
// reports that the monkey is done.
KeySequence* MonkeyZoom(int length, float from, float to)
{
    KeyFrame* travel = NewFrame(length, 1);
    KeyScale(travel, from, 1);
    KeyFrame* done = NewFrame(0, 0, EVENT_MONKEY_DONE);
    KeyScale(done, to, 0);
    KeySequence* sequence = new KeySequence();
    sequence->AddFrame(travel, nullptr);
    sequence->AddFrame(done, nullptr);
    return sequence;
}
} // namespace

Transition::Transition()
    : mMonkeyStrip(nullptr), mDoorStrip(nullptr), mTextStrip(nullptr), mMonkey(nullptr), mTopStart(-728.0f),
      mBottomStart(728.0f), mPattern(0), mEventCount(0), mMonkeyDone(false), mWithMonkey(false),
      mWithText(false), mText(nullptr), mMonkeyFullScale(gGameApp->mWidth / 100.0f)
{
    gTransitionState = TRANSITION_IDLE;
    mMonkeyStrip = LoadAnim("images/monkey_trans", 2, true, 0, 0, 1, false);
    mDoorStrip = LoadAnim("images/door_trans", 2, false, 0, 0, 1, false);
    mTextStrip = LoadAnim("images/loading_text", 2, false, 1320, 175, 2, false);
    BuildMonkey();
    BuildDoors();
    BuildLoadingText();
    SetParent(nullptr, nullptr);
    SetParam(PARAM_DEPTH, 500.0f);
    Activate(this, true);
}

Transition::~Transition()
{
    if (mMonkeyStrip)
        mMonkeyStrip->Release();
    if (mDoorStrip)
        mDoorStrip->Release();
    for (int i = 0; i < kDoorPairs; ++i)
    {
        mTopDoors[i]->DeleteLater();
        mBottomDoors[i]->DeleteLater();
    }
}

int Transition::GetState()
{
    return gTransitionState;
}

void Transition::BuildMonkey()
{
    mMonkey = new ObjBase();
    mMonkey->SetParent(this, nullptr);
    mMonkey->SetEventTarget(this);
    mMonkey->mStrip = mMonkeyStrip;
    mMonkey->SetParam(PARAM_DEPTH, 1.0f);
    mMonkey->SetParam(PARAM_SCALE_X, 0.0f);
    mMonkey->SetParam(PARAM_SCALE_Y, 0.0f);
    mMonkey->AddSequence(MonkeyZoom(170, kMonkeySmallScale, mMonkeyFullScale), nullptr);
    mMonkey->AddSequence(MonkeyZoom(140, mMonkeyFullScale, kMonkeySmallScale), nullptr);
}

void Transition::BuildDoors()
{
    float cw = mDoorStrip ? mDoorStrip->GetCellWidth() : 384.0f;
    float ch = mDoorStrip ? mDoorStrip->GetCellHeight() : 1200.0f;
    for (int i = 0; i < kDoorPairs; ++i)
    {
        for (int row = 0; row < 2; ++row)
        {
            bool top = row == 0;
            float start = top ? mTopStart : mBottomStart;
            ObjBase* door = new ObjBase();
            door->mStrip = mDoorStrip;
            door->SetEventTarget(this);
            door->SetParam(PARAM_X, i * cw - 960.0f);
            door->SetParam(PARAM_Y, top ? (i % 2 == 0 ? 64.0f : -64.0f) : (i % 2 == 0 ? 63.0f : -63.0f));
            door->SetParam(PARAM_OFFSET_X, cw / 2);
            door->SetParam(PARAM_OFFSET_Y, top ? 33.0f - ch / 2 : ch / 2 - 1.0f);
            door->SetParam(PARAM_DEPTH, (top ? 503.0f : 502.0f) + 0.01f * i);

            // 0: rest, shut, reporting every pass.
            KeyFrame* rest = NewFrame(top ? 1 : 0, top ? 1 : 0, EVENT_DOOR_REST);
            Key(rest, PARAM_Y, 0.0f, 0);
            KeySequence* resting = new KeySequence();
            resting->AddFrame(rest, rest);
            door->AddSequence(resting, nullptr);

            // 1: closing; only the top doors make the arrival sound.
            KeyFrame* slide = NewFrame(40, 1);
            Key(slide, PARAM_Y, start, 1);
            KeyFrame* arrive = NewFrame(top ? 2 : 10);
            Key(arrive, PARAM_Y, 0.0f, 0);
            if (top)
                arrive->SetAction(KEY_ACTION_SOUND, kSoundDoorShut, 1.0f);
            KeyFrame* shut = NewFrame(1, 0, EVENT_DOOR_CLOSED);
            Key(shut, PARAM_Y, 0.0f, 0);
            KeySequence* closing = new KeySequence();
            closing->AddFrame(slide, nullptr);
            closing->AddFrame(arrive, nullptr);
            closing->AddFrame(shut, nullptr);
            door->AddSequence(closing, nullptr);

            // 2: opening, then the door deactivates.
            KeyFrame* leave = NewFrame(40, 1);
            Key(leave, PARAM_Y, 0.0f, 1);
            KeyFrame* open = NewFrame(1, 0, EVENT_DOOR_OPENED);
            Key(open, PARAM_Y, start, 0);
            KeySequence* opening = new KeySequence();
            opening->AddFrame(leave, nullptr);
            opening->AddFrame(open, nullptr);
            door->AddSequence(opening, nullptr);

            (top ? mTopDoors : mBottomDoors)[i] = door;
        }
    }
}

void Transition::BuildLoadingText()
{
    mText = new ObjBase();
    mText->SetParent(this, nullptr);
    mText->mStrip = mTextStrip;
    mText->SetParam(PARAM_DEPTH, 200.0f);
    mText->SetParam(PARAM_SCALE_X, 0.0f);
    mText->SetParam(PARAM_SCALE_Y, 0.0f);
    mText->SetParam(PARAM_ALPHA, 0.0f);
    mText->SetParam(PARAM_FRAME, 1.0f);

    // 0: spins in after 15 frames and stays.
    KeyFrame* spin = NewFrame(55);
    Key(spin, PARAM_ALPHA, 0.0f, 1);
    for (int param : {PARAM_SCALE_X, PARAM_SCALE_Y})
    {
        Key(spin, param, 0.3f, 1);
        spin->AddParamKey(false, param, 0.3f, 2, 1.0f, 1.3f, 0.0f, nullptr);
    }
    Key(spin, PARAM_ROTATION, -kFullTurn, 1);
    KeyFrame* stay = NewFrame(10);
    Key(stay, PARAM_ALPHA, 1.0f, 0);
    KeyScale(stay, 1.0f, 0);
    Key(stay, PARAM_ROTATION, 0.0f, 0);
    KeySequence* spinning = new KeySequence();
    spinning->AddFrame(spin, nullptr);
    spinning->AddFrame(stay, stay);
    spinning->SetStartDelay(false, 15);
    mText->AddSequence(spinning, nullptr);

    // 1: fades out, then the text deactivates.
    KeyFrame* fade = NewFrame(60);
    Key(fade, PARAM_ALPHA, 1.0f, 1);
    KeyScale(fade, 1.0f, 1);
    KeyFrame* gone = NewFrame(0);
    Key(gone, PARAM_ALPHA, 0.0f, 0);
    KeyScale(gone, 0.0f, 0);
    KeySequence* fading = new KeySequence();
    fading->AddFrame(fade, nullptr);
    fading->AddFrame(gone, nullptr);
    mText->AddSequence(fading, nullptr);
    mText->Deactivate(mText);
}

void Transition::StartDoors(bool opening, int baseDelay)
{
    int sequence = opening ? 2 : 1;
    for (int i = 0; i < kDoorPairs; ++i)
    {
        int delay = baseDelay + kPatternDelays[mPattern][i];
        for (ObjBase* door : {mTopDoors[i], mBottomDoors[i]})
        {
            door->Activate(door, false);
            // The repeating form: the first key frame is applied during the hold.
            door->mSequences[sequence]->SetStartDelay(false, delay);
            door->PlaySequence(sequence);
            if (!opening)
            {
                door->mParams[PARAM_Y] = door == mTopDoors[i] ? mTopStart : mBottomStart;
                door->UpdateWorld();
            }
        }
    }
    mPattern = (mPattern + 1) % 5;
}

void Transition::StartMoving(bool opening, bool withMonkey)
{
    // With the monkey the doors wait a little for its zoom.
    mMonkeyDone = !withMonkey;
    if (withMonkey)
    {
        mMonkey->Activate(mMonkey, false);
        mMonkey->PlaySequence(opening ? 1 : 0);
    }
    StartDoors(opening, withMonkey ? (opening ? 10 : 20) : 0);
}

void Transition::Close(bool withText, bool withMonkey)
{
    Cursor::Hide();
    gTransitionState = TRANSITION_CLOSING;
    mEventCount = 0;
    mWithText = withText;
    mWithMonkey = withMonkey;
    if (withText)
    {
        mText->Activate(mText, false);
        mText->PlaySequence(0);
        mText->SetParam(PARAM_FRAME, 1.0f);
        mText->SetHidden(false);
    }
    StartMoving(false, withMonkey);
}

void Transition::Open(bool withMonkey)
{
    if (mWithText)
    {
        mWithText = false;
        mText->PlaySequence(1);
    }
    gTransitionState = TRANSITION_OPENING;
    mEventCount = 0;
    mWithMonkey = withMonkey;
    StartMoving(true, withMonkey);
}

void Transition::OnSequenceEvent(ObjBase* source)
{
    if (!source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case EVENT_DOOR_OPENED:
        ++mEventCount;
        break;
    case EVENT_DOOR_CLOSED:
        ++mEventCount;
        source->PlaySequence(0);
        break;
    case EVENT_MONKEY_DONE:
        mMonkeyDone = true;
        break;
    default:
        break;
    }
    bool complete = mEventCount >= 2 * kDoorPairs && mMonkeyDone;
    if (gTransitionState == TRANSITION_OPENING && complete)
        gTransitionState = TRANSITION_IDLE;
    else if (gTransitionState == TRANSITION_CLOSING && complete)
        gTransitionState = TRANSITION_CLOSED;
}
