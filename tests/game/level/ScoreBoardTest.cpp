#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "PlayerLevelScene.h"
#include "game/level/MonkeyLives.h"
#include "game/level/Pea.h"
#include "game/level/ScoreBoard.h"
#include "game/level/Stats.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/ObjString.h"
#include "game/shell/QBFont.h"

namespace
{
// The sample content's two fonts, loaded once for every text here.
void LoadFonts(GameApp* app)
{
    static QBFont* plain = nullptr;
    static QBFont* red = nullptr;
    if (plain == nullptr)
    {
        plain = LoadQBFont(QUOBBLE_BINARY_DIR "/content/fonts/DerodOzoduRivizeviri52.txt", false);
        red = LoadQBFont(QUOBBLE_BINARY_DIR "/content/fonts/DerodOzoduRivizeviri52_red.txt", false);
    }
    app->mFont = plain;
    app->mRedFont = red;
}

std::string Trimmed(const ObjString* text)
{
    std::string s = text != nullptr && text->mText != nullptr ? text->mText : "";
    size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first);
}

class Board : public PlayerLevelScene
{
protected:
    void SetUp() override
    {
        PlayerLevelScene::SetUp();
        LoadFonts(mApp);
    }
    void TearDown() override
    {
        mApp->mFont = mApp->mRedFont = nullptr;
        PlayerLevelScene::TearDown();
    }
};
}

TEST_F(Board, ScoreTextsHaveThousandsSeparatorsAndNoLeadingZeros)
{
    ScoreBoard* board = MakeBoard();
    ASSERT_NE(board->mScoreText->mText, nullptr);
    const std::pair<int, const char*> cases[] = {
        {0, ""}, {7, "7"}, {1000, "1,000"}, {1234567, "1,234,567"}, {99999999, "99,999,999"},
        {2147483647, "2,147,483,6"}}; // the text holds 11 characters
    for (const auto& [score, text] : cases)
    {
        ScoreBoard::SetScore(score, board);
        EXPECT_EQ(Trimmed(board->mScoreText), text) << score;
    }
    Player::AddScore(55);
    EXPECT_EQ(Trimmed(board->mScoreText), "55"); // the profile's own score
    ScoreBoard::SetFillPercent(7, board);
    EXPECT_STREQ(board->mFillText->mText, "07");
}

TEST_F(Board, BananaIconsPileUpToTwentyFiveAndEachFliesOffOnce)
{
    ScoreBoard* board = MakeBoard();
    for (int i = 0; i < 26; ++i)
        ScoreBoard::AddRavuvoIcon(board);
    EXPECT_EQ(board->mRavuvoIconCount, 25);
    std::set<ObjBase*> thrown;
    for (int i = 0; i < 3; ++i)
    {
        ScoreBoard::ThrowRavuvoIcon(board); // before any has left
        for (ObjBase* icon : board->mRavuvoIcons)
        {
            if (icon->mObjectId == 67)
                thrown.insert(icon);
        }
        EXPECT_EQ(thrown.size(), (size_t)i + 1);
    }
    EXPECT_TRUE(thrown.count(board->mRavuvoIcons[24]));
    EXPECT_TRUE(thrown.count(board->mRavuvoIcons[22]));
}

TEST_F(Board, ProfileValuesAreClampedToTheBoardsPlaces)
{
    mMonkey->mBattleMonkeys = 1000;
    mMonkey->mMonkeyGodStrikes = 77;
    ScoreBoard* board = MakeBoard();
    int monkeys = 0;
    for (MonkeyLives* monkey : board->mMonkeyLives)
        monkeys += monkey != nullptr;
    int balls = 0;
    for (FireBall* ball : board->mFireBalls)
        balls += ball != nullptr;
    EXPECT_EQ(monkeys, 4);
    EXPECT_EQ(balls, 3);
    ScoreBoard::FireBattleMonkeys(board);
    ScoreBoard::LaunchStrikeFireBall(3, board);
    ScoreBoard::LaunchStrikeFireBall(-1, board);
    EXPECT_EQ(ScoreBoard::BattleMonkeyPlaces(-5), 0);
    EXPECT_EQ(ScoreBoard::FireBallPlaces(2), 2);
    EXPECT_EQ(ScoreBoard::ClampUnit(250.0f), 1.0f);
    EXPECT_EQ(ScoreBoard::ClampUnit(-0.5f), 0.0f);
}

TEST_F(Board, NoBattleMonkeysOrStrikesMakeNone)
{
    ScoreBoard* board = MakeBoard();
    for (MonkeyLives* monkey : board->mMonkeyLives)
        EXPECT_EQ(monkey, nullptr);
    for (FireBall* ball : board->mFireBalls)
        EXPECT_EQ(ball, nullptr);
    ScoreBoard::LaunchStrikeFireBall(0, board);
}

TEST_F(Board, DartWithoutABugFliesToTheLeftEdge)
{
    Pea* pea = new Pea();
    Pea::Launch(pea, 300, 100);
    EXPECT_TRUE(pea->IsActive());
    EXPECT_EQ(pea->mTarget, nullptr);
    EXPECT_EQ(pea->mArrivalKey->mValues[PARAM_X], -960);
    EXPECT_GE(pea->mArrivalKey->mValues[PARAM_Y], -300);
    EXPECT_LE(pea->mArrivalKey->mValues[PARAM_Y], 300);
    EXPECT_EQ((int)pea->mFlightKey->GetLength(), 40);
    int frames = 0;
    while (pea->IsActive() && frames < 100)
    {
        Tick(1);
        ++frames;
    }
    EXPECT_FALSE(pea->IsActive());
    EXPECT_LE(frames, 43);
}

TEST_F(Board, ShotIsRefusedWhileTheDartFlies)
{
    mMonkey->mBattleMonkeys = 1;
    ScoreBoard* board = MakeBoard();
    MonkeyLives* monkey = board->mMonkeyLives[0];
    ASSERT_NE(monkey, nullptr);
    EXPECT_FALSE(MonkeyLives::RequestShot(monkey));
    EXPECT_EQ(monkey->mMode, 1);
    monkey->mMode = 0;
    Pea::Launch(monkey->mPea, 0, 0);
    EXPECT_TRUE(MonkeyLives::RequestShot(monkey));
    EXPECT_EQ(monkey->mMode, 0);
}

namespace
{
class StatsPanel : public Board
{
protected:
    ObjString* ValueText(Stats* panel, int id)
    {
        for (ObjBase* child = panel->mFirstChild[LIST_ALL]; child != nullptr; child = child->mNextSibling[LIST_ALL])
        {
            if (child->mObjectId == id && child != panel->mBackground && dynamic_cast<ObjString*>(child) &&
                child->mEventTarget == panel)
                return static_cast<ObjString*>(child);
        }
        return nullptr;
    }
};
}

TEST_F(StatsPanel, NoBunchShowsZerosAndIsClickableFromTheArrowsRow)
{
    ScoreBoard* board = MakeBoard();
    mMonkey->mBunchesThisLevel = 0;
    mMonkey->mFillPercent = 88;
    mMonkey->mArrowsShot = 7;
    mMonkey->mOverFill = 3;
    mMonkey->mLevelBonus = 1300;
    Stats* panel = new Stats(mLevel, 0, 0);
    int frame = 0;
    while (ValueText(panel, 3) == nullptr && frame < 1000)
    {
        Tick(1);
        ++frame;
        if (ValueText(panel, 3) == nullptr)
        {
            EXPECT_FALSE(Stats::IsClickable(panel)) << frame;
        }
    }
    EXPECT_STREQ(ValueText(panel, 1)->mText, "00");
    EXPECT_STREQ(ValueText(panel, 2)->mText, "88");
    for (int i = 0; i < 100 && ValueText(panel, 5) == nullptr; ++i)
        Tick(1);
    Tick(40);
    EXPECT_TRUE(Stats::IsClickable(panel));
    EXPECT_STREQ(ValueText(panel, 3)->mText, "07");
    EXPECT_STREQ(ValueText(panel, 4)->mText, "03");
    EXPECT_STREQ(ValueText(panel, 5)->mText, "1300"); // four digits fit
    for (ObjBase* icon : board->mRavuvoIcons)
        EXPECT_NE(icon->mObjectId, 67);
}

TEST_F(StatsPanel, BunchesCountOnePerFiveFramesAndTheirIconsFly)
{
    ScoreBoard* board = MakeBoard();
    mMonkey->mRavuvosPerBunch = 3;
    for (int percent : {4, 9, 14})
        Player::SetFillPercent(percent);
    ASSERT_EQ(mMonkey->mBunchesThisLevel, 3);
    Stats* panel = new Stats(mLevel, 0, 0);
    ObjString* bananas = ValueText(panel, 1);
    ASSERT_NE(bananas, nullptr);
    std::vector<std::pair<int, std::string>> shown;
    std::string last = bananas->mText;
    for (int frame = 1; frame < 400 && shown.size() < 3; ++frame)
    {
        Tick(1);
        if (last != bananas->mText)
        {
            last = bananas->mText;
            shown.push_back({frame, last});
        }
    }
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].second, "03");
    EXPECT_EQ(shown[1].second, "06");
    EXPECT_EQ(shown[2].second, "09");
    EXPECT_EQ(shown[1].first - shown[0].first, 5);
    EXPECT_EQ(shown[2].first - shown[1].first, 5);
    EXPECT_TRUE(Stats::IsClickable(panel));
    int flying = 0;
    for (ObjBase* icon : board->mRavuvoIcons)
        flying += icon->mObjectId == 67;
    EXPECT_EQ(flying, 3);
    Stats::Finish(panel);
    EXPECT_EQ(board->mRavuvoIconCount, 0);
}

// The monkey follows the pointer over the panel while it waits for the
// click: every row's label and figure draws above its body (so none hides
// under it), and below the closing doors.
TEST_F(StatsPanel, EveryRowReadsOverTheMonkey)
{
    MakeBoard();
    mMonkey->mLevelBonus = 1300;
    Stats* panel = new Stats(mLevel, 0, 0);
    for (int i = 0; i < 400 && ValueText(panel, 5) == nullptr; ++i)
        Tick(1);
    ASSERT_NE(ValueText(panel, 5), nullptr);
    Tick(2);
    float monkey = 0;
    for (ObjBase* part : {static_cast<ObjBase*>(mMonkey), mMonkey->mMachine, mMonkey->mLook})
        monkey = std::max(monkey, part->mWorldParams[PARAM_DEPTH]);
    int texts = 0;
    for (ObjBase* child = panel->mFirstChild[LIST_ALL]; child != nullptr; child = child->mNextSibling[LIST_ALL])
    {
        if (!dynamic_cast<ObjString*>(child))
            continue;
        ++texts;
        SCOPED_TRACE(static_cast<ObjString*>(child)->mText);
        EXPECT_GT(child->mWorldParams[PARAM_DEPTH], monkey);
        EXPECT_LT(child->mWorldParams[PARAM_DEPTH], 502) << "the lowest door";
    }
    EXPECT_EQ(texts, 11) << "five labels, five figures and Click To Continue";
}
