// The tutorial hints: which steps a script of reported events visits on the
// three chains, the timing rules (lowest trigger wins, triggers during a
// hide or pop-in are dropped, the first step listens from its first frame)
// and the level's end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PanelScene.h"
#include "game/level/WalkThru.h"

namespace
{
struct Event
{
    int mFrame;
    int mTrigger;
};

void Note(int trigger)
{
    switch (trigger)
    {
    case TRIGGER_SHOT: WalkThru::NoteShot(); break;
    case TRIGGER_LIFE_LOST: WalkThru::NoteLifeLost(); break;
    case TRIGGER_BUG_KILLED: WalkThru::NoteBugKilled(); break;
    case TRIGGER_FILL_LANDED: WalkThru::NoteFillLanded(); break;
    case TRIGGER_FLIP: WalkThru::NoteFlip(); break;
    case TRIGGER_LEVEL_OVER: WalkThru::NoteLevelOver(); break;
    case TRIGGER_TIMEOUT: WalkThru::NoteTimeout(); break;
    default: break;
    }
}

const int kEnd = -1;

class WalkThruTest : public PanelScene
{
protected:
    void SetUp() override
    {
        PanelScene::SetUp();
        gWalkThru = nullptr;
        // Picture n is a strip of n pixels' width, so a step shows who it is.
        for (int i = 0; i < kWalkThruPictureCount; ++i)
            gWalkThruPictures[i] = Strip(20 + i, 10);
    }
    void TearDown() override
    {
        PanelScene::TearDown();
        gWalkThru = nullptr;
        for (Anim*& picture : gWalkThruPictures)
            picture = nullptr;
    }

    static void Start(int level)
    {
        const std::function<void()> starts[3] = {WalkThru::StartLevel0Hints, WalkThru::StartLevel1Hints,
                                                 WalkThru::StartLevel2Hints};
        starts[level]();
    }

    // The text number a step shows, 0 for an invisible one.
    static int PictureOf(const WalkThruStep* step)
    {
        for (int i = 0; i < kWalkThruPictureCount; ++i)
            if (step->mPicture == gWalkThruPictures[i])
                return i + 1;
        return 0;
    }

    // Runs frames, raising the events before the frame they name; returns
    // the steps made current in order (kEnd once the hint has gone).
    std::vector<int> Run(const std::vector<Event>& events, int frames)
    {
        std::vector<int> visited;
        const WalkThruStep* last = nullptr;
        bool ended = false;
        for (int f = 1; f <= frames && !ended; ++f)
        {
            for (const Event& e : events)
                if (e.mFrame == f)
                    Note(e.mTrigger);
            Tick();
            if (gWalkThru == nullptr)
            {
                visited.push_back(kEnd);
                ended = true;
            }
            else if (gWalkThru->mCurrentStep != last)
            {
                last = gWalkThru->mCurrentStep;
                visited.push_back(PictureOf(last));
            }
        }
        return visited;
    }
};
} // namespace

TEST_F(WalkThruTest, ScriptsVisitTheChainsSteps)
{
    struct Case
    {
        const char* mName;
        int mLevel;
        std::vector<Event> mEvents;
        std::vector<int> mVisited;
    } cases[] = {
        {"level 0 taught in order", 0,
         {{10, TRIGGER_SHOT}, {100, TRIGGER_FILL_LANDED}, {200, TRIGGER_FILL_LANDED}, {300, TRIGGER_SHOT}},
         {1, 0, 2, 3, kEnd}},
        {"level 0 ignores what A1 does not wait for", 0, {{10, TRIGGER_FLIP}, {11, TRIGGER_FILL_LANDED}}, {1}},
        {"level 0 after the ignored ones", 0, {{10, TRIGGER_FLIP}, {40, TRIGGER_SHOT}}, {1, 0}},
        {"a fill while A3 pops in is dropped", 0,
         {{10, TRIGGER_SHOT}, {60, TRIGGER_FILL_LANDED}, {72, TRIGGER_FILL_LANDED}}, {1, 0, 2}},
        {"A3 waits for the next fill", 0,
         {{10, TRIGGER_SHOT}, {60, TRIGGER_FILL_LANDED}, {72, TRIGGER_FILL_LANDED}, {150, TRIGGER_FILL_LANDED}},
         {1, 0, 2, 3}},
        {"a fill while A1 hides is dropped", 0, {{10, TRIGGER_SHOT}, {14, TRIGGER_FILL_LANDED}}, {1, 0}},
        {"level 1 pops in after 200 frames", 1, {}, {0, 4}},
        {"level 1 shot then kill", 1, {{300, TRIGGER_SHOT}, {400, TRIGGER_BUG_KILLED}}, {0, 4, 5, 9, kEnd}},
        {"level 1 kill then shot", 1, {{300, TRIGGER_BUG_KILLED}, {400, TRIGGER_SHOT}}, {0, 4, 9, kEnd}},
        {"level 1 kill times out", 1, {{300, TRIGGER_BUG_KILLED}}, {0, 4, 9, kEnd}},
        {"level 1 lost life comes back", 1, {{300, TRIGGER_LIFE_LOST}}, {0, 4, 7, 4}},
        // The life-lost step's timer ran out the first time: shown again
        // it leaves right after its pop-in.
        {"level 1 second lost life", 1, {{300, TRIGGER_LIFE_LOST}, {700, TRIGGER_LIFE_LOST}}, {0, 4, 7, 4, 7, 4}},
        {"two triggers in one frame: the lower wins", 1, {{300, TRIGGER_BUG_KILLED}, {300, TRIGGER_SHOT}},
         {0, 4, 5}},
        {"level 2 flip", 2, {{50, TRIGGER_FLIP}}, {6, 7, kEnd}},
        {"level 2 timed", 2, {}, {6, 7, kEnd}},
        {"level over while a step shows", 2, {{50, TRIGGER_LEVEL_OVER}}, {6, kEnd}},
        {"level over while a step hides", 0, {{10, TRIGGER_SHOT}, {12, TRIGGER_LEVEL_OVER}}, {1, kEnd}},
        {"level over on the invisible first step", 1, {{20, TRIGGER_LEVEL_OVER}}, {0, kEnd}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Start(c.mLevel);
        EXPECT_EQ(Run(c.mEvents, 1000), c.mVisited);
        // Whatever the script left is cleared for the next case.
        if (gWalkThru != nullptr)
            gWalkThru->DeleteLater();
        Tick();
        EXPECT_EQ(gWalkThru, nullptr);
    }
}

TEST_F(WalkThruTest, StepsStandWhereTheirChainPutsThem)
{
    // The field's centre on screen is (-224, 16) for a level at the game's place.
    struct Case
    {
        int mLevel;
        std::vector<Event> mEvents;
        float mX, mY;
    } cases[] = {
        {0, {}, -224, -420},
        {0, {{10, TRIGGER_SHOT}, {100, TRIGGER_FILL_LANDED}}, -424, -420},
        {0, {{10, TRIGGER_SHOT}, {100, TRIGGER_FILL_LANDED}, {200, TRIGGER_FILL_LANDED}}, -24, -420},
        {1, {}, -224, 16},
        {2, {}, -474, -184},
    };
    for (const Case& c : cases)
    {
        Start(c.mLevel);
        Run(c.mEvents, 299);
        ASSERT_NE(gWalkThru, nullptr);
        EXPECT_FLOAT_EQ(gWalkThru->mParams[PARAM_X], c.mX);
        EXPECT_FLOAT_EQ(gWalkThru->mParams[PARAM_Y], c.mY);
        gWalkThru->DeleteLater();
        Tick();
    }
}

TEST_F(WalkThruTest, FirstStepReactsDuringItsOwnPopIn)
{
    WalkThru::StartLevel0Hints();
    Tick(2);
    EXPECT_LT(gWalkThru->mParams[PARAM_SCALE_X], 1); // still growing
    WalkThru::NoteShot();
    Tick();
    EXPECT_EQ(gWalkThru->mFiredTrigger, TRIGGER_SHOT);
    EXPECT_EQ(gWalkThru->mCurrentSequence, gWalkThru->mSequences[gWalkThru->mHideSequence]);
}

TEST_F(WalkThruTest, PopsInShowsAndShrinksAway)
{
    WalkThru::StartLevel2Hints();
    Tick(8);
    // Popped in: full size and opaque, showing text06.
    EXPECT_FLOAT_EQ(gWalkThru->mParams[PARAM_SCALE_X], 1);
    EXPECT_FLOAT_EQ(gWalkThru->mParams[PARAM_ALPHA], 1);
    EXPECT_EQ(gWalkThru->mStrip, gWalkThruPictures[5]);
    WalkThru::NoteFlip();
    Tick(5);
    EXPECT_LT(gWalkThru->mParams[PARAM_SCALE_X], 1);
    EXPECT_GT(gWalkThru->mParams[PARAM_SCALE_X], 0);
}

TEST_F(WalkThruTest, LevelEndDuringAPopInStillClosesTheHint)
{
    WalkThru::StartLevel0Hints();
    WalkThru::NoteShot();
    Tick(12); // A1 has shrunk away; the invisible A2 is popping in
    ASSERT_NE(gWalkThru, nullptr);
    ASSERT_NE(gWalkThru->mFiredTrigger, -1);
    WalkThru::NoteLevelOver();
    Tick(40);
    EXPECT_EQ(gWalkThru, nullptr);
}

TEST_F(WalkThruTest, ReportsWithoutAHintChangeNothing)
{
    int live = gLiveObjectCount;
    for (int trigger = 0; trigger < kWalkThruTriggerCount; ++trigger)
        Note(trigger);
    Tick();
    EXPECT_EQ(gWalkThru, nullptr);
    EXPECT_EQ(gLiveObjectCount, live);
    // Nothing was kept for the next hint either.
    WalkThru::StartLevel0Hints();
    for (int flag : gWalkThru->mTriggerFlags)
        EXPECT_EQ(flag, 0);
    Tick(100);
    EXPECT_EQ(gWalkThru->mCurrentStep, gWalkThru->mSteps[0]);
}

TEST_F(WalkThruTest, PictureReferencesAreGivenBack)
{
    std::vector<int> before;
    for (Anim* picture : gWalkThruPictures)
        before.push_back(picture->mRefCount);
    WalkThru::StartLevel1Hints();
    Run({{300, TRIGGER_SHOT}, {400, TRIGGER_BUG_KILLED}}, 1000);
    ASSERT_EQ(gWalkThru, nullptr);
    for (int i = 0; i < kWalkThruPictureCount; ++i)
        EXPECT_EQ(gWalkThruPictures[i]->mRefCount, before[i]) << "text" << i + 1;
}

TEST_F(WalkThruTest, ANewChainEndsAHintLeftFromAnEarlierLevel)
{
    WalkThru::StartLevel0Hints();
    WalkThru* old = gWalkThru;
    WalkThru::StartLevel1Hints();
    EXPECT_NE(gWalkThru, old);
    Tick();
    EXPECT_EQ(gWalkThru->mStepCount, 5);
    Tick(300);
    EXPECT_NE(gWalkThru, nullptr); // the old hint's end did not clear the new one
}
