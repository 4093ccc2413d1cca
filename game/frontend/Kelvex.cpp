#include "game/frontend/Kelvex.h"

#include <cstring>

#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "game/shell/SoundQueue.h"

namespace
{
const int kSoundLogo = 38;

KeyFrame* LogoFrame(int length, int eventId, float scale, float alpha, int kind)
{
    KeyFrame* frame = new KeyFrame();
    frame->SetLength(length);
    frame->mEventId = eventId;
    if (scale >= 0)
    {
        frame->AddParamKey(false, PARAM_SCALE_X, scale, kind, 0, 0, 0, nullptr);
        frame->AddParamKey(false, PARAM_SCALE_Y, scale, kind, 0, 0, 0, nullptr);
    }
    frame->AddParamKey(false, PARAM_ALPHA, alpha, kind, 0, 0, 0, nullptr);
    return frame;
}
} // namespace

Kelvex::Kelvex() : mLogoState(LOGO_SHOWING), mPartnerSequence(-1), mPartnerPending(false)
{
    SetParent(nullptr, nullptr);
    mPartnerPending = std::strlen(gGameApp->mPartnerImage) > 1;
    BuildLogo();
    BuildPartnerSequence();
}

Kelvex::~Kelvex()
{
    if (mStrip)
    {
        Anim* strip = mStrip;
        mStrip = nullptr;
        strip->Delete();
    }
}

void Kelvex::BuildLogo()
{
    mStrip = LoadAnim("images/init/Kelvex_Logo", 2, false, 0, 0, 1, true);
    SetParam(PARAM_SCALE_X, 0.0f);
    SetParam(PARAM_SCALE_Y, 0.0f);
    SetParam(PARAM_ALPHA, 0.0f);

    KeySequence* showing = new KeySequence();
    showing->AddFrame(LogoFrame(35, 0, 0.0f, 0.0f, 1), nullptr);
    KeyFrame* swell = LogoFrame(35, 0, 0.5f, 0.5f, 1);
    swell->AddParamKey(false, PARAM_SCALE_X, 0.5f, 2, 1.0f, 1.3f, 0.0f, nullptr);
    swell->AddParamKey(false, PARAM_SCALE_Y, 0.5f, 2, 1.0f, 1.3f, 0.0f, nullptr);
    showing->AddFrame(swell, nullptr);
    showing->AddFrame(LogoFrame(200, 2, 1.0f, 1.0f, 0), nullptr);
    KeyFrame* held = LogoFrame(1, 1, 1.0f, 1.0f, 0);
    showing->AddFrame(held, held);
    AddSequence(showing, nullptr);

    KeySequence* leaving = new KeySequence();
    leaving->AddFrame(LogoFrame(30, 0, 1.0f, 1.0f, 1), nullptr);
    KeyFrame* gone = LogoFrame(1, 3, 0.0f, 0.0f, 0);
    leaving->AddFrame(gone, gone);
    AddSequence(leaving, nullptr);

    Activate(this, false);
}

void Kelvex::BuildPartnerSequence()
{
    KeySequence* partner = new KeySequence();
    partner->AddFrame(LogoFrame(45, 0, -1.0f, 0.0f, 1), nullptr);
    partner->AddFrame(LogoFrame(100, 0, -1.0f, 1.0f, 1), nullptr);
    partner->AddFrame(LogoFrame(45, 0, -1.0f, 1.0f, 1), nullptr);
    partner->AddFrame(LogoFrame(1, 3, -1.0f, 0.0f, 1), nullptr);
    mPartnerSequence = AddSequence(partner, nullptr);
}

void Kelvex::OnSequenceEvent(ObjBase* source)
{
    if (!source || !source->mCurrentKeyFrame)
        return;
    switch (source->mCurrentKeyFrame->mEventId)
    {
    case 1:
        PlaySequence(1);
        mLogoState = LOGO_LEAVING;
        break;
    case 2:
        if (gGameApp->mSoundQueue)
            gGameApp->mSoundQueue->Request(kSoundLogo, 0, false);
        break;
    case 3:
        if (!mPartnerPending)
        {
            mLogoState = LOGO_DONE;
            break;
        }
        if (mStrip)
        {
            Anim* strip = mStrip;
            mStrip = nullptr;
            strip->Delete();
        }
        {
            float scale = gIs3D ? gDesktopHeight / 600.0f : 1.0f;
            SetParam(PARAM_SCALE_X, scale);
            SetParam(PARAM_SCALE_Y, scale);
        }
        mStrip = LoadAnim(gGameApp->mPartnerImage, 2, true, 0, 0, 1, true);
        PlaySequence(mPartnerSequence);
        mPartnerPending = false;
        break;
    default:
        break;
    }
}
