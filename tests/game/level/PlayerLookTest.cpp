// Frames of the aim preview and of a rope in flight drawn with the sample
// content, written as PNG below the working folder's look/ for a person to
// open, and checked for the arrows' ink where the rope lies.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlayerLevelScene.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

namespace
{
class Look : public PlayerLevelScene
{
protected:
    bool WithContent() override { return true; }

    // Draws the scene into a 1920 x 1200 picture and writes it.
    std::vector<uint32_t> Frame(const std::string& name)
    {
        Vesk::MemoryImage screen;
        screen.CreateEmpty(1920, 1200);
        {
            Vesk::Graphics g(&screen);
            g.SetColor(Vesk::Color(20, 40, 20, 255));
            g.FillRectangle(0, 0, 1920, 1200);
            SceneDraw(&g);
        }
        std::vector<uint32_t> pixels(screen.GetPixels(), screen.GetPixels() + 1920 * 1200);
        ShellTests::WritePicture(std::string(QUOBBLE_BINARY_DIR) + "/look/" + name, 1920, 1200, pixels);
        return pixels;
    }

    // Pixels within a box around a window point that differ from the
    // background.
    static int Ink(const std::vector<uint32_t>& pixels, int cx, int cy, int half)
    {
        int count = 0;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x)
                if (x >= 0 && y >= 0 && x < 1920 && y < 1200 && (pixels[y * 1920 + x] & 0xFFFFFF) != 0x142814)
                    ++count;
        return count;
    }
};
}

TEST_F(Look, AimPreviewAndRopeInFlight)
{
    AimAt(15, 10);
    Tick(30);
    std::vector<uint32_t> preview = Frame("aim-preview");
    // The monkey at the mouse and the preview arrows at the span's ends.
    EXPECT_GT(Ink(preview, (int)mMonkey->mWorldParams[PARAM_X], (int)mMonkey->mWorldParams[PARAM_Y], 40), 200);
    ObjBase* arrow = mRope->mArrows[0];
    EXPECT_GT(Ink(preview, (int)arrow->mWorldParams[PARAM_X], (int)arrow->mWorldParams[PARAM_Y], 20), 50);

    Player::HandleClick(1);
    Tick(60);
    std::vector<uint32_t> flight = Frame("rope-in-flight");
    ObjBase* part = mRope->mParts[1];
    ASSERT_TRUE(part->IsActive());
    EXPECT_GT(Ink(flight, (int)part->mWorldParams[PARAM_X], (int)part->mWorldParams[PARAM_Y], 10), 20);

    // A flipped, horizontal shot: the arrows point along the row.
    Tick(400);
    AimAt(15, 10);
    Player::HandleClick(-1);
    Player::HandleClick(1);
    Tick(60);
    Frame("rope-across");
}
