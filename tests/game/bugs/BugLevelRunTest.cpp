// Seeded, scripted runs of the bugs of levels 4, 20 and 120 on their own
// fields, in the game's order: the layout seeded with the level, the bug
// budget drawn after it, the bugs made and placed, then play with a fill
// that kills bugs at rising combo scores. The same run twice ends the same.
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "BugFixture.h"
#include "framework/graphics/ImageLib.h"
#include "game/level/FieldLayout.h"
#include "game/shell/GameRandom.h"
#include "tests/game/level/PlayerLevelScene.h"

using namespace BugTests;

namespace
{
class BugLevelRun : public PlayerLevelScene
{
protected:
    // Lays out level L as the game does and makes and places its bugs.
    void StartLevel(int level)
    {
        gCurrentPlayer->mLevel = level;
        gCurrentPlayer->mHasCompletedLevel = 1;
        SeedGameRandom(static_cast<uint32_t>(level) + 93136740u);
        FieldLayout& layout = mLevel->mLayout;
        layout.ResetGrid();
        if (level < 5)
        {
            char path[256];
            std::snprintf(path, sizeof(path), "%s/content/images/levels/level_%02d.png", QUOBBLE_BINARY_DIR,
                          level + 1);
            std::unique_ptr<ImageLib::Image> picture(ImageLib::GetImage(path, false));
            ASSERT_TRUE(picture) << path;
            layout.ApplyPicture(picture->mBits, picture->mWidth, picture->mHeight);
        }
        else
        {
            layout.GenerateLayout(level);
        }
        layout.MarkInteriorCells();
        layout.ClassifyBorderCells();
        const int shapes[4] = {PIPE_NONE, PIPE_CORNER, PIPE_HORIZONTAL, PIPE_VERTICAL};
        for (GridCell& cell : gGrid)
        {
            int kind = BaseCellKind(cell.column, cell.row);
            cell.pipe->mShape = shapes[kind >= 1 && kind <= 3 ? kind : 0];
            if (cell.pipe->mShape != PIPE_NONE)
                cell.pipe->Activate(cell.pipe, true);
            else
                cell.pipe->Deactivate(cell.pipe);
        }
        RebuildAllLinks();
        SeedRuntimeRand(1);
        ShuffleIndices(kGridColumns, mLevel->mShuffledColumns);
        ShuffleIndices(kGridRows, mLevel->mShuffledRows);
        mLevel->mPlayLayer = mLevel;
        ResetBugGlobals();
        mLevel->ComputeBugBudget();
        mLevel->PlaceLevelBugs();
        Tick(1); // bugs that found no cell are gone
    }

    // Bugs of each kind the budget's lists ask for, groups counted whole.
    std::map<int, int> KindsAskedFor()
    {
        const BugBudget& budget = mLevel->mBugBudget;
        std::map<int, int> kinds;
        auto add = [&kinds](int kind) {
            int n = kind == BUG_ANT ? 6 : kind == BUG_CATERPILLAR ? 18 : kind == BUG_CENTIPEDE ? 16 : 1;
            kinds[kind == BUG_MOTH ? BUG_FLY : kind] += n; // a moth stores the fly's kind
        };
        for (int i = 0; i < budget.MadeFlyerCount(); ++i)
            add(budget.mFlyers[i]);
        for (int i = 0; i < budget.MadeCrawlerCount(); ++i)
            add(budget.mCrawlers[i]);
        return kinds;
    }

    std::map<int, int> KindsPlaced()
    {
        std::map<int, int> kinds;
        for (int i = 0; BugObj* bug = BugObj::RegistryAt(i); ++i)
        {
            EXPECT_TRUE(bug->mPlaced);
            ++kinds[bug->mBugKind];
        }
        return kinds;
    }

    // Where every bug is after n frames. (The generator's state is not
    // compared: effects and panels left in the scene by an earlier level of
    // the same test draw from it too.)
    std::string Play(int frames)
    {
        Tick(frames);
        std::string state = "live " + std::to_string(gLiveBugCount);
        for (int i = 0; BugObj* bug = BugObj::RegistryAt(i); ++i)
            state += " " + std::to_string(bug->mBugKind) + "@" + std::to_string((int)bug->mParams[PARAM_X]) + "," +
                     std::to_string((int)bug->mParams[PARAM_Y]);
        return state;
    }
};
} // namespace

TEST_F(BugLevelRun, BugsArePlacedAsTheBudgetSays)
{
    for (int level : {4, 20, 120})
    {
        SCOPED_TRACE(level);
        StartLevel(level);
        EXPECT_EQ(KindsPlaced(), KindsAskedFor());
        EXPECT_GT(gLiveBugCount, 0);
        BugObj::RetireAll();
        Tick(60);
    }
}

TEST_F(BugLevelRun, AFillKillsTheBugsAroundItAtRisingComboScores)
{
    StartLevel(20);
    Play(200);
    int score = mMonkey->mScore;
    ResetCombo();
    for (GridCell& cell : gGrid)
        cell.fill->mKilling = IsSquareInField(cell.column, cell.row);
    Tick(1);
    for (GridCell& cell : gGrid)
        cell.fill->mKilling = false;
    int kills = gKillCombo;
    EXPECT_GT(kills, 3);
    EXPECT_EQ(mMonkey->mScore - score, 100 * kills * (kills + 1) / 2);
}

TEST_F(BugLevelRun, TheSameScriptPlaysTheSameWay)
{
    std::map<int, std::string> first;
    for (int level : {4, 20, 120})
    {
        StartLevel(level);
        first[level] = Play(1500);
        BugObj::RetireAll();
        Tick(60);
    }
    for (int level : {4, 20, 120})
    {
        StartLevel(level);
        EXPECT_EQ(Play(1500), first[level]) << level;
        BugObj::RetireAll();
        Tick(60);
    }
}
