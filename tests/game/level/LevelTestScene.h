// The player tests' scene: the shell tests' application and fresh scene
// root per test, with the profile globals cleared around each test, and the
// look tests' picture of the drawn scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/level/Player.h"
#include "tests/game/shell/SceneFixture.h"

class LevelTestScene : public ShellTests::SceneTest
{
protected:
    void SetUp() override
    {
        ShellTests::SceneTest::SetUp();
        gCurrentPlayer = nullptr;
        gCurrentPlayerIndex = -1;
        gCurrentLevel = nullptr;
    }

    // Draws the scene over a dark green ground into a 1920 x 1200 picture,
    // written below the build folder as look/name.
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
};
