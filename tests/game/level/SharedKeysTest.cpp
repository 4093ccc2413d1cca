// The pipes and fill squares share the key frames none of them changes in
// play, and keep their own those they retarget or draw random values for.
#include "game/level/FillObj.h"
#include "game/level/PipeObj.h"
#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "tests/game/shell/SceneFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
KeyFrame* KeyAt(ObjBase* theObj, int theSequence, int theIndex)
{
    KeyFrame* aKey = theObj->mSequences[theSequence]->mFirst;
    for (int i = 0; i < theIndex; ++i)
        aKey = aKey->mNext;
    return aKey;
}
class SharedSquareKeys : public ShellTests::SceneTest
{
};
} // namespace

TEST(SharedKeys, PipesShareTheRestKeysAndOwnTheOnesTheyRetarget)
{
    SeedGameRandom(7);
    auto a = std::make_unique<PipeObj>(3, 4);
    auto b = std::make_unique<PipeObj>(5, 6);
    // Wobble: still, out, back, rest; the last two are shared.
    EXPECT_NE(KeyAt(a.get(), a->mWobbleSequence, 0), KeyAt(b.get(), b->mWobbleSequence, 0));
    EXPECT_NE(a->mWobbleOutKey, b->mWobbleOutKey);
    EXPECT_EQ(KeyAt(a.get(), a->mWobbleSequence, 2), KeyAt(b.get(), b->mWobbleSequence, 2));
    EXPECT_EQ(KeyAt(a.get(), a->mWobbleSequence, 3), KeyAt(b.get(), b->mWobbleSequence, 3));
    EXPECT_EQ(a->mFlashRestKey, b->mFlashRestKey);
    EXPECT_NE(a->mFlashKey, b->mFlashKey);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NE(a->mSettleKey[i], b->mSettleKey[i]);
        EXPECT_EQ(a->mSettleKey[i]->mNext, b->mSettleKey[i]->mNext);
        EXPECT_NE(a->mStatsSpinKey[i], b->mStatsSpinKey[i]);
    }
    // The thrown piece's velocity is its own; only the last, empty key is shared.
    EXPECT_NE(KeyAt(a.get(), a->mFallSequence, 0), KeyAt(b.get(), b->mFallSequence, 0));
    EXPECT_NE(KeyAt(a.get(), a->mFallSequence, 2), KeyAt(b.get(), b->mFallSequence, 2));
    EXPECT_EQ(KeyAt(a.get(), a->mFallSequence, 3), KeyAt(b.get(), b->mFallSequence, 3));

    // A retarget of one piece leaves the other's keys and the shared ones alone.
    a->mWobbleOutKey->mValues[PARAM_X] = 8;
    EXPECT_EQ(b->mWobbleOutKey->mValues[PARAM_X], 0);
    EXPECT_EQ(KeyAt(a.get(), a->mWobbleSequence, 2)->mValues[PARAM_X], 0);
}

// The squares hang under a layer of the scene, which deletes them with
// their marker and picture.
TEST_F(SharedSquareKeys, SquaresShareTheTimersAndHeldKeysAndOwnTheOnesTheyChange)
{
    SeedGameRandom(7);
    ObjBase* aLayer = Make();
    FillObj* a = new FillObj(3, 4);
    FillObj* b = new FillObj(4, 5);
    a->SetParent(aLayer, nullptr);
    b->SetParent(aLayer, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(KeyAt(a, FillObj::SEQ_APPEAR, i), KeyAt(b, FillObj::SEQ_APPEAR, i)) << i;
    // The fade starts from the square's own values and turns by its own angle.
    EXPECT_NE(a->mFadeKey, b->mFadeKey);
    EXPECT_NE(a->mFadeKey->mNext, b->mFadeKey->mNext);
    EXPECT_NE(KeyAt(a, FillObj::SEQ_HIGHLIGHT, 1), KeyAt(b, FillObj::SEQ_HIGHLIGHT, 1));
    EXPECT_EQ(KeyAt(a, FillObj::SEQ_HIGHLIGHT, 2), KeyAt(b, FillObj::SEQ_HIGHLIGHT, 2));
    EXPECT_NE(KeyAt(a, FillObj::SEQ_UNHIGHLIGHT, 0), KeyAt(b, FillObj::SEQ_UNHIGHLIGHT, 0));
    EXPECT_EQ(KeyAt(a, FillObj::SEQ_UNHIGHLIGHT, 1), KeyAt(b, FillObj::SEQ_UNHIGHLIGHT, 1));
    // The marker's flights have their own lengths; its closing keys are shared.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NE(a->mMarkerKeys[i], b->mMarkerKeys[i]);
        EXPECT_EQ(a->mMarkerKeys[i]->mNext, b->mMarkerKeys[i]->mNext);
    }
    // The picture's landing key carries the square's pass id; the keys after it are shared.
    EXPECT_NE(a->mLandingKey, b->mLandingKey);
    EXPECT_EQ(a->mLandingKey->mNext, b->mLandingKey->mNext);
    a->mLandingKey->mEventId = 104;
    EXPECT_EQ(b->mLandingKey->mEventId, 0);
}
