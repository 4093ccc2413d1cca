// The door transition: the five timing patterns taken in turn by closes and
// opens, ten door events and the monkey before a state change, the rest loop
// that changes nothing, the arrival sound from the top doors only, and the
// loading text.
#include "tests/game/frontend/ScreenFixture.h"

#include "game/frontend/Transition.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"

namespace
{
const int kPatterns[5][5] = {
    {0, 10, 20, 30, 40}, {50, 40, 30, 20, 10}, {25, 50, 25, 50, 25}, {50, 30, 10, 30, 50}, {50, 75, 100, 75, 50}};

class TransitionTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        mDoors = new Transition();
    }
    void TearDown() override
    {
        delete mDoors;
        ScreenFixture::TearDown();
    }
    // Frames until the doors reach the state.
    int RunUntil(int theState)
    {
        int frames = 0;
        while (Transition::GetState() != theState && frames < 1000)
        {
            Tick();
            ++frames;
        }
        return frames;
    }
    Transition* mDoors = nullptr;
};
} // namespace

TEST_F(TransitionTest, ClosesAndOpensTakeThePatternsInTurn)
{
    EXPECT_EQ(Transition::GetState(), TRANSITION_IDLE);
    // The first close of a run: no text, no monkey, pattern 0.
    for (int move = 0; move < 7; ++move)
    {
        bool opening = move % 2 == 1;
        bool monkey = move == 3 || move == 4;
        int pattern = move % 5;
        if (opening)
            mDoors->Open(monkey);
        else
            mDoors->Close(false, monkey);
        int base = monkey ? (opening ? 10 : 20) : 0;
        for (int pair = 0; pair < 5; ++pair)
            for (ObjBase* door : {mDoors->mTopDoors[pair], mDoors->mBottomDoors[pair]})
            {
                EXPECT_EQ(door->mCurrentSequence, door->mSequences[opening ? 2 : 1]);
                EXPECT_EQ(door->mCurrentSequence->mStartDelay, base + kPatterns[pattern][pair])
                    << "move " << move << " pair " << pair;
            }
        int frames = RunUntil(opening ? TRANSITION_IDLE : TRANSITION_CLOSED);
        // About 90 to 150 frames to close, 80 to 140 to open, the monkey's
        // zoom setting the pace when it comes along.
        if (monkey)
        {
            EXPECT_NEAR(frames, opening ? 141 : 171, 3);
        }
        else if (pattern == 0)
        {
            EXPECT_NEAR(frames, opening ? 81 : 91, 3);
        }
        else if (pattern == 4)
        {
            EXPECT_NEAR(frames, opening ? 141 : 151, 3);
        }
    }
}

TEST_F(TransitionTest, TenDoorEventsAndTheMonkeyBeforeTheStateChanges)
{
    for (bool monkey : {false, true})
    {
        SCOPED_TRACE(monkey ? "with the monkey" : "without the monkey");
        mDoors->Close(false, monkey);
        int doorsShutAt = -1, closedAt = -1;
        for (int frame = 0; frame < 400 && closedAt < 0; ++frame)
        {
            Tick();
            if (doorsShutAt < 0 && mDoors->mEventCount >= 10)
            {
                doorsShutAt = frame;
                EXPECT_EQ(mDoors->mEventCount, 10);
            }
            if (Transition::GetState() == TRANSITION_CLOSED)
                closedAt = frame;
        }
        ASSERT_GE(closedAt, 0);
        if (monkey)
        {
            EXPECT_GT(closedAt, doorsShutAt) << "all ten shut, the monkey still zooming";
            EXPECT_TRUE(mDoors->mMonkeyDone);
        }
        else
            EXPECT_EQ(closedAt, doorsShutAt);
        // Shut doors loop on their rest frame; their events change nothing.
        for (int frame = 0; frame < 30; ++frame)
            Tick();
        EXPECT_EQ(Transition::GetState(), TRANSITION_CLOSED);
        EXPECT_EQ(mDoors->mEventCount, 10);
        for (int pair = 0; pair < 5; ++pair)
            EXPECT_EQ(mDoors->mTopDoors[pair]->mCurrentSequence, mDoors->mTopDoors[pair]->mSequences[0]);
        mDoors->Open(monkey);
        RunUntil(TRANSITION_IDLE);
        Tick();
        for (int pair = 0; pair < 5; ++pair)
            EXPECT_FALSE(mDoors->mBottomDoors[pair]->IsActive()) << "opened doors leave the scene";
    }
}

TEST_F(TransitionTest, OnlyTheTopDoorsMakeTheArrivalSound)
{
    for (int pair = 0; pair < 5; ++pair)
    {
        KeyFrame* top = mDoors->mTopDoors[pair]->mSequences[1]->mFirst->mNext;
        KeyFrame* bottom = mDoors->mBottomDoors[pair]->mSequences[1]->mFirst->mNext;
        EXPECT_EQ(top->mAction, KEY_ACTION_SOUND);
        EXPECT_EQ(top->mActionIndex, 77);
        EXPECT_FLOAT_EQ(top->mActionValue, 1.0f);
        EXPECT_EQ(bottom->mAction, KEY_ACTION_NONE);
    }
    // Pattern 0: the pairs arrive 10 frames apart, five sounds.
    mDoors->Close(false, false);
    RunUntil(TRANSITION_CLOSED);
    EXPECT_EQ(mSounds->PlaysOf(77), 5);
    mDoors->Open(false);
    RunUntil(TRANSITION_IDLE);
    EXPECT_EQ(mSounds->PlaysOf(77), 5) << "opening is silent";
    // Pattern 2: pairs 0, 2, 4 and pairs 1, 3 arrive together; one sound each.
    mDoors->Close(false, false);
    RunUntil(TRANSITION_CLOSED);
    EXPECT_EQ(mSounds->PlaysOf(77), 7);
}

TEST_F(TransitionTest, LoadingTextShowsOverClosesWithTextAndFadesWhileOpening)
{
    mDoors->Close(false, false);
    RunUntil(TRANSITION_CLOSED);
    EXPECT_FALSE(mDoors->mText->IsActive());
    mDoors->Open(false);
    RunUntil(TRANSITION_IDLE);
    EXPECT_FALSE(mDoors->mText->IsActive()) << "untouched after a close without text";

    mDoors->Close(true, false);
    EXPECT_TRUE(mDoors->mText->IsActive());
    EXPECT_FALSE(mDoors->mText->mHidden);
    RunUntil(TRANSITION_CLOSED);
    EXPECT_FLOAT_EQ(mDoors->mText->mParams[PARAM_FRAME], 1.0f);
    EXPECT_FLOAT_EQ(mDoors->mText->mParams[PARAM_ALPHA], 1.0f);
    mDoors->Open(false);
    EXPECT_EQ(mDoors->mText->mCurrentSequence, mDoors->mText->mSequences[1]);
    for (int frame = 0; frame < 62; ++frame)
        Tick();
    EXPECT_FALSE(mDoors->mText->IsActive()) << "faded out over 60 frames";
}
