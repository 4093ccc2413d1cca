// The framed windows' opening and the map's pulsing head dot, stepped update
// by update: each window pops in from scale 1.3 with a small wobble (its
// buttons, and so their hit boxes, with it) and rests at 1; the head dot
// pulses around its base + 0.7. The opening frames are written every 2
// updates below "frontend-frames".
#include "tests/game/frontend/FrontEndFixture.h"

#include <algorithm>
#include <functional>

#include "game/frontend/HighScore.h"
#include "game/frontend/InGameMenu.h"
#include "game/frontend/Map.h"
#include "game/frontend/NewUser.h"
#include "game/frontend/Options.h"
#include "game/frontend/UserSelect.h"
#include "game/level/LevelObj.h"

namespace
{
class WindowTrace : public FrontEndFixture
{
protected:
    void TearDown() override
    {
        SetCurrentLevel(nullptr);
        delete mLevel;
        mLevel = nullptr;
        FrontEndFixture::TearDown();
    }
    LevelObj* mLevel = nullptr;
};
} // namespace

TEST_F(WindowTrace, FramedWindowsPopInFromAThirdLargerWithASmallWobble)
{
    struct Case
    {
        const char* mName;
        std::function<QBWindow*()> mOpen;
    } cases[] = {
        {"new-player",
         [] {
             NewUser* w = new NewUser(2);
             w->Open(nullptr);
             return w;
         }},
        {"player-selection", [] { return new UserSelect(); }},
        {"options", [] { return new Options(); }},
        {"high-scores", [] { return new HighScore(); }},
        {"in-level-menu", [] { return new InGameMenu(); }},
    };
    // The in-level menu wants a level to freeze.
    mLevel = new LevelObj();
    mLevel->Deactivate(mLevel);
    SetCurrentLevel(mLevel);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        CreateProfile(-1, "Kiki");
        QBWindow* window = c.mOpen();
        // 0.3 (1 - t) + 0.33 sin(pi t) above the base scale 1: 1.3 at the
        // start, about 1.49 at its peak, 1 at the end.
        float first = 0, peak = 0, okPeak = 0;
        for (int update = 1; update <= 26; ++update)
        {
            Tick();
            if (update % 2 == 0)
                SaveFrame(std::string("open-") + c.mName + "-" + std::to_string(update));
            float scale = window->mParams[PARAM_SCALE_X];
            EXPECT_FLOAT_EQ(scale, window->mParams[PARAM_SCALE_Y]) << update;
            if (update == 1)
                first = scale;
            peak = std::max(peak, scale);
            if (window->mOkButton != nullptr) // the in-level menu has buttons of its own
                okPeak = std::max(okPeak, window->mOkButton->mWorldParams[PARAM_SCALE_X] /
                                              window->mParent->mWorldParams[PARAM_SCALE_X]);
        }
        EXPECT_NEAR(first, 1.3f, 0.02f);
        EXPECT_GT(peak, 1.45f) << "the wobble";
        EXPECT_LT(peak, 1.5f);
        EXPECT_LT(okPeak, 1.5f) << "the OK button's hit box grows with the window, no more";
        EXPECT_FLOAT_EQ(window->mParams[PARAM_SCALE_X], 1) << "at rest";
        EXPECT_FLOAT_EQ(window->mParams[PARAM_ALPHA], 1);
        Tick(300);
        EXPECT_FLOAT_EQ(window->mParams[PARAM_SCALE_X], 1) << "still at rest";
        delete window;
    }
}

TEST_F(WindowTrace, MapHeadDotPulsesAroundItsBasePlusSevenTenths)
{
    Map* map = new Map();
    map->SetProgress(-1, 0);
    Tick(51);
    ASSERT_EQ(map->mDotsUsed, 1);
    ObjBase* dot = map->mDots[0];
    float base = dot->mBaseParams[PARAM_SCALE_X];
    // Two pulses: 40 frames at base + 0.7 with the wobble of size 0.7, then
    // 30 frames at base + 0.7.
    float low = 100, high = -100, sum = 0;
    for (int update = 0; update < 140; ++update)
    {
        Tick();
        float scale = dot->mParams[PARAM_SCALE_X] - base;
        low = std::min(low, scale);
        high = std::max(high, scale);
        sum += scale;
    }
    EXPECT_LE(high, 0.7f + 0.7f + 1e-3f);
    EXPECT_GT(high, 1.3f);
    EXPECT_GE(low, -1e-3f);
    EXPECT_NEAR(sum / 140, 0.7f, 0.15f) << "it pulses around base + 0.7";
    SaveFrame("map-head-dot");
    delete map;
}
