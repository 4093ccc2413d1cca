#include "game/frontend/Options.h"

#include "game/frontend/MenuKeys.h"
#include "game/shell/Anim.h"
#include "game/shell/GameApp.h"
#include "game/shell/QBFont.h"

int gLastSfxKnobX = -1;

namespace
{
const float kTrackX = 158;
enum
{
    ID_OK = 100,
    ID_CANCEL = 101,
    ID_MUSIC = 102,
    ID_SFX = 103,
    ID_ACCELERATION = 104,
    ID_FULL_SCREEN = 105
};

ObjBase* MakeControl(ObjBase* parent, ObjBase* listener, Anim* strip, int id, float x, float y)
{
    ObjBase* obj = new ObjBase();
    obj->SetParent(parent, nullptr);
    obj->mStrip = strip;
    obj->mObjectId = id;
    obj->SetParam(PARAM_X, x);
    obj->SetParam(PARAM_Y, y);
    obj->SetParam(PARAM_DEPTH, 1);
    obj->SetParam(PARAM_ALPHA, 1);
    if (listener)
    {
        obj->EnableMouse(32, 32);
        obj->SetListener(listener);
    }
    obj->Activate(obj, false);
    return obj;
}
} // namespace

Options::Options()
    : m3D(false), mWindowed(true), mMusicVolume(0), mSfxVolume(0), mStart3D(false), mStartWindowed(true),
      mStartMusicVolume(0), mStartSfxVolume(0), mTestSoundCounter(0), mTestSound(false), mMusicTrack(nullptr),
      mSfxTrack(nullptr), mMusicKnob(nullptr), mSfxKnob(nullptr), mAccelerationBox(nullptr),
      mFullScreenBox(nullptr), mSfxDragReported(false)
{
    SetParam(PARAM_DEPTH, 525);
    UpdateWorld();
    if (gGameApp)
    {
        m3D = mStart3D = gGameApp->Is3DOn();
        mWindowed = mStartWindowed = gGameApp->mIsWindowed;
        mMusicVolume = mStartMusicVolume = (float)gGameApp->GetMusicVolume();
        mSfxVolume = mStartSfxVolume = (float)gGameApp->GetSfxVolume();
    }
    BuildSliders();
    BuildCheckboxes();
    Open(11, 7, 2, false);

    CreateLines(gGameApp ? gGameApp->mFont : nullptr, true);
    const char* const labels[4] = {"MUSIC", "SOUND FX", "GFX ACCELERATION", "FULL SCREEN"};
    for (int line = 0; line < 4; ++line)
    {
        ShiftLines(line, 48, true);
        SetLineColour(line, 1, 1, 0, 1);
        SetLineScale(line, 1, 1);
        SetLineText(line, labels[line]);
    }

    mMusicKnob->SetParam(PARAM_X, KnobOfVolume(mMusicVolume));
    mSfxKnob->SetParam(PARAM_X, KnobOfVolume(mSfxVolume));
    mMusicKnob->UpdateWorld();
    mSfxKnob->UpdateWorld();
    mAccelerationBox->SetParam(PARAM_FRAME, m3D ? 1.0f : 0.0f);
    mFullScreenBox->SetParam(PARAM_FRAME, mWindowed ? 0.0f : 1.0f);
}

Options::~Options() {}

void Options::BuildSliders()
{
    Anim* track = LoadAnim("images/menu/slider", 2, false, 0, 0, 1, false);
    Anim* knob = LoadAnim("images/menu/sliderbar", 2, false, 0, 0, 1, false);
    mMusicTrack = MakeControl(this, this, track, ID_MUSIC, kTrackX, -228);
    mSfxTrack = MakeControl(this, this, track->AddRef(), ID_SFX, kTrackX, -150);
    mMusicKnob = MakeControl(mMusicTrack, nullptr, knob, 0, 0, 0);
    mSfxKnob = MakeControl(mSfxTrack, nullptr, knob->AddRef(), 0, 0, 0);
}

void Options::BuildCheckboxes()
{
    Anim* box = LoadAnim("images/menu/checkbox", 2, false, 63, 63, 2, false);
    mAccelerationBox = MakeControl(this, this, box, ID_ACCELERATION, kTrackX, -65);
    mFullScreenBox = MakeControl(this, this, box->AddRef(), ID_FULL_SCREEN, kTrackX, 16);
}

float Options::KnobFromPointer() const
{
    float k = gMouseVirtualPos.mX - mMusicTrack->mScreenX;
    if (k < -kSliderHalfRange)
        k = -kSliderHalfRange;
    if (k > kSliderHalfRange)
        k = kSliderHalfRange;
    return k;
}

void Options::VolumeFromPointer(bool music)
{
    float k = KnobFromPointer();
    float volume = VolumeOfKnob(k);
    if (music)
    {
        mMusicVolume = volume;
        if (gGameApp)
            gGameApp->SetMusicVolume(volume);
        mMusicKnob->SetParam(PARAM_X, k);
    }
    else
    {
        mSfxVolume = volume;
        if (gGameApp)
            gGameApp->SetSfxVolume(volume);
        mSfxKnob->SetParam(PARAM_X, k);
    }
}

void Options::RestoreStartingVolumes()
{
    mMusicVolume = mStartMusicVolume;
    mSfxVolume = mStartSfxVolume;
    m3D = mStart3D;
    mWindowed = mStartWindowed;
    if (gGameApp)
    {
        gGameApp->SetMusicVolume(mStartMusicVolume);
        gGameApp->SetSfxVolume(mStartSfxVolume);
    }
}

bool Options::OnMouseDown(ObjBase* obj, bool)
{
    if (!IsOpen() || !obj)
        return false;
    if (obj->mObjectId == ID_MUSIC)
        VolumeFromPointer(true);
    else if (obj->mObjectId == ID_SFX)
    {
        SfxKnobReport();
        mSfxDragReported = true;
    }
    else
        return false;
    return true;
}

void Options::SfxKnobReport()
{
    // Compared in whole units: a pointer held still on a fractional offset
    // must stop the repeats.
    int k = (int)KnobFromPointer();
    mTestSound = k != gLastSfxKnobX;
    gLastSfxKnobX = k;
    VolumeFromPointer(false);
}

bool Options::Update()
{
    if (!ObjBase::Update())
        return false;
    // The scene reports no drag while the pointer stands still, so an update
    // without a report, the knob still held, is the report of a still knob.
    if (mTestSound && !mSfxDragReported && IsOpen() && gMouseButtonDown && gPressedObject == mSfxTrack)
        SfxKnobReport();
    mSfxDragReported = false;
    if (mTestSound && ++mTestSoundCounter % kTestSoundEvery == 0)
        RequestSound(63);
    return true;
}

bool Options::OnClick(ObjBase* obj)
{
    mTestSound = false;
    if (!IsOpen())
        return false;
    QBWindow::OnClick(obj);
    switch (obj ? obj->mObjectId : 0)
    {
    case ID_OK:
        RequestSound(58);
        if (!gGameApp)
            break;
        gGameApp->SetMusicVolume(mMusicVolume);
        gGameApp->SetSfxVolume(mSfxVolume);
        // Unchanged boxes switch nothing: a first run lays the game out for
        // the desktop while 3D drawing is still off, which the fallback below
        // would turn into the 800 x 600 mode.
        if (m3D == mStart3D && mWindowed == mStartWindowed)
            break;
        if (gGameApp->Is3DSupported() && m3D)
        {
            gGameApp->Set3DMode(true, true);
            gGameApp->SetForcedSize(-1, -1);
        }
        else
        {
            gGameApp->Set3DMode(false, true);
            gGameApp->SetForcedSize(800, 600);
        }
        m3D = gGameApp->Is3DOn();
        gGameApp->SetScreenMode(mWindowed, m3D, false);
        // 2D is kept as the choice (after the new window's 3D test, which
        // may forget it), so the next start lays out this 800 x 600 window
        // too: without a stored choice it starts in the desktop's layout.
        if (!m3D)
            gGameApp->SettingWriteBool("Is3D", false);
        break;
    case ID_CANCEL:
        RequestSound(58);
        RestoreStartingVolumes();
        break;
    case ID_MUSIC:
        VolumeFromPointer(true);
        break;
    case ID_SFX:
        VolumeFromPointer(false);
        RequestSound(66);
        break;
    case ID_ACCELERATION:
        m3D = !m3D;
        mAccelerationBox->SetParam(PARAM_FRAME, m3D ? 1.0f : 0.0f);
        RequestSound(58);
        break;
    case ID_FULL_SCREEN:
        mWindowed = !mWindowed;
        mFullScreenBox->SetParam(PARAM_FRAME, mWindowed ? 0.0f : 1.0f);
        RequestSound(58);
        break;
    default:
        break;
    }
    return true;
}
