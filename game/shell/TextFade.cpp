#include "game/shell/TextFade.h"

#include "game/shell/GameApp.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"
#include "game/shell/QBFont.h"

static const float kThreePi = 9.424778f;
static const int kDismissSequence = 3;

// A key frame of the given length whose scale x and y interpolate from scale.
static KeyFrame* ScaleFrame(int length, float scale)
{
    KeyFrame* kf = new KeyFrame();
    kf->SetLength(length);
    kf->AddParamKey(false, PARAM_SCALE_X, scale, MOD_INTERPOLATE, 0, 0, 0, nullptr);
    kf->AddParamKey(false, PARAM_SCALE_Y, scale, MOD_INTERPOLATE, 0, 0, 0, nullptr);
    return kf;
}

static void SetScale(KeyFrame* kf, float scale)
{
    kf->mValues[PARAM_SCALE_X] = kf->mValues[PARAM_SCALE_Y] = scale;
}

static void AddAlpha(KeyFrame* kf, float alpha)
{
    kf->AddParamKey(false, PARAM_ALPHA, alpha, MOD_INTERPOLATE, 0, 0, 0, nullptr);
}

// The pop-in: alpha 0, scale 0.3 with a sine wobble, cubic easing;
// spinning from 3 pi to 0 when spin is set.
static KeyFrame* PopFrame(int length, bool spin)
{
    KeyFrame* kf = ScaleFrame(length, 0.3f);
    kf->AddParamKey(false, PARAM_SCALE_X, 0.3f, MOD_WOBBLE, 1, 1.3f, 0, nullptr);
    kf->AddParamKey(false, PARAM_SCALE_Y, 0.3f, MOD_WOBBLE, 1, 1.3f, 0, nullptr);
    AddAlpha(kf, 0);
    if (spin)
        kf->AddParamKey(false, PARAM_ROTATION, kThreePi, MOD_INTERPOLATE, 0, 0, 0, nullptr);
    kf->SetEasing(2);
    return kf;
}

// Alpha 1, scale set later, rotation held at 0.
static KeyFrame* ArrivedFrame(int length, float scale)
{
    KeyFrame* kf = ScaleFrame(length, scale);
    AddAlpha(kf, 1);
    kf->AddParamKey(false, PARAM_ROTATION, 0, MOD_SET, 0, 0, 0, nullptr);
    return kf;
}

static KeyFrame* GoneFrame()
{
    KeyFrame* kf = new KeyFrame();
    kf->SetLength(0);
    kf->mValues[PARAM_ALPHA] = 0;
    SetScale(kf, 0.1f);
    return kf;
}

static KeySequence* Chain(KeyFrame* const* frames, int count, KeyFrame* loopTo)
{
    KeySequence* seq = new KeySequence();
    for (int i = 0; i < count; ++i)
        seq->AddFrame(frames[i], i + 1 < count ? frames[i + 1] : loopTo);
    return seq;
}

TextFade::TextFade() : mHoldExtra(0), mStyle(0), mClickToDismiss(false)
{
    SetFont(gGameApp ? gGameApp->mFont : nullptr);
    SetParam(PARAM_DEPTH, 200);
    CreateText("00000000000000000000000000000000", false, 0);

    KeyFrame* pop = PopFrame(40, false);
    mHoldFrame = ScaleFrame(100, 1);
    AddAlpha(mHoldFrame, 1);
    mFadeFrame = ScaleFrame(20, 0.9f);
    AddAlpha(mFadeFrame, 1);
    KeyFrame* style0[] = {pop, mHoldFrame, mFadeFrame, GoneFrame()};
    AddSequence(Chain(style0, 4, nullptr), nullptr);

    const int lengths1[] = {30, 20, 30, 20, 25};
    const int lengths2[] = {50, 45, 50, 45, 50};
    const float big[] = {1.2f, 1.1f};
    for (int style = 1; style <= 2; ++style)
    {
        const int* lengths = style == 1 ? lengths1 : lengths2;
        KeyFrame* frames[7];
        frames[0] = PopFrame(style == 1 ? 60 : 30, true);
        for (int i = 0; i < 5; ++i)
        {
            float scale = i % 2 == 0 ? big[style - 1] : 1;
            mPulseFrames[style - 1][i] = frames[i + 1] =
                i == 0 ? ArrivedFrame(lengths[i], scale) : ScaleFrame(lengths[i], scale);
        }
        if (style == 1)
        {
            frames[6] = GoneFrame();
            AddSequence(Chain(frames, 7, nullptr), nullptr);
        }
        else // pulses from the fifth key frame on until dismissed
            AddSequence(Chain(frames, 6, frames[4]), nullptr);
    }

    KeyFrame* shrink = new KeyFrame();
    shrink->SetLength(30);
    AddAlpha(shrink, 0);
    shrink->AddParamKey(true, PARAM_SCALE_X, 0, MOD_INTERPOLATE, 0, 0, 0, nullptr);
    shrink->AddParamKey(true, PARAM_SCALE_Y, 0, MOD_INTERPOLATE, 0, 0, 0, nullptr);
    KeyFrame* dismiss[] = {shrink, GoneFrame()};
    AddSequence(Chain(dismiss, 2, nullptr), nullptr);

    Deactivate(this);
}

TextFade::~TextFade() {}

void TextFade::SetStyle(int style)
{
    mStyle = style < 0 || style > 2 ? 0 : style;
    if (mStyle == 2)
        mClickToDismiss = true;
}

void TextFade::SetHoldFrames(int frames)
{
    mHoldExtra = frames;
}

void TextFade::Show(const char* text, float x, float y, float scale, float red, float green,
                    float blue, int delay)
{
    SetParam(PARAM_X, x);
    SetParam(PARAM_Y, y);
    gMouseButtonDown = false;
    SetParam(PARAM_SCALE_X, 0);
    SetParam(PARAM_SCALE_Y, 0);
    SetParam(PARAM_RED, red);
    SetParam(PARAM_GREEN, green);
    SetParam(PARAM_BLUE, blue);
    SetParam(PARAM_ALPHA, 0);
    double s = scale;
    if (mStyle == 0)
    {
        mHoldFrame->SetLength(100 + mHoldExtra);
        mHoldExtra = 0;
        SetScale(mHoldFrame, scale);
        SetScale(mFadeFrame, (float)(s - 0.1));
    }
    else
    {
        double big = mStyle == 1 ? 0.2 : 0.1;
        for (int i = 0; i < 5; ++i)
            SetScale(mPulseFrames[mStyle - 1][i], (float)(i % 2 == 0 ? s + big : s));
    }
    if (mStyle < mSequenceCount)
        mSequences[mStyle]->SetStartDelay(false, delay);
    Activate(this, true);
    SetText(text);
    PlaySequence(mStyle);
}

bool TextFade::Update()
{
    bool result = ObjBase::Update();
    if (result && gMouseButtonDown && mClickToDismiss)
        PlaySequence(kDismissSequence);
    return result;
}
