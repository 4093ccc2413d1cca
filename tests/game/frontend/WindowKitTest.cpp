// The window kit: question window layouts, the answer read twice, hit depths
// restored last-in-first-out whatever order the windows close in, the
// tiled frame, and the corner menu button's cool-down.
#include "tests/game/frontend/FrontEndFixture.h"

#include <array>

#include "game/frontend/AskWin.h"
#include "game/frontend/HitDepthStack.h"
#include "game/frontend/MenuAnim.h"
#include "game/frontend/MenuButton.h"
#include "game/frontend/QBWindow.h"

namespace
{
class WindowKit : public FrontEndFixture
{
};

AskWin* Question(const char* theSecond, int theType)
{
    AskWin* ask = new AskWin();
    ask->Ask(theSecond, "FIRST", theType);
    return ask;
}
} // namespace

TEST_F(WindowKit, QuestionHeightsAndButtons)
{
    struct Case
    {
        const char* mSecond;
        int mType;
        int mRows;
        std::vector<std::array<float, 3>> mButtons; // id, x, y
    } cases[] = {
        {nullptr, ASK_YES_NO, 4, {{100, -212, 112}, {101, 212, 112}}},
        {"SECOND", ASK_YES_NO, 5, {{100, -212, 112}, {101, 212, 112}}},
        {"SECOND", ASK_YES_NO_CANCEL, 7, {{100, -212, 44}, {101, 212, 44}, {120, 0, 210}}},
        {"SECOND", ASK_SINGLE, 5, {{120, 0, 112}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mType << (c.mSecond ? " two lines" : " one line"));
        AskWin* ask = Question(c.mSecond, c.mType);
        EXPECT_EQ(ask->mPanel->mRows, c.mRows);
        EXPECT_EQ(ask->mPanel->mCols, 9);
        ASSERT_EQ(ask->mButtonCount, (int)c.mButtons.size());
        for (size_t i = 0; i < c.mButtons.size(); ++i)
        {
            EXPECT_EQ(ask->mButtons[i]->mObjectId, (int)c.mButtons[i][0]);
            EXPECT_EQ(ask->mButtons[i]->mBaseParams[PARAM_X], c.mButtons[i][1]);
            EXPECT_EQ(ask->mButtons[i]->mBaseParams[PARAM_Y], c.mButtons[i][2]);
        }
        delete ask;
    }
    // Texts are cut to 80 characters.
    std::string longText(120, 'A');
    AskWin* ask = new AskWin();
    ask->Ask(longText.c_str(), longText.c_str(), ASK_YES_NO);
    EXPECT_EQ(std::string(ask->mFirstText), std::string(80, 'A'));
    delete ask;
}

TEST_F(WindowKit, TheAnswerStartsTheCloseOnce)
{
    AskWin* ask = Question("SECOND", ASK_YES_NO);
    Tick(12);
    EXPECT_EQ(ask->GetAnswer(), -1);
    EXPECT_TRUE(ClickOn(ask->mButtons[1]));
    EXPECT_EQ(ask->GetAnswer(), 1);
    Tick(5);
    float scale = ask->mParams[PARAM_SCALE_X];
    EXPECT_EQ(ask->GetAnswer(), 1) << "read again";
    Tick();
    EXPECT_LT(ask->mParams[PARAM_SCALE_X], scale) << "the close goes on, not restarted";
    EXPECT_FALSE(ask->IsClosed());
    Tick(6);
    EXPECT_TRUE(ask->IsClosed());
    delete ask;
}

TEST_F(WindowKit, HitDepthsComeBackLastInFirstOut)
{
    SetMinHitDepth(7);
    // Closed in the order they opened and in the reverse order.
    for (bool reverse : {false, true})
    {
        SCOPED_TRACE(reverse);
        AskWin* first = Question("A", ASK_YES_NO);
        AskWin* second = new AskWin();
        second->SetParent(first, nullptr);
        second->Ask("B", "B", ASK_YES_NO);
        // Each raises it to its world depth when asked: 51, then 50 + 51.
        EXPECT_FLOAT_EQ(GetMinHitDepth(), 101);
        if (reverse)
        {
            second->SetParent(nullptr, nullptr);
            delete first;
            EXPECT_FLOAT_EQ(GetMinHitDepth(), 101) << "the window still open keeps its depth";
            delete second;
        }
        else
        {
            delete second;
            EXPECT_FLOAT_EQ(GetMinHitDepth(), 51);
            delete first;
        }
        EXPECT_FLOAT_EQ(GetMinHitDepth(), 7);
    }

    // A question that closed itself (its event restored the depth) and is
    // deleted later restores nothing a second time.
    AskWin* ask = Question(nullptr, ASK_SINGLE);
    SetMinHitDepth(300);
    HitDepthStack::Raise(this, 400);
    ask->mAnswer = 2;
    ask->GetAnswer();
    Tick(12);
    ASSERT_TRUE(ask->IsClosed());
    EXPECT_FLOAT_EQ(GetMinHitDepth(), 400);
    delete ask;
    EXPECT_FLOAT_EQ(GetMinHitDepth(), 400);
    HitDepthStack::Lower(this);
    EXPECT_FLOAT_EQ(GetMinHitDepth(), 7);
}

TEST_F(WindowKit, FrameTilesAndWindowButtons)
{
    MenuAnim frame(4, 3, 0);
    MenuAnim open(4, 3, 1);
    const int expected[3][4] = {{0, 1, 1, 2}, {3, 4, 4, 5}, {6, 7, 7, 8}};
    const int expectedOpen[3][4] = {{0, 1, 1, 1}, {3, 4, 4, 4}, {6, 7, 7, 7}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
        {
            EXPECT_EQ(frame.TileIndex(col, row), expected[row][col]) << col << "," << row;
            EXPECT_EQ(open.TileIndex(col, row), expectedOpen[row][col]) << col << "," << row;
        }
    EXPECT_FLOAT_EQ(frame.GetCellWidth(), 400);
    EXPECT_FLOAT_EQ(frame.GetCellHeight(), 300);

    struct Case
    {
        int mMode;
        bool mOk, mCancel;
        float mOkX;
    } cases[] = {{0, false, false, 0}, {1, true, false, 0}, {2, true, true, -247}, {5, true, true, -247}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mMode);
        int before = gOpenWindowCount;
        QBWindow* window = new QBWindow();
        EXPECT_EQ(gOpenWindowCount, before + 1);
        window->Open(11, 7, c.mMode, false);
        EXPECT_EQ(window->GetState(), QBWINDOW_OPEN);
        EXPECT_EQ(window->mOkButton != nullptr, c.mOk);
        EXPECT_EQ(window->mCancelButton != nullptr, c.mCancel);
        if (c.mOk)
        {
            EXPECT_EQ(window->mOkButton->mBaseParams[PARAM_X], c.mOkX);
            EXPECT_EQ(window->mOkButton->mBaseParams[PARAM_Y], 223);
        }
        if (c.mCancel)
        {
            Tick(30);
            EXPECT_TRUE(ClickOn(window->mCancelButton));
            Tick(12);
            EXPECT_EQ(window->GetState(), QBWINDOW_CLOSED);
        }
        delete window;
        EXPECT_EQ(gOpenWindowCount, before);
    }
}

TEST_F(WindowKit, MenuButtonCoolsDownForAHundredFrames)
{
    MenuButton* button = new MenuButton();
    button->Activate(button, false);
    int sounds = Plays(58);
    Tick(98);
    EXPECT_TRUE(ClickOn(button)); // frame 99
    EXPECT_FALSE(MenuButton::TakeClick(button)) << "swallowed while cooling down";
    Tick();
    EXPECT_EQ(Plays(58), sounds) << "an ignored click makes no sound";
    ClickOn(button);
    EXPECT_TRUE(MenuButton::TakeClick(button));
    EXPECT_FALSE(MenuButton::TakeClick(button)) << "taken once";
    Tick();
    EXPECT_EQ(Plays(58), sounds + 1);
    Tick(97);
    ClickOn(button);
    EXPECT_FALSE(MenuButton::TakeClick(button));
    Tick();
    ClickOn(button);
    EXPECT_TRUE(MenuButton::TakeClick(button));

    // Hover shows frame 1 outside a level; leaving shows frame 0.
    EXPECT_EQ(button->mParams[PARAM_FRAME], 1);
    EXPECT_TRUE(button->mHovered);
    MoveTo(500, 500);
    Tick();
    EXPECT_EQ(button->mParams[PARAM_FRAME], 0);
    EXPECT_FALSE(button->mHovered);
}
