// The player selection and the new-player window: renaming through Enter
// and through OK under one check, deleting, the free row, and typed names
// (15 characters, trimmed, unique without regard to case).
#include "tests/game/frontend/FrontEndFixture.h"

#include "game/frontend/AskWin.h"
#include "game/frontend/NewUser.h"
#include "game/frontend/UserSelect.h"
#include "game/level/Player.h"
#include "game/shell/ObjString.h"

namespace
{
class PlayerWindows : public FrontEndFixture
{
protected:
    void SetUp() override
    {
        FrontEndFixture::SetUp();
        Clear();
    }
    void TearDown() override
    {
        Clear();
        FrontEndFixture::TearDown();
    }
    static void Clear()
    {
        while (FindFreeProfileSlot() != 0)
            DeleteProfile(0);
    }
    // One character an update, or all of them between two updates (a fast
    // typist, a text of several letters in one input event).
    // '\b' is the Backspace key (its key press, then its character, as the
    // window sends them), '<' and '>' the arrow keys.
    void Type(const std::string& theText, bool theAtOnce = false)
    {
        for (char c : theText)
        {
            if (c == '<' || c == '>')
                SetKeyCode(c == '<' ? 37 : 39);
            else
            {
                if (c == '\b')
                    SetKeyCode(8);
                SetTypedChar(c);
            }
            if (!theAtOnce)
                Tick();
        }
        if (theAtOnce)
            Tick();
    }
    void Key(int theCode, int theTimes = 1)
    {
        for (int i = 0; i < theTimes; ++i)
        {
            SetKeyCode(theCode);
            Tick();
        }
    }
    static std::string Lines(AskWin* theBox)
    {
        return theBox ? std::string(theBox->mFirstText) + " / " + theBox->mSecondText : "";
    }
};
} // namespace

// OK refuses short names and excludes the edited profile from the name
// check; Enter takes any length, checks every profile and always ends the
// editing.
TEST_F(PlayerWindows, RenameByEnterAndByOk)
{
    struct Case
    {
        const char* mTyped;
        bool mEnter;
        const char* mMessage; // "" for none
        const char* mNameAfter;
        bool mAtOnce = false; // typed with the Enter between two updates
    } cases[] = {
        {"Jo", false, "", "Jo"},
        {"Jo", true, "", "Jo"},
        {"Jo", true, "", "Jo", true},
        {"J", false, "NAME IS TOO / SHORT!", "Kiki"},
        {"J", true, "", "J"},
        {"Kiki", true, "NAME IS ALREADY / USED!", "Kiki"}, // its own name again
        {"Kiki", false, "", "Kiki"},
        {"bo", true, "NAME IS ALREADY / USED!", "Kiki"},
        {"bo", true, "NAME IS ALREADY / USED!", "Kiki", true},
        {"BO", false, "NAME IS ALREADY / USED!", "Kiki"},
        {"  Max  ", true, "", "Max"},
        {"Jox\b<J", true, "", "JJo", true}, // keys and letters of one update in order
        // A letter the font lacks is said at once and the name stays.
        {"J\xE9", false, "NAMES TAKE ONLY / A-Z, 0-9, SPACE", "Kiki"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "'" << c.mTyped << "' by " << (c.mEnter ? "Enter" : "OK")
                                        << (c.mAtOnce ? " at once" : ""));
        Clear();
        CreateProfile(-1, "Bo");
        CreateProfile(-1, "Kiki");
        UserSelect* window = new UserSelect();
        Tick(30);
        ASSERT_EQ(window->mSelected, 1);
        ClickOn(window->mRenameButton);
        ASSERT_TRUE(window->mEditing);
        Key(8, 4);
        if (c.mAtOnce)
            Type(std::string(c.mTyped) + "\r", true);
        else
            Type(c.mTyped);
        if (c.mEnter && !c.mAtOnce)
            Type("\r");
        else
            ClickOn(window->mOkButton);
        Tick();
        EXPECT_EQ(Lines(window->mMessage), c.mMessage);
        EXPECT_STREQ(ProfileName(1), c.mNameAfter);
        EXPECT_STREQ(ProfileName(0), "Bo");
        if (c.mEnter)
        {
            EXPECT_FALSE(window->mEditing) << "Enter ends the editing";
            EXPECT_EQ(window->mSelected, 1) << "and selects the row again";
        }
        if (!c.mEnter && !*c.mMessage)
        {
            Tick(12);
            EXPECT_EQ(window->GetState(), QBWINDOW_CLOSED) << "OK takes the profile and closes";
            EXPECT_EQ(CurrentProfileIndex(), 1);
        }
        else
            EXPECT_EQ(window->GetState(), QBWINDOW_OPEN);
        delete window;
    }
}

TEST_F(PlayerWindows, AnotherRowAbandonsTheRename)
{
    CreateProfile(-1, "Bo");
    CreateProfile(-1, "Kiki");
    UserSelect* window = new UserSelect();
    Tick(30);
    ClickOn(window->mRenameButton);
    Key(8, 2);
    Type("xx");
    EXPECT_EQ(std::string(window->mNames[1]->mText), "Kixx");
    ClickOn(window->mRows[0]);
    EXPECT_FALSE(window->mEditing);
    EXPECT_EQ(std::string(window->mNames[1]->mText), "Kiki");
    EXPECT_EQ(window->mSelected, 0);
    // Below the free row nothing is selected.
    EXPECT_EQ(window->mFreeSlot, 2);
    ClickOn(window->mRows[5]);
    EXPECT_EQ(window->mSelected, 0);
    delete window;
}

TEST_F(PlayerWindows, DeleteAsksAndMovesTheFreeRow)
{
    const char* names[8] = {"A1", "B2", "C3", "D4", "E5", "F6", "G7", "H8"};
    for (const char* name : names)
        CreateProfile(-1, name);
    UserSelect* window = new UserSelect();
    Tick(30);
    EXPECT_EQ(window->mFreeSlot, -1) << "all eight in use: no free row";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(window->mRows[i]->mParams[PARAM_FRAME], i == window->mSelected ? 2 : 0);
    ClickOn(window->mRows[2]);
    ClickOn(window->mDeleteButton);
    ASSERT_NE(window->mDeleteQuestion, nullptr);
    EXPECT_EQ(Lines(window->mDeleteQuestion), "DELETE PLAYER / ARE YOU SURE?");
    Tick(12);
    ClickOn(window->mDeleteQuestion->mButtons[0]);
    Tick(15);
    EXPECT_EQ(window->mDeleteQuestion, nullptr);
    EXPECT_EQ(ProfileName(2), std::string("D4"));
    EXPECT_EQ(ProfileName(7), nullptr);
    EXPECT_EQ(window->mFreeSlot, 7);
    EXPECT_EQ(window->mRows[7]->mParams[PARAM_FRAME], 1) << "row 7 becomes the free row";
    EXPECT_EQ(std::string(window->mNames[2]->mText), "D4");

    // Nothing selected: delete and cancel only show the message.
    window->DeselectRow();
    ClickOn(window->mCancelButton);
    EXPECT_EQ(Lines(window->mMessage), "YOU MUST SELECT / A PLAYER");
    Tick(12);
    EXPECT_EQ(window->GetState(), QBWINDOW_OPEN);
    delete window;
}

TEST_F(PlayerWindows, NewPlayerNames)
{
    CreateProfile(-1, "Kiki");
    struct Case
    {
        std::string mTyped;
        const char* mCreated; // null: refused with the message
        const char* mMessage;
    } cases[] = {
        {"Banana Bob", "Banana Bob", nullptr},
        {"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNO", nullptr}, // a full name takes no more
        {"Bobx\b<<a>>\bZ", "BaoZ", nullptr},             // edited as typed, in order
        {"   ", nullptr, "YOU NEED TO ENTER / A VALID NAME"},
        {"KIKI", nullptr, "NAME IS ALREADY / USED!"}, // the taken name, in any case
        {" Lu ", "Lu", nullptr},
        {"J", "J", nullptr}, // one character is enough for a new player
        // Characters a name cannot hold are said, not dropped: an accented
        // letter (Windows-1252), a letter outside it (typed as '?'), a sign.
        {"Zo\xEB", nullptr, "NAMES TAKE ONLY / A-Z, 0-9, SPACE"},
        {"Zo?", nullptr, "NAMES TAKE ONLY / A-Z, 0-9, SPACE"},
        {"Bo-b", nullptr, "NAMES TAKE ONLY / A-Z, 0-9, SPACE"},
        {"Bo\x1B\tb", "Bob", nullptr}, // Escape and Tab are no letters
    };
    for (bool atOnce : {false, true})
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mTyped + (atOnce ? " at once" : " one an update"));
        NewUser* window = new NewUser(2);
        window->Open(nullptr);
        Tick(30);
        if (atOnce)
            Type(c.mTyped + "\r", true);
        else
        {
            Type(c.mTyped);
            Type("\r");
        }
        Tick();
        if (c.mCreated)
        {
            EXPECT_EQ(window->mMessage, nullptr);
            EXPECT_STREQ(CurrentProfileName(), c.mCreated);
            Tick(12);
            EXPECT_EQ(window->GetState(), QBWINDOW_CLOSED);
            DeleteProfile(CurrentProfileIndex());
            CreateProfile(0, "Kiki");
        }
        else
        {
            EXPECT_EQ(Lines(window->mMessage), c.mMessage);
            EXPECT_EQ(FindFreeProfileSlot(), 1);
            EXPECT_EQ(window->GetState(), QBWINDOW_OPEN);
        }
        delete window;
    }
}
