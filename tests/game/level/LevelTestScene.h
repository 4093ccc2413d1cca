// The player tests' scene: the shell tests' application and fresh scene
// root per test, with the profile globals cleared around each test.
#pragma once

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
};
