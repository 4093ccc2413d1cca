// Pipes and filled squares resting on keys that only hold them in place are
// not stepped, follow their layer when it moves, and wake for the next key.
#include "game/level/FillObj.h"
#include "game/level/PipeObj.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "tests/game/shell/SceneFixture.h"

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
