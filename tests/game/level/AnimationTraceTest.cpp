// The level's scripted animations stepped update by update with the sample
// content: the statistics rows revealed at their delays, the score board's
// falling leaves set off 4 frames apart, the faint aiming preview and a fill
// cell's net growing in under its highlight. The statistics reveal and the
// preview are written every 2 updates below look/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "PlayerLevelScene.h"
#include "game/level/FillObj.h"
#include "game/level/FillWave.h"
#include "game/level/ScoreBoard.h"
#include "game/level/Stats.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjString.h"
#include "game/shell/QBFont.h"

namespace
{
class Trace : public PlayerLevelScene
{
protected:
    bool WithContent() override { return true; }
    void SetUp() override
    {
        PlayerLevelScene::SetUp();
        static QBFont* plain = LoadQBFont(QUOBBLE_BINARY_DIR "/content/fonts/DerodOzoduRivizeviri52.txt", false);
        mApp->mFont = plain;
    }
    void TearDown() override
    {
        mApp->mFont = nullptr;
        PlayerLevelScene::TearDown();
    }
    static ObjString* TextOf(ObjBase* parent, const char* text)
    {
        for (ObjBase* child = parent->mFirstChild[LIST_ALL]; child != nullptr; child = child->mNextSibling[LIST_ALL])
        {
            ObjString* s = dynamic_cast<ObjString*>(child);
            if (s != nullptr && s->mText != nullptr && std::strstr(s->mText, text) != nullptr)
                return s;
        }
        return nullptr;
    }
};
} // namespace

TEST_F(Trace, StatisticsRowsAppearAtTheirDelaysAndTheClickWaitsForTheCount)
{
    MakeBoard();
    for (int percent : {4, 9})
        Player::SetFillPercent(percent);
    ASSERT_EQ(mMonkey->mBunchesThisLevel, 2);
    Stats* panel = new Stats(mLevel, 620, 496);
    struct Row
    {
        const char* mText;
        int mAppears; // updates after the panel was made
    } rows[] = {{"Number Of Ravuvos", 150}, {"Percent Filled", 160}, {"Arrows Shot", 170},
                {"OverFill", 180},          {"Bonus Points", 190},   {"Click To Continue", 255}};
    const int kRows = sizeof rows / sizeof rows[0];
    ObjString* texts[kRows];
    int seen[kRows];
    for (int i = 0; i < kRows; ++i)
    {
        texts[i] = TextOf(panel, rows[i].mText);
        ASSERT_NE(texts[i], nullptr) << rows[i].mText;
        seen[i] = -1;
    }
    ObjString* bananas = TextOf(panel, "00");
    ASSERT_NE(bananas, nullptr);
    int counted = -1, clickable = -1;
    for (int update = 1; update <= 300; ++update)
    {
        Tick(1);
        for (int i = 0; i < kRows; ++i)
            if (seen[i] < 0 && texts[i]->mParams[PARAM_ALPHA] > 0 && texts[i]->mParams[PARAM_SCALE_X] > 0)
                seen[i] = update;
        if (counted < 0 && std::strcmp(bananas->mText, "00") != 0)
            counted = update;
        if (clickable < 0 && Stats::IsClickable(panel))
            clickable = update;
        if (update >= 140 && update <= 280 && update % 2 == 0)
            Frame("statistics-reveal-" + std::to_string(update));
    }
    for (int i = 0; i < kRows; ++i)
    {
        // The held sequence's first key is applied at alpha 0 right after
        // the hold; the next update shows the row.
        EXPECT_GE(seen[i], rows[i].mAppears) << rows[i].mText;
        EXPECT_LE(seen[i], rows[i].mAppears + 2) << rows[i].mText;
    }
    // The bananas' text pops in after its 175 frames (22 frames), then counts.
    EXPECT_GE(counted, 175 + 22);
    EXPECT_LE(counted, 175 + 30);
    EXPECT_EQ(clickable, counted) << "the click is taken from the first counted bunch";
}

TEST_F(Trace, FallingLeavesSetOffFourFramesApart)
{
    ScoreBoard* board = MakeBoard();
    Tick(300);
    ScoreBoard::Hide(board);
    std::vector<ObjBase*> leaves;
    ObjBase* home = board->mParent != nullptr ? board->mParent : gSceneRoot;
    for (ObjBase* child = home->mFirstChild[LIST_ALL]; child != nullptr; child = child->mNextSibling[LIST_ALL])
        if (child->mStrip == board->mLeafStrip)
            leaves.push_back(child);
    ASSERT_EQ(leaves.size(), 16u);
    // The repeating hold: the first key moves a leaf once, then it holds
    // for its delay, then it falls on.
    std::vector<float> lastY;
    std::vector<int> moves(16, 0), setOff(16, -1);
    for (ObjBase* leaf : leaves)
        lastY.push_back(leaf->mParams[PARAM_Y]);
    for (int update = 1; update <= 80; ++update)
    {
        Tick(1);
        for (size_t i = 0; i < leaves.size(); ++i)
        {
            if (leaves[i]->mParams[PARAM_Y] != lastY[i] && ++moves[i] == 2)
                setOff[i] = update - 1;
            lastY[i] = leaves[i]->mParams[PARAM_Y];
        }
    }
    std::sort(setOff.begin(), setOff.end());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(setOff[i], 5 + 4 * i) << "leaf " << i;
}

TEST_F(Trace, AimingPreviewIsAFaintRopeWithHalfSeenArrows)
{
    AimAt(15, 10);
    ASSERT_EQ(mRope->mRopeState, ROPE_PREVIEW);
    float low = 1, high = 0;
    int parts = 0;
    for (int update = 1; update <= 100; ++update)
    {
        Tick(1);
        for (ObjBase* arrow : mRope->mArrows)
        {
            low = std::min(low, arrow->mParams[PARAM_ALPHA]);
            high = std::max(high, arrow->mParams[PARAM_ALPHA]);
        }
        for (ObjBase* part : mRope->mParts)
            if (part->IsActive())
            {
                ++parts;
                EXPECT_NEAR(part->mParams[PARAM_ALPHA], 0.2f, 1e-4f) << update;
            }
        if (update % 2 == 0)
            Frame("aiming-preview-" + std::to_string(update));
    }
    EXPECT_GT(parts, 100);
    // The bob moves between the near key's 0.6 and the far key's 0.5.
    EXPECT_GE(low, 0.5f - 1e-4f);
    EXPECT_LE(high, 0.6f + 1e-4f);
    EXPECT_LT(low, 0.52f);
    EXPECT_GT(high, 0.58f);
}

TEST_F(Trace, FillCellNetGrowsInUnderItsHighlightAndItsPictureKeepsItsSize)
{
    // The monkey, aiming nowhere, would take the markers down every update.
    mMonkey->Deactivate(mMonkey);
    FillObj* cell = CellAt(10, 11).fill;
    ASSERT_FLOAT_EQ(cell->mParams[PARAM_SCALE_X], 0) << "made unseen";
    ASSERT_FLOAT_EQ(cell->mParams[PARAM_ALPHA], 0);
    // At the shot point: a hold of 1 frame (6 on even rows), 15 frames
    // unchanged, 15 frames to full size and opacity.
    // The aim of the scene's start left it marked: taken down first.
    cell->HideMarker();
    cell->ShowMarker(cell->mColumn, cell->mRow);
    int hold = 1 + (cell->mRow % 2 == 0 ? 5 : 0);
    std::vector<float> scale(1), alpha(1);
    float markerLow = 100, markerHigh = -100;
    bool wasFlying = false;
    for (int update = 1; update <= hold + 40; ++update)
    {
        Tick(1);
        scale.push_back(cell->mParams[PARAM_SCALE_X]);
        alpha.push_back(cell->mParams[PARAM_ALPHA]);
        // The update that enters the flight key still shows the start key.
        ObjBase* marker = cell->mMarker;
        bool flying = marker->IsActive() && marker->mCurrentKeyFrame == cell->mMarkerKeys[0];
        if (flying && wasFlying)
        {
            float s = marker->mParams[PARAM_SCALE_X] - marker->mBaseParams[PARAM_SCALE_X];
            markerLow = std::min(markerLow, s);
            markerHigh = std::max(markerHigh, s);
        }
        wasFlying = flying;
    }
    for (int update = 1; update <= hold + 16; ++update)
        EXPECT_FLOAT_EQ(scale[update], 0) << update;
    EXPECT_NEAR(scale[hold + 24], 0.5f, 0.08f) << "half way";
    EXPECT_NEAR(alpha[hold + 24], 0.5f, 0.08f);
    for (int update = hold + 31; update <= hold + 40; ++update)
    {
        EXPECT_FLOAT_EQ(scale[update], 1) << update;
        EXPECT_FLOAT_EQ(alpha[update], 1) << update;
    }
    // The fly: 0.45 above its own size with a wobble of 0.45 x 0.2.
    EXPECT_GE(markerLow, 0.45f - 0.09f - 1e-4f);
    EXPECT_LE(markerHigh, 0.45f + 0.09f + 1e-4f);
    EXPECT_GT(markerHigh - markerLow, 0.1f);

    // A cell never highlighted fills at full size: its picture does not
    // take the net's scale of 0.
    FillObj* other = CellAt(20, 20).fill;
    ASSERT_FLOAT_EQ(other->mParams[PARAM_SCALE_X], 0);
    StartFillWave();
    other->QueueFill(20, 20);
    Tick(30);
    EXPECT_FLOAT_EQ(other->mPicture->mWorldParams[PARAM_SCALE_X],
                    other->mPicture->mParams[PARAM_SCALE_X] * mLevel->mWorldParams[PARAM_SCALE_X]);
    EXPECT_GT(other->mPicture->mWorldParams[PARAM_SCALE_X], 0.5f);
}
