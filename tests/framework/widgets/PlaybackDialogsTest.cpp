// The playback dialogs on their own: the marker list's lines under the
// mouse and the jump dialog's text entry, drawn over a screen.
#include "WidgetTestSupport.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/DemoJumpDialog.h"
#include "framework/widgets/DemoMarkerDialog.h"

using namespace Vesk;

namespace
{
class PlaybackDialog : public testing::Test
{
protected:
    PlaybackDialog() : mManager(&WidgetTest::App())
    {
        mManager.Resize(Rect(0, 0, 400, 300), Rect(0, 0, 400, 300));
        mScreen.CreateEmpty(400, 300);
        mManager.mScreenImage = &mScreen;
    }

    // Draws theDialog alone; QUOBBLE_DIALOG_PNG=folder keeps the picture.
    void Draw(Dialog& theDialog, const char* theName)
    {
        mManager.DirtyAll();
        mManager.DrawScreen();
        if (const char* folder = getenv("QUOBBLE_DIALOG_PNG"))
        {
            ImageLib::Image picture;
            picture.mWidth = mScreen.GetWidth();
            picture.mHeight = mScreen.GetHeight();
            picture.mBits = new uint32_t[picture.mWidth * picture.mHeight];
            std::memcpy(picture.mBits, mScreen.GetPixels(), sizeof(uint32_t) * picture.mWidth * picture.mHeight);
            ImageLib::SavePNG(std::string(folder) + "/" + theName + ".png", &picture);
        }
        (void)theDialog;
    }

    uint32_t PixelOf(int x, int y) { return mScreen.GetPixels()[y * mScreen.GetWidth() + x] & 0xFFFFFF; }

    WidgetManager mManager;
    MemoryImage mScreen;
};
} // namespace

TEST_F(PlaybackDialog, AMarkerLineIsChosenByADoubleClick)
{
    DemoMarkerDialog dialog(-1, {{"boss (00:01:05)", 2500}, {"end (00:00:02)", 2800}});
    dialog.Resize(20, 20, 320, 220);
    mManager.AddWidget(&dialog);
    Draw(dialog, "markers");
    Rect second = dialog.LineRect(1);
    int x = second.mX + 10, y = second.mY + second.mHeight / 2;
    EXPECT_EQ(dialog.LineAt(x, y), 1);
    // the selected line is drawn inverted
    Rect first = dialog.LineRect(0);
    EXPECT_EQ(PixelOf(20 + first.mX + first.mWidth - 2, 20 + first.mY + 1), 0xFFFF00u);
    mManager.MouseDown(20 + x, 20 + y, 1);
    EXPECT_EQ(dialog.mSelected, 1);
    EXPECT_EQ(dialog.mChosenUpdate, -1);
    mManager.MouseUp(20 + x, 20 + y, 1);
    mManager.MouseDown(20 + x, 20 + y, 2);
    EXPECT_EQ(dialog.mChosenUpdate, 2800);
    EXPECT_EQ(dialog.mResult, (int)DIALOG_YES_BUTTON);
    mManager.MouseUp(20 + x, 20 + y, 2);
    mManager.RemoveWidget(&dialog);
}

TEST_F(PlaybackDialog, ALongMarkerListScrollsToTheSelectedLine)
{
    std::vector<DemoMarkerDialog::Line> lines;
    for (int i = 0; i < 40; ++i)
        lines.push_back({"marker " + std::to_string(i), 100 + i});
    DemoMarkerDialog dialog(-1, lines);
    dialog.Resize(20, 20, 320, 220);
    mManager.AddWidget(&dialog);
    for (int i = 0; i < 30; ++i)
        dialog.KeyDown(VK_DOWN);
    EXPECT_EQ(dialog.mSelected, 30);
    Rect shown = dialog.LineRect(30);
    EXPECT_EQ(dialog.LineAt(shown.mX + 5, shown.mY + 2), 30) << "the selected line is in view";
    for (int i = 0; i < 30; ++i)
        dialog.KeyDown(VK_UP);
    EXPECT_EQ(dialog.mFirstShown, 0);
    Draw(dialog, "markers-long");
    mManager.RemoveWidget(&dialog);
}

TEST_F(PlaybackDialog, TheJumpTextIsReplacedThenEdited)
{
    DemoJumpDialog dialog(-1, "1:30");
    dialog.Resize(20, 20, 320, 160);
    mManager.AddWidget(&dialog);
    mManager.SetFocus(&dialog);
    Draw(dialog, "jump-selected");
    EXPECT_TRUE(dialog.mAllSelected);
    for (char c : std::string("2:05x"))
        mManager.KeyChar(c);
    mManager.KeyDown(VK_BACK);
    Draw(dialog, "jump-typed");
    EXPECT_EQ(dialog.mText, "2:05");
    mManager.KeyDown(VK_RETURN);
    EXPECT_EQ(dialog.mResult, (int)DIALOG_YES_BUTTON);
    mManager.RemoveWidget(&dialog);

    struct Case
    {
        const char* mText;
        int mSeconds;
    } cases[] = {{"1:00", 60}, {"1:02:03", 3723}, {"45", 45}, {"", 0}, {"99999999:99", 0x7FFFFFFF / 1000}};
    for (const Case& c : cases)
        EXPECT_EQ(DemoJumpDialog::SecondsOf(c.mText), c.mSeconds) << c.mText;
}
