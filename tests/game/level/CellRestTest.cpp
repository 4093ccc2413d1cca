// Pipes and filled squares resting on keys that only hold them in place are
// not stepped, follow their layer when it moves, and wake for the next key.
#include "game/level/CellRest.h"
#include "game/shell/GameRandom.h"
#include "game/level/FillObj.h"
#include "game/level/PipeObj.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeyModifier.h"
#include "game/shell/KeySequence.h"
#include "tests/game/shell/SceneFixture.h"

#include <vector>

namespace
{
class CellRestTest : public ShellTests::SceneTest
{
protected:
    void Tick(int theCount)
    {
        for (int i = 0; i < theCount; ++i)
            SceneTick(++mFrame);
    }
    int mFrame = 0;
};
} // namespace

TEST_F(CellRestTest, ARestingPipeIsNotSteppedButFollowsItsLayerAndWakesForTheNextKey)
{
    ObjBase* aLayer = Make();
    PipeObj* aPipe = new PipeObj(2, 3);
    aPipe->SetParent(aLayer, nullptr);
    aPipe->Activate(aPipe, false);
    aPipe->PlaySequence(aPipe->mSettleSequence[0]);
    Tick(80); // the flight home, then its resting key
    ASSERT_EQ(aPipe->mCurrentKeyFrame, aPipe->mCurrentKeyFrame->mNext);
    float aTimer = aPipe->mTimer;
    Tick(7);
    EXPECT_EQ(aPipe->mTimer, aTimer);

    aLayer->SetParam(PARAM_X, aLayer->mParams[PARAM_X] + 40);
    float aWorldX = aPipe->mWorldParams[PARAM_X];
    Tick(1);
    EXPECT_FLOAT_EQ(aPipe->mWorldParams[PARAM_X], aWorldX + 40);
    EXPECT_NE(aPipe->mTimer, aTimer);

    aPipe->mParams[PARAM_SCALE_X] = 1;
    aPipe->SetWobble(8, 0);
    aPipe->StartWobble();
    Tick(3);
    EXPECT_EQ(aPipe->mCurrentSequence, aPipe->mSequences[aPipe->mWobbleSequence]);
    EXPECT_EQ(aPipe->mTimer, 3);
    EXPECT_GT(aPipe->mParams[PARAM_X], aPipe->mBaseParams[PARAM_X]);
}

TEST_F(CellRestTest, AFilledSquareRestsWithItsPieceUntilItFadesOut)
{
    ObjBase* aLayer = Make();
    FillObj* aSquare = new FillObj(4, 5);
    aSquare->SetParent(aLayer, nullptr);
    aSquare->Activate(aSquare, false);
    aSquare->QueueFill(4, 5);
    Tick(120); // fly in, land, fill, settle
    ObjBase* aPiece = aSquare->mPicture;
    ASSERT_EQ(aPiece->mCurrentKeyFrame, aPiece->mCurrentKeyFrame->mNext);
    ASSERT_FALSE(aSquare->IsKilling());
    float aSquareTimer = aSquare->mTimer, aPieceTimer = aPiece->mTimer;
    Tick(13);
    EXPECT_EQ(aSquare->mTimer, aSquareTimer);
    EXPECT_EQ(aPiece->mTimer, aPieceTimer);
    EXPECT_EQ(aPiece->mParams[PARAM_ALPHA], 1);

    aSquare->FadeOut();
    Tick(5);
    EXPECT_EQ(aSquare->mTimer, 5);
    EXPECT_EQ(aPiece->mTimer, 5);
    EXPECT_LT(aPiece->mParams[PARAM_ALPHA], 1);
}

namespace
{
int SequenceIndex(const ObjBase* theObj)
{
    for (int i = 0; i < theObj->mSequenceCount; ++i)
        if (theObj->mSequences[i] == theObj->mCurrentSequence)
            return i;
    return -1;
}

// What an object shows and plays after an update.
void Trace(std::vector<float>& theTrace, const ObjBase* theObj)
{
    theTrace.insert(theTrace.end(), theObj->mWorldParams, theObj->mWorldParams + PARAM_COUNT);
    theTrace.push_back((float)theObj->IsActive());
    theTrace.push_back((float)SequenceIndex(theObj));
}
} // namespace

TEST_F(CellRestTest, AnUnfilledSquareRestsOnItsBeatAndKeepsTheCourseOfOneSteppedEveryUpdate)
{
    enum Action
    {
        SHOW,
        HIDE,
        QUEUE,
        FADE
    };
    struct Step
    {
        int tick;
        Action action;
    };
    // Actions land on every phase of the ten-update beat.
    const Step aSteps[] = {{63, SHOW}, {97, HIDE}, {120, SHOW}, {122, HIDE}, {181, SHOW}, {183, HIDE},
                           {249, HIDE}, {251, SHOW}, {330, HIDE}, {377, QUEUE}, {600, FADE}};
    const int kTicks = 660;
    // The same square and actions twice from one seed; the second time its
    // layer changes, every update, a value its children do not take, so
    // the square never rests.
    std::vector<float> aTraces[2];
    int aTimerHeld[2] = {0, 0};
    for (int aRun = 0; aRun < 2; ++aRun)
    {
        SeedGameRandom(77);
        ObjBase* aLayer = Make();
        aLayer->SetParam(PARAM_DEPTH, 0);
        FillObj* aSquare = new FillObj(4, 6);
        aSquare->SetParent(aLayer, nullptr);
        aSquare->SetParam(PARAM_DEPTH, 0.5f);
        aSquare->Activate(aSquare, false);
        size_t aNext = 0;
        for (int aTick = 1; aTick <= kTicks; ++aTick)
        {
            for (; aNext < sizeof aSteps / sizeof aSteps[0] && aSteps[aNext].tick == aTick; ++aNext)
                switch (aSteps[aNext].action)
                {
                case SHOW: aSquare->ShowMarker(1, 2); break;
                case HIDE: aSquare->HideMarker(); break;
                case QUEUE: aSquare->QueueFill(4, 6); break;
                case FADE: aSquare->FadeOut(); break;
                }
            if (aRun == 1)
                aLayer->SetParam(PARAM_TABLE_POS, (float)aTick);
            float aTimer = aSquare->mTimer;
            Tick(1);
            aTimerHeld[aRun] += aSquare->mTimer == aTimer;
            Trace(aTraces[aRun], aSquare);
            Trace(aTraces[aRun], aSquare->mMarker);
            Trace(aTraces[aRun], aSquare->mPicture);
            aTraces[aRun].push_back((float)aSquare->IsKilling());
        }
        delete aLayer;
    }
    size_t aPerTick = aTraces[0].size() / kTicks;
    for (size_t i = 0; i < aTraces[0].size(); ++i)
        ASSERT_EQ(aTraces[0][i], aTraces[1][i]) << "update " << i / aPerTick + 1 << ", value " << i % aPerTick;
    // It did rest: before the first marker, between the markers and once
    // filled (a start delay holds the timer too).
    EXPECT_GT(aTimerHeld[0], aTimerHeld[1] + 150);
}

TEST_F(CellRestTest, AKeyIsSteppedAndJudgedByTheListsItsSettersLeftIt)
{
    // Each key loops on itself for 10 frames; the object plays it 3 updates.
    struct Case
    {
        const char* what;
        void (*build)(KeyFrame*& theKey); // may replace the key by a copy
        int param;
        float after3;
        bool rests;
    } cases[] = {
        {"a set of the last parameter", [](KeyFrame*& k) { k->AddParamKey(false, PARAM_TABLE_POS, 2, MOD_SET, 0, 0, 0, nullptr); },
         PARAM_TABLE_POS, 2, true},
        {"an add", [](KeyFrame*& k) { k->AddParamKey(false, PARAM_X, 1, MOD_ADD, 0, 0, 0, nullptr); }, PARAM_X, 3, false},
        {"a set followed by an add on one parameter",
         [](KeyFrame*& k) {
             k->AddParamKey(false, PARAM_X, 1, MOD_SET, 0, 0, 0, nullptr);
             k->AddParamKey(false, PARAM_X, 0, MOD_ADD, 0, 0, 0, nullptr);
         },
         PARAM_X, 2, false},
        {"a set turned into a turn",
         [](KeyFrame*& k) {
             k->AddParamKey(false, PARAM_ROTATION, 0, MOD_SET, 0, 0, 0, nullptr);
             k->SetRotationModifier(MOD_TURN_ON, 1, 30, 0);
         },
         PARAM_ROTATION, 90 * 3.1415927f / 180, false},
        {"a velocity", [](KeyFrame*& k) { k->AddVelocityKey(PARAM_Y, 0, 2, 1, 0, 1); }, PARAM_Y, -6, false},
        {"a copy of a set-only model",
         [](KeyFrame*& k) {
             k->AddParamKey(false, PARAM_EXTRA_WIDTH, 5, MOD_SET, 0, 0, 0, nullptr);
             KeyFrame* aModel = k->AddRef();
             k = aModel->CopySharingModifiers();
             aModel->Release(); // the copy keeps it
         },
         PARAM_EXTRA_WIDTH, 5, true},
        {"a copy given a list of its own",
         [](KeyFrame*& k) {
             k->AddParamKey(false, PARAM_Y, 4, MOD_SET, 0, 0, 0, nullptr);
             KeyFrame* aModel = k->AddRef();
             k = aModel->CopySharingModifiers();
             k->AddParamKey(false, PARAM_HEADING, 1, MOD_ADD, 0, 0, 0, nullptr);
             aModel->Release();
         },
         PARAM_HEADING, 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        KeyFrame* aKey = new KeyFrame();
        aKey->SetLength(10);
        c.build(aKey);
        ObjBase* aObj = Make();
        KeySequence* aSequence = new KeySequence();
        aSequence->AddFrame(aKey, aKey);
        aObj->PlaySequence(aObj->AddSequence(aSequence, nullptr));
        Tick(3);
        EXPECT_FLOAT_EQ(aObj->mParams[c.param], c.after3);
        EXPECT_EQ(CellRest::HoldsStill(aObj), c.rests);
        delete aObj;
    }
}
