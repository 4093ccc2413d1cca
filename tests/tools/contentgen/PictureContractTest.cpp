// Every picture the game's loaders ask for exists in main.pak, decodes, and
// has the frame grid its loader cuts it into.
#include "ContentFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
struct Expected
{
    std::string mName;
    int mCellW, mCellH; // 0: the whole picture is one cell
    int mFrames;
};

// What the loaders ask for: name, cell size, frame count.
std::vector<Expected> ExpectedPictures()
{
    std::vector<Expected> list = {
        // Shell and effects.
        {"images/particles", 49, 49, 8}, {"images/fireball", 0, 0, 1}, {"images/bonus_discoball", 96, 96, 6},
        {"images/splat01", 96, 96, 3}, {"images/stat_back", 0, 0, 1}, {"images/reload", 0, 0, 1},
        // Level screen.
        {"images/pipes01", 33, 33, 16}, {"images/netfly", 33, 33, 2}, {"images/cursor_anim", 96, 96, 32},
        {"images/bolt", 0, 0, 1}, {"images/youwin", 971, 95, 2}, {"images/panel_bananas", 0, 0, 1},
        {"images/scoreboard01", 0, 0, 1}, {"images/scoreboard_gems", 161, 66, 4}, {"images/dirt01", 0, 0, 1},
        {"images/tinyleaf", 0, 0, 1}, {"images/bananabunch01", 0, 0, 1}, {"images/monkey_lives1", 96, 96, 28},
        {"images/monkey_lives2", 96, 96, 35}, {"images/monkey_lives3", 96, 96, 50},
        {"images/monkey_lives4", 96, 96, 75}, {"images/monkey_lives5", 96, 96, 36},
        {"images/monkey_machine", 127, 127, 8}, {"images/monkey_idle", 127, 127, 20},
        {"images/monkey_drum", 127, 127, 20}, {"images/monkey_look_up", 127, 127, 10},
        {"images/monkey_look_down", 127, 127, 10}, {"images/monkey_look_left", 127, 127, 10},
        {"images/monkey_look_right", 127, 127, 10}, {"images/monkey_look_spazz", 127, 127, 10},
        {"images/monkey_tangled", 127, 160, 5}, {"images/monkey_falling", 127, 160, 20},
        {"images/monkey_death", 131, 131, 25}, {"images/monkey_speed", 0, 0, 1}, {"images/tooclose", 0, 0, 1},
        {"images/flare", 0, 0, 1}, {"images/rope_arrow_0", 64, 64, 16}, {"images/rope_arrow_1", 64, 64, 16},
        {"images/rope_arrow_2", 64, 64, 16}, {"images/rope_arrow_3", 64, 64, 16}, {"images/arrow_aura", 0, 0, 1},
        {"images/rope_part", 25, 25, 2}, {"images/rope_snap", 0, 0, 1}, {"images/intro/intro_cart", 0, 0, 1},
        {"images/intro/intro_wheel", 0, 0, 1}, {"images/intro/intro_bunch", 0, 0, 1},
        {"images/intro/talk_01", 0, 0, 1}, {"images/intro/talk_02", 0, 0, 1},
        {"images/intro/cartoon_walk", 97, 97, 40}, {"images/intro/cartoon_lookup", 97, 97, 8},
        {"images/intro/cartoon_turn", 97, 97, 12}, {"images/intro/cartoon_desperate", 97, 97, 12},
        {"images/intro/cartoon_lookidol", 97, 97, 12}, {"images/intro/intro_fly", 96, 95, 2},
        {"images/victory/win_backdrop", 0, 0, 1}, {"images/victory/win_trophy", 0, 0, 1},
        {"images/victory/win_sign", 0, 0, 1}, {"images/victory/win_monkeys", 1919, 475, 2},
        {"images/corona1", 0, 0, 1}, {"images/victory/win_heart", 0, 0, 1},
        {"images/victory/win_confetti", 39, 47, 2},
        // Bugs.
        {"images/ant_walk", 96, 73, 30}, {"images/ant_turn", 96, 73, 30}, {"images/ant_dance", 96, 96, 30},
        {"images/beetle_walk", 96, 79, 30}, {"images/beetle_turn", 96, 87, 30}, {"images/beetle_dance", 96, 96, 30},
        {"images/caterpillar_head", 36, 45, 30}, {"images/caterpillar_body", 36, 36, 30},
        {"images/centipede_head", 65, 63, 90}, {"images/centipede_body", 43, 49, 90},
        {"images/centipede_tail", 37, 33, 90}, {"images/dragonfly_idle", 110, 76, 30},
        {"images/dragonfly_windup", 160, 90, 20}, {"images/dragonfly_dart", 114, 66, 6},
        {"images/dragonfly_dance", 160, 86, 30}, {"images/wasp", 95, 95, 30}, {"images/fly_fly", 64, 64, 6},
        {"images/fly_dance", 96, 96, 30}, {"images/moth", 96, 96, 2}, {"images/moth_dance", 96, 96, 30},
        {"images/cockroach_walk", 96, 64, 28}, {"images/rolypoly", 96, 79, 60}, {"images/skeeter_fly", 96, 96, 30},
        {"images/skeeter_dance", 96, 96, 30}, {"images/spinstars", 60, 28, 24}, {"images/monkey_shock_ring", 0, 0, 1},
        // Power-ups and the coin.
        {"images/cocobomb", 0, 0, 1}, {"images/missile", 0, 0, 1}, {"images/cannonball", 0, 0, 1},
        {"images/cannon", 0, 0, 1}, {"images/parrot_fly", 96, 96, 11}, {"images/parrot_walk", 96, 96, 20},
        {"images/parrot_peck", 96, 96, 17}, {"images/bonus_milkdrop", 0, 0, 1}, {"images/drop", 0, 0, 1},
        {"images/bonus_tarzan", 0, 0, 1}, {"images/bonus_paper", 0, 0, 1}, {"images/bonus_zapper", 63, 85, 2},
        {"images/bonus_swatter", 0, 0, 1}, {"images/bonus_mine", 0, 0, 1}, {"images/bonus_ploon", 63, 75, 2},
        {"images/bonus_ploon_ball", 0, 0, 1}, {"images/bonuses", 72, 72, 20},
        // Front end.
        {"images/monkey_trans", 0, 0, 1}, {"images/door_trans", 0, 0, 1}, {"images/loading_text", 1320, 175, 2},
        {"images/init/Kelvex_Logo", 0, 0, 1}, {"images/init/loadscreen", 0, 0, 1},
        {"images/mainmenu_background", 0, 0, 1}, {"images/mainmenu_hut_01", 0, 0, 1},
        {"images/mainmenu_hut_02", 0, 0, 1}, {"images/mainmenu_tree", 0, 0, 1}, {"images/mainmenu_logo", 0, 0, 1},
        {"images/mainmenu_plant_01", 0, 0, 1}, {"images/mainmenu_plant_02", 0, 0, 1},
        {"images/mainmenu_plant_03", 0, 0, 1}, {"images/mainmenu_plants", 0, 0, 1},
        {"images/mainmenu_vines_01", 0, 0, 1}, {"images/mainmenu_vines_02", 0, 0, 1},
        {"images/mainmenu_rays", 0, 0, 1}, {"images/mainmenu_fog", 0, 0, 1},
        {"images/mainmenu_chimney_smoke", 221, 362, 3}, {"images/mainmenu_buttons", 265, 130, 5},
        {"images/mainmenu/mainmenu_sign", 0, 0, 1}, {"images/menu/menutiles1", 100, 100, 9},
        {"images/menu/ask_yesno", 179, 131, 2}, {"images/menu/usrsel_buttons", 359, 103, 4},
        {"images/menu/ask_cancel", 0, 0, 1}, {"images/menu_button", 123, 75, 2},
        {"images/menu/inputback", 800, 65, 3}, {"images/menu/slider", 0, 0, 1}, {"images/menu/sliderbar", 0, 0, 1},
        {"images/menu/checkbox", 63, 63, 2}, {"images/menu/ingame_buttons", 359, 103, 3},
        {"images/help/help_topleft", 0, 0, 1}, {"images/help/help_topright", 0, 0, 1},
        {"images/help/help_bottom", 0, 0, 1},
        // Village, slot machine and map.
        {"images/meta/meta_back", 0, 0, 1}, {"images/meta/meta_monkey", 0, 0, 1}, {"images/meta/meta_arrow", 0, 0, 1},
        {"images/meta/soldout", 0, 0, 1}, {"images/meta/meta_icon_sold", 0, 0, 1},
        {"images/meta/panel_done", 0, 0, 1}, {"images/meta/meta_intro", 0, 0, 1},
        {"images/meta/meta_casino", 179, 135, 2}, {"images/meta/meta_pricetags", 220, 100, 6},
        {"images/meta/meta_leisure1", 247, 269, 2}, {"images/meta/meta_leisure2", 321, 455, 2},
        {"images/meta/meta_military1", 0, 0, 1}, {"images/meta/meta_military2", 317, 329, 3},
        {"images/meta/meta_military3", 321, 333, 3}, {"images/meta/meta_flightschool1", 289, 349, 3},
        {"images/meta/meta_flightschool2", 375, 351, 3}, {"images/meta/meta_flightschool3", 429, 411, 3},
        {"images/meta/meta_greenhouse1", 0, 0, 1}, {"images/meta/meta_greenhouse2", 0, 0, 1},
        {"images/meta/meta_greenhouse3", 423, 263, 3}, {"images/meta/meta_weather_rain", 87, 77, 3},
        {"images/meta/meta_weather_tornado", 107, 107, 3}, {"images/meta/meta_weather_earthquake", 97, 83, 3},
        {"images/slot/slot_machine", 0, 0, 1}, {"images/slot/slot_symbols", 224, 192, 7},
        {"images/slot/slot_win", 963, 201, 2}, {"images/slot/slot_spin", 283, 283, 4},
        {"images/slot/slot_numbers", 63, 73, 10}, {"images/slot/slot_shine", 256, 192, 4},
        {"images/map/map", 0, 0, 1}, {"images/map/map_play", 0, 0, 1}, {"images/map/map_X", 0, 0, 1},
        {"images/map/map_dot", 35, 35, 3},
    };
    const char* buildings[] = {"leisure", "house", "military", "shotspeed", "spearcraft",
                               "helper", "flightschool", "greenhouse", "weather", "idol"};
    for (const char* b : buildings)
    {
        bool two = std::string(b) == "leisure" || std::string(b) == "spearcraft";
        list.push_back({std::string("images/meta/meta_icon_") + b, 229, 229, two ? 2 : 3});
    }
    for (const char* b : {"house", "shotspeed", "spearcraft", "helper", "weather", "idol"})
        for (int level = 1; level <= 3; ++level)
            list.push_back({std::string("images/meta/meta_") + b + std::to_string(level), 0, 0, 1});
    for (const char* m : {"leisure", "house", "military", "petshop", "greenhouse", "idol"})
        list.push_back({std::string("images/meta/metamonkey_") + m, 63, 63, 3});
    char name[96];
    for (int i = 1; i <= 14; ++i)
    {
        std::snprintf(name, sizeof(name), "images/map/map_icon%02d", i);
        list.push_back({name, 0, 0, 1});
    }
    for (int i = 1; i <= 9; ++i)
    {
        std::snprintf(name, sizeof(name), "images/walkthru/text%02d", i);
        list.push_back({name, 0, 0, 1});
    }
    // Backdrop numbers 1..18 (sections 0..17).
    for (int i = 1; i <= 18; ++i)
    {
        std::snprintf(name, sizeof(name), "images/backdrops/background%02d", i);
        list.push_back({name, 0, 0, 1});
        std::snprintf(name, sizeof(name), "images/backdrops/ground_%02d", i);
        list.push_back({name, 0, 0, 1});
    }
    return list;
}

void PrintTo(const Expected& e, std::ostream* os)
{
    *os << e.mName << " " << e.mCellW << "x" << e.mCellH << " x" << e.mFrames;
}

class PictureContract : public ::testing::TestWithParam<Expected>
{
};

TEST_P(PictureContract, DecodesWithTheLoadersFrameGrid)
{
    const Expected& e = GetParam();
    ASSERT_TRUE(ContentFixture::InArchive(e.mName + ".png")) << e.mName;
    auto picture = ContentFixture::Picture(e.mName);
    ASSERT_NE(picture, nullptr) << e.mName << " does not decode";
    if (e.mCellW > 0)
    {
        // The loader's grid: columns = width / cell, rows = height / cell.
        EXPECT_EQ(picture->mWidth % e.mCellW, 0) << e.mName;
        EXPECT_EQ(picture->mHeight % e.mCellH, 0) << e.mName;
        int columns = picture->mWidth / e.mCellW, rows = picture->mHeight / e.mCellH;
        EXPECT_GE(columns, 1) << e.mName;
        EXPECT_GE(columns * rows, e.mFrames) << e.mName;
    }
}

TEST_P(PictureContract, EveryFrameThePlayersSeeHasInk)
{
    // A frame the game plays but the sheet left blank shows as a flicker of
    // nothing. Ink: a pixel that is not transparent, nor black on an
    // additively drawn (opaque black) sheet.
    const Expected& e = GetParam();
    auto picture = ContentFixture::Picture(e.mName);
    ASSERT_NE(picture, nullptr) << e.mName;
    int cellW = e.mCellW > 0 ? e.mCellW : picture->mWidth;
    int cellH = e.mCellH > 0 ? e.mCellH : picture->mHeight;
    int columns = picture->mWidth / cellW;
    ASSERT_GE(columns, 1) << e.mName;
    for (int frame = 0; frame < e.mFrames; ++frame)
    {
        int left = frame % columns * cellW, top = frame / columns * cellH;
        bool ink = false;
        for (int y = top; y < top + cellH && y < picture->mHeight && !ink; ++y)
            for (int x = left; x < left + cellW && !ink; ++x)
            {
                uint32_t pixel = picture->mBits[static_cast<size_t>(y) * picture->mWidth + x];
                ink = (pixel >> 24) != 0 && (pixel >> 24 != 255 || (pixel & 0xFFFFFF) != 0);
            }
        EXPECT_TRUE(ink) << e.mName << " frame " << frame << " of " << e.mFrames << " is blank";
    }
}

TEST_P(PictureContract, HasNoAlphaCompanion)
{
    // A "_" companion would replace the picture's own alpha.
    const std::string& name = GetParam().mName;
    size_t slash = name.rfind('/');
    for (const std::string& companion : {name.substr(0, slash + 1) + "_" + name.substr(slash + 1), "_" + name})
        EXPECT_FALSE(ContentFixture::InArchive(companion + ".png")) << companion;
}

INSTANTIATE_TEST_SUITE_P(Content, PictureContract, ::testing::ValuesIn(ExpectedPictures()),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             std::string n = info.param.mName.substr(7);
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return n;
                         });

TEST(PictureSizes, PicturesWhoseSizeTheLayoutFixes)
{
    struct Case
    {
        const char* mName;
        int mWidth, mHeight; // 0: not fixed
        int mMinWidth;
    };
    const Case cases[] = {
        {"images/door_trans", 384, 0, 0},          // five panels span 1920
        {"images/menu/menutiles1", 300, 300, 0},   // nine 100 x 100 tiles
        {"images/menu/slider", 0, 0, 400},         // the knob moves +-200
        {"images/backdrops/background01", 1920, 1200, 0},
        {"images/meta/meta_back", 1920, 1200, 0},
        {"images/reload", 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        auto picture = ContentFixture::Picture(c.mName);
        ASSERT_NE(picture, nullptr) << c.mName;
        if (c.mWidth)
        {
            EXPECT_EQ(picture->mWidth, c.mWidth) << c.mName;
        }
        if (c.mHeight)
        {
            EXPECT_EQ(picture->mHeight, c.mHeight) << c.mName;
        }
        EXPECT_GE(picture->mWidth, c.mMinWidth) << c.mName;
    }
}

TEST(PictureSizes, FillPicturesAreSquareWithinTheStripLimit)
{
    char name[64];
    for (int i = 1; i <= 18; ++i)
    {
        std::snprintf(name, sizeof(name), "images/fills/fill_%02d", i);
        auto picture = ContentFixture::Picture(name);
        ASSERT_NE(picture, nullptr) << name;
        int n = picture->mWidth / 31;
        EXPECT_EQ(picture->mWidth, picture->mHeight) << name;
        EXPECT_EQ(picture->mWidth % 31, 0) << name;
        EXPECT_GE(n, 1) << name;
        EXPECT_LE(n * n, 256) << name; // a strip holds at most 256 frames
    }
}

TEST(PictureSizes, LoadingScreenLeavesTheBarAreasClear)
{
    auto picture = ContentFixture::Picture("images/init/loadscreen");
    ASSERT_NE(picture, nullptr);
    int cx = picture->mWidth / 2, cy = picture->mHeight / 2;
    const int areas[2][4] = {{-722, 54, 693, 364}, {-571, 478, 578, 576}};
    for (const auto& a : areas)
        for (int y = cy + a[1]; y < cy + a[3]; y += 7)
            for (int x = cx + a[0]; x < cx + a[2]; x += 7)
                ASSERT_EQ(picture->mBits[y * picture->mWidth + x] >> 24, 0u) << "opaque at " << x << "," << y;
    // And the screen around them is drawn.
    EXPECT_EQ(picture->mBits[10 * picture->mWidth + 10] >> 24, 255u);
}

TEST(PictureSizes, StripsHaveTransparentGrounds)
{
    // Strips are drawn over the scene: the corners of their first cells are
    // see-through.
    for (const char* name : {"images/ant_walk", "images/monkey_idle", "images/pipes01", "images/bonuses"})
    {
        auto picture = ContentFixture::Picture(name);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->mBits[0], 0u) << name;
    }
}
} // namespace
