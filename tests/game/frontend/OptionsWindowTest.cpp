// The options window: the slider mapping applied live, cancel restoring the
// volumes (and only cancel), the test sound while dragging, and the check
// boxes taking effect only on OK.
#include "tests/game/frontend/FrontEndFixture.h"

#include "game/frontend/Options.h"

namespace
{
class OptionsWindow : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        gLastSfxKnobX = -1;
        mApp->SetMusicVolume(0.85);
        mApp->SetSfxVolume(0.6);
        mOptions = new Options();
        Tick(30);
    }
    // A press on a track with the pointer at knob offset k.
    void PressTrack(ObjBase* theTrack, float k)
    {
        MoveTo(theTrack->mScreenX + k, theTrack->mScreenY);
        Tick();
        ASSERT_EQ(gHoverObject, theTrack) << (gHoverObject ? gHoverObject->mObjectId : -1) << " at " << theTrack->mScreenX << "," << theTrack->mScreenY << " mouse " << gMouseVirtualPos.mX << "," << gMouseVirtualPos.mY << " min " << gMinHitDepth << " depth " << theTrack->mWorldParams[PARAM_DEPTH];
        ASSERT_TRUE(SceneMouseDown());
    }
    Options* mOptions = nullptr;
};
} // namespace

TEST_F(OptionsWindow, KnobsFollowTheVolumesAndThePointer)
{
    EXPECT_FLOAT_EQ(mOptions->mMusicKnob->mBaseParams[PARAM_X], 0.85f * 400 - 200);
    EXPECT_FLOAT_EQ(mOptions->mSfxKnob->mBaseParams[PARAM_X], 0.6f * 400 - 200);
    struct Case
    {
        float mK;
        float mKnob;
        double mVolume;
    } cases[] = {{-200, -200, 0}, {200, 200, 1}, {0, 0, 0.5}, {-100, -100, 0.25}, {180, 180, 0.95},
                 {-260, -200, 0}, {340, 200, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mK);
        // Pressed on the track, then dragged to k (beyond its ends too).
        PressTrack(mOptions->mMusicTrack, 0);
        ObjBase* track = mOptions->mMusicTrack;
        SceneMouseDrag((int)(mApp->mWidth / 2 + (track->mScreenX + c.mK) * mApp->mWidth / 1920),
                       (int)(mApp->mHeight / 2 + track->mScreenY * mApp->mHeight / 1200));
        SceneMouseUp();
        EXPECT_NEAR(mOptions->mMusicKnob->mParams[PARAM_X], c.mKnob, 3) << "within a window pixel";
        EXPECT_NEAR(mApp->GetMusicVolume(), c.mVolume, 0.008) << "applied at once";
    }
}

TEST_F(OptionsWindow, OnlyCancelRestoresTheVolumes)
{
    PressTrack(mOptions->mMusicTrack, -199);
    SceneMouseUp();
    PressTrack(mOptions->mSfxTrack, 199);
    SceneMouseUp();
    ASSERT_NEAR(mApp->GetMusicVolume(), 0, 0.008);
    ASSERT_NEAR(mApp->GetSfxVolume(), 1, 0.008);
    ClickOn(mOptions->mAccelerationBox);
    ClickOn(mOptions->mFullScreenBox);
    EXPECT_EQ(mOptions->mAccelerationBox->mParams[PARAM_FRAME], 1);

    bool windowed = mApp->mIsWindowed;
    EXPECT_TRUE(ClickOn(mOptions->mCancelButton));
    Tick(12);
    EXPECT_EQ(mOptions->GetState(), QBWINDOW_CLOSED);
    EXPECT_DOUBLE_EQ(mApp->GetMusicVolume(), (double)(float)0.85);
    EXPECT_DOUBLE_EQ(mApp->GetSfxVolume(), (double)(float)0.6);
    EXPECT_EQ(mApp->mIsWindowed, windowed) << "the boxes' changes are dropped";
    delete mOptions;

    // Gone without OK or cancel (its owner deleted it): the live volume stays.
    mOptions = new Options();
    Tick(30);
    PressTrack(mOptions->mMusicTrack, 100);
    SceneMouseUp();
    ASSERT_NEAR(mApp->GetMusicVolume(), 0.75, 0.008);
    delete mOptions;
    EXPECT_NEAR(mApp->GetMusicVolume(), 0.75, 0.008);
}

TEST_F(OptionsWindow, DraggingTheSoundKnobRepeatsTheTestSound)
{
    PressTrack(mOptions->mSfxTrack, 50);
    EXPECT_TRUE(mOptions->mTestSound) << "the first step differs from the start value -1";
    EXPECT_NEAR(gLastSfxKnobX, 50, 3) << "in whole units, within a window pixel";
    // Dragged through the scene one window pixel a frame: a repeat every 21.
    ObjBase* track = mOptions->mSfxTrack;
    int x = (int)(mApp->mWidth / 2 + (track->mScreenX + 50) * mApp->mWidth / 1920);
    int y = (int)(mApp->mHeight / 2 + track->mScreenY * mApp->mHeight / 1200);
    int before = Plays(63);
    for (int i = 0; i < 63; ++i)
    {
        SceneMouseDrag(x - 60 + i, y);
        Tick();
    }
    EXPECT_EQ(Plays(63) - before, 3) << "every 21 frames";
    // Held still, the button down: the scene reports no drag, the repeats stop.
    ASSERT_TRUE(gMouseButtonDown);
    before = Plays(63);
    Tick(210);
    EXPECT_FALSE(mOptions->mTestSound);
    EXPECT_EQ(Plays(63), before);
    // A release (the click) stops them too and plays sound 66.
    MoveTo(mOptions->mSfxTrack->mScreenX - 20, mOptions->mSfxTrack->mScreenY);
    mOptions->OnMouseDown(mOptions->mSfxTrack, false);
    ASSERT_TRUE(mOptions->mTestSound);
    int clicks = Plays(66);
    mOptions->OnClick(mOptions->mSfxTrack);
    EXPECT_FALSE(mOptions->mTestSound);
    Tick();
    EXPECT_EQ(Plays(66), clicks + 1);
}

// The first run's state: the desktop layout, 3D drawing off, the box unticked.
TEST_F(OptionsWindow, OkWithUnchangedBoxesSwitchesNothing)
{
    ASSERT_FALSE(mApp->Is3DOn());
    ASSERT_TRUE(mApp->mDesktopLayout);
    int width = mApp->mWidth;
    int height = mApp->mHeight;
    bool windowed = mApp->mIsWindowed;
    ClickOn(mOptions->mAccelerationBox);
    ClickOn(mOptions->mAccelerationBox);
    ClickOn(mOptions->mOkButton);
    Tick(12);
    EXPECT_EQ(mOptions->GetState(), QBWINDOW_CLOSED);
    EXPECT_TRUE(mApp->mDesktopLayout);
    EXPECT_EQ(mApp->mForcedWidth, -1);
    EXPECT_EQ(mApp->mWidth, width);
    EXPECT_EQ(mApp->mHeight, height);
    EXPECT_EQ(mApp->mIsWindowed, windowed);
    EXPECT_FALSE(gStripReloadInProgress) << "no mode switch rebuilds the pictures";
    delete mOptions;
}

TEST_F(OptionsWindow, OkAppliesTheBoxesAndKeepsTheVolumes)
{
    PressTrack(mOptions->mMusicTrack, 0);
    SceneMouseUp();
    bool startWindowed = mApp->mIsWindowed;
    ClickOn(mOptions->mAccelerationBox);
    ClickOn(mOptions->mFullScreenBox);
    EXPECT_EQ(mOptions->mFullScreenBox->mParams[PARAM_FRAME], startWindowed ? 1 : 0);
    EXPECT_EQ(mApp->mIsWindowed, startWindowed) << "nothing applied before OK";
    ASSERT_FALSE(mApp->Is3DSupported()) << "no 3D here: the refused acceleration";
    ClickOn(mOptions->mOkButton);
    Tick(12);
    EXPECT_EQ(mOptions->GetState(), QBWINDOW_CLOSED);
    EXPECT_NEAR(mApp->GetMusicVolume(), 0.5, 0.008) << "OK keeps the live volume";
    EXPECT_FALSE(mApp->Is3DOn()) << "a failed 3D test leaves 2D on OK";
    EXPECT_EQ(mApp->mForcedWidth, 800);
    EXPECT_EQ(mApp->mForcedHeight, 600);
    EXPECT_EQ(mApp->mIsWindowed, !startWindowed) << "the screen mode applied on OK";
    EXPECT_FALSE(mOptions->m3D) << "the window keeps what was applied";
    bool stored3D = true;
    EXPECT_TRUE(mApp->SettingReadBool("Is3D", stored3D) && !stored3D)
        << "the next start lays out the same 800 x 600 window";
    delete mOptions;
    EXPECT_NEAR(mApp->GetMusicVolume(), 0.5, 0.008) << "deleting a confirmed window changes nothing";
    // The mode switch rebuilds the strips, one per frame, as the widget does.
    for (int i = 0; i < 10000 && gStripReloadInProgress; ++i)
        ReloadNextStrip();
    EXPECT_FALSE(gStripReloadInProgress);
}

// After dragging the music knob, a quick move onto CANCEL and a click before
// the next update go to CANCEL, not to the knob hovered before the move.
TEST_F(OptionsWindow, AQuickClickAfterADragGoesToWhereThePointerIsNow)
{
    PressTrack(mOptions->mMusicTrack, -100);
    ObjBase* track = mOptions->mMusicTrack;
    SceneMouseDrag((int)(mApp->mWidth / 2 + (track->mScreenX - 150) * mApp->mWidth / 1920),
                   (int)(mApp->mHeight / 2 + track->mScreenY * mApp->mHeight / 1200));
    SceneMouseUp();
    Tick();
    float knob = mOptions->mMusicKnob->mParams[PARAM_X];
    ObjBase* cancel = mOptions->mCancelButton;
    MoveTo(cancel->mScreenX, cancel->mScreenY);
    SceneMouseDown();
    SceneMouseUp();
    Tick(12);
    EXPECT_EQ(mOptions->GetState(), QBWINDOW_CLOSED) << "CANCEL took the click";
    EXPECT_EQ(mOptions->mMusicKnob->mParams[PARAM_X], knob) << "the knob stayed";
    EXPECT_DOUBLE_EQ(mApp->GetMusicVolume(), (double)(float)0.85) << "and the volume was put back";
}
