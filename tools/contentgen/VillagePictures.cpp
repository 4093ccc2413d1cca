// The monkey village (buildings, their icons and figures, price tags), the
// banana slot machine and the section map.
#include "tools/contentgen/Painter.h"
#include "tools/contentgen/PictureCatalog.h"
#include "tools/contentgen/Scenery.h"

#include <cmath>
#include <cstdio>

using namespace Paint;

namespace
{
enum Building
{
    Leisure,
    House,
    Military,
    ShotSpeed,
    SpearCraft,
    Helper,
    FlightSchool,
    Greenhouse,
    Weather,
    Idol,
};

const char* kBuildingNames[10] = {"leisure", "house",        "military",   "shotspeed", "spearcraft",
                                  "helper",  "flightschool", "greenhouse", "weather",   "idol"};

// One building at a level (1..3), animated by theTick (0..1).
void DrawBuilding(cairo_t* cr, double w, double h, int kind, int level, double tick)
{
    Rgb walls[10] = {{0.85, 0.6, 0.4}, {0.75, 0.55, 0.3}, {0.5, 0.5, 0.45}, {0.7, 0.45, 0.3}, {0.6, 0.5, 0.35},
                     {0.8, 0.65, 0.45}, {0.55, 0.6, 0.75}, {0.6, 0.8, 0.65}, {0.6, 0.65, 0.8}, {0.55, 0.55, 0.5}};
    double scale = 0.7 + 0.1 * level;
    double bw = w * scale, bh = h * scale;
    double x = (w - bw) / 2, y = h - bh - 4;
    switch (kind)
    {
    case Greenhouse:
        Ellipse(cr, w / 2, y + bh * 0.6, bw * 0.45, bh * 0.45);
        cairo_rectangle(cr, x, y + bh * 0.6, bw, bh * 0.4);
        SetColor(cr, {0.75, 0.95, 0.85}, 0.75);
        cairo_fill(cr);
        Ellipse(cr, w / 2, y + bh * 0.6, bw * 0.45, bh * 0.45);
        Outline(cr, 3, {0.2, 0.4, 0.3});
        for (int i = 0; i < 3 + level; ++i)
            Painter::Bush(cr, x + bw * (i + 0.5) / (3 + level), y + bh * 0.95, bh * 0.25, {0.2, 0.6, 0.2}, i + level * 10);
        break;
    case Idol:
        RoundRect(cr, x + bw * 0.2, y + bh * 0.1, bw * 0.6, bh * 0.85, bw * 0.15);
        FillVertical(cr, y, y + bh, {0.7, 0.7, 0.65}, {0.4, 0.4, 0.38});
        Outline(cr, 3);
        Ellipse(cr, x + bw * 0.38, y + bh * 0.35, bw * 0.07, bh * 0.05);
        Ellipse(cr, x + bw * 0.62, y + bh * 0.35, bw * 0.07, bh * 0.05);
        SetColor(cr, {0.3 + 0.7 * tick, 0.2 + 0.6 * tick, 0.1});
        cairo_fill(cr);
        cairo_rectangle(cr, x + bw * 0.35, y + bh * 0.6, bw * 0.3, bh * 0.06);
        SetColor(cr, {0.25, 0.25, 0.25});
        cairo_fill(cr);
        break;
    default:
        Painter::Hut(cr, x, y + bh * 0.1, bw, bh * 0.9, walls[kind], level);
        break;
    }
    // The feature that tells the buildings apart.
    double fx = x + bw * 0.85, fy = y + bh * 0.2;
    switch (kind)
    {
    case Leisure:
        Ellipse(cr, fx, fy, bw * 0.16, bh * 0.06);
        SetColor(cr, {0.95, 0.3, 0.3});
        cairo_fill(cr);
        break;
    case Military:
        cairo_move_to(cr, fx, fy + bh * 0.3);
        cairo_line_to(cr, fx, fy - bh * 0.15);
        cairo_set_line_width(cr, 3);
        SetColor(cr, {0.2, 0.2, 0.2});
        cairo_stroke(cr);
        cairo_move_to(cr, fx, fy - bh * 0.15);
        cairo_line_to(cr, fx + bw * 0.15, fy - bh * (0.1 + 0.03 * std::sin(tick * 2 * M_PI)));
        cairo_line_to(cr, fx, fy - bh * 0.04);
        SetColor(cr, {0.2, 0.4, 0.8});
        cairo_fill(cr);
        break;
    case ShotSpeed:
        for (int i = 3; i >= 1; --i)
        {
            Ellipse(cr, fx, fy + bh * 0.3, bw * 0.04 * i, bw * 0.04 * i);
            SetColor(cr, i % 2 ? Rgb{0.9, 0.1, 0.1} : Rgb{1, 1, 1});
            cairo_fill(cr);
        }
        break;
    case SpearCraft:
        for (int i = 0; i < 3; ++i)
            Painter::Arrow(cr, fx - bw * 0.05 + i * bw * 0.05, fy + bh * 0.5, fx - bw * 0.05 + i * bw * 0.05, fy - bh * 0.1, 3,
                           {0.7, 0.5, 0.3});
        break;
    case Helper:
    {
        MonkeyPose p;
        p.mArmRight = 2.6 * tick + 0.4;
        Painter::Monkey(cr, fx, fy + bh * 0.45, bh * 0.35, p);
        break;
    }
    case FlightSchool:
        Painter::Bug(cr, BugKind::DragonFly, fx - bw * 0.1, fy - bh * 0.05, bw * 0.35, tick * 3);
        break;
    case Weather:
        for (int i = 0; i < 4; ++i)
        {
            double a = tick * M_PI / 2 + i * M_PI / 2;
            cairo_move_to(cr, fx, fy);
            cairo_line_to(cr, fx + std::cos(a) * bw * 0.15, fy + std::sin(a) * bw * 0.15);
        }
        cairo_set_line_width(cr, 5);
        SetColor(cr, {0.95, 0.95, 0.95});
        cairo_stroke(cr);
        break;
    default: break;
    }
    if (level >= 2)
        Painter::BananaBunch(cr, x + bw * 0.12, y + bh * 0.85, bh * 0.15);
}

std::string Meta(const std::string& name)
{
    return "images/meta/" + name;
}

void SlotSymbol(cairo_t* cr, double w, double h, int f)
{
    RoundRect(cr, 6, 6, w - 12, h - 12, 20);
    FillVertical(cr, 6, h - 6, {1, 1, 0.95}, {0.85, 0.85, 0.8});
    Outline(cr, 3);
    double cx = w / 2, cy = h / 2, r = h * 0.36;
    switch (f)
    {
    case 0:
        Painter::BananaBunch(cr, cx, cy - 8, r * 1.5);
        Text(cr, "100", cx, h - 30, 34, {0.9, 0.5, 0.05}, 3);
        break;
    case 1: Painter::BonusSymbol(cr, 2, cx, cy, r); break;
    case 2: Painter::BonusSymbol(cr, 3, cx, cy, r); break;
    case 3: Painter::BonusSymbol(cr, 4, cx, cy, r); break;
    case 4: Painter::BonusSymbol(cr, 14, cx, cy, r); break;
    case 5:
        Painter::BananaBunch(cr, cx - 30, cy - 8, r * 1.2);
        Painter::BananaBunch(cr, cx + 30, cy - 8, r * 1.2);
        Text(cr, "999", cx, h - 30, 34, {0.9, 0.1, 0.1}, 3);
        break;
    default: Painter::BonusSymbol(cr, 18, cx, cy, r); break;
    }
}
} // namespace

void PictureCatalog::AddVillagePictures(std::vector<PictureSpec>& list)
{
    list.push_back(Whole(Meta("meta_back"), 1920, 1200, [](cairo_t* cr, double w, double h, int, int) {
        Scenery::Jungle(cr, w, h, 1);
        // A grassy hillside up to the highest building plots, so every
        // building stands on ground.
        cairo_move_to(cr, 0, h * 0.44);
        cairo_curve_to(cr, w * 0.25, h * 0.30, w * 0.7, h * 0.30, w, h * 0.41);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        FillVertical(cr, h * 0.3, h * 0.72, {0.5, 0.72, 0.3}, {0.45, 0.65, 0.25});
        cairo_rectangle(cr, 0, h * 0.72, w, h * 0.28);
        FillVertical(cr, h * 0.72, h, {0.55, 0.75, 0.3}, {0.4, 0.55, 0.2});
        cairo_new_path(cr);
        cairo_move_to(cr, 0, h * 0.9);
        cairo_curve_to(cr, w * 0.3, h * 0.8, w * 0.6, h * 0.95, w, h * 0.82);
        cairo_set_line_width(cr, 50);
        SetColor(cr, {0.8, 0.68, 0.45});
        cairo_stroke(cr);
        // A bare plot at each building's base point (the village's picture
        // points of the ten building kinds).
        const double plots[10][2] = {{780, 454},  {1274, 448}, {420, 1160}, {970, 612}, {1232, 1170},
                                     {1240, 900}, {270, 925},  {400, 430},  {755, 850}, {540, 670}};
        for (const auto& plot : plots)
        {
            Ellipse(cr, plot[0] * w / 1920, plot[1] * h / 1200, 120, 26);
            SetColor(cr, {0.62, 0.5, 0.3});
            cairo_fill(cr);
        }
    }));
    list.push_back(Whole(Meta("meta_monkey"), 64, 64, [](cairo_t* cr, double w, double h, int, int) {
        Painter::MonkeyHead(cr, w / 2, h / 2 + 2, w * 0.32, MonkeyPose{});
    }));
    list.push_back(Whole(Meta("meta_arrow"), 120, 120, [](cairo_t* cr, double w, double h, int, int) {
        Painter::Arrow(cr, w / 2, 6, w / 2, h - 6, 22, {1, 0.85, 0.1});
    }));
    list.push_back(Whole(Meta("soldout"), 300, 120, [](cairo_t* cr, double w, double h, int, int) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, -0.12);
        RoundRect(cr, -w * 0.45, -h * 0.35, w * 0.9, h * 0.7, 12);
        SetColor(cr, {0.85, 0.1, 0.1});
        cairo_fill_preserve(cr);
        Outline(cr, 5, {1, 1, 1});
        Text(cr, "SOLD OUT", 0, 0, 48, {1, 1, 1}, 0);
        cairo_restore(cr);
    }));
    list.push_back(Whole(Meta("meta_icon_sold"), 229, 229, [](cairo_t* cr, double w, double h, int, int) {
        Ellipse(cr, w / 2, h / 2, w * 0.44, h * 0.44);
        Outline(cr, 10, {0.85, 0.1, 0.1});
        Text(cr, "SOLD", w / 2, h / 2, 60, {0.85, 0.1, 0.1}, 0);
    }));
    list.push_back(Whole(Meta("panel_done"), 250, 110, [](cairo_t* cr, double w, double h, int, int) {
        Painter::Button(cr, 0, 0, w, h, "DONE", {0.2, 0.6, 0.2}, false);
    }));
    list.push_back(Whole(Meta("meta_intro"), 900, 400, [](cairo_t* cr, double w, double h, int, int) {
        Painter::Bubble(cr, 0, 0, w, h, "Welcome to the village! Spend your bananas on buildings and power-ups.");
    }));
    list.push_back(Strip(Meta("meta_casino"), 179, 135, 2, [](cairo_t* cr, double w, double h, int f, int) {
        Painter::WoodBoard(cr, 4, 4, w - 8, h - 8, {0.5, 0.2, 0.35});
        for (int i = 0; i < 10; ++i)
        {
            double x = 14 + (w - 28) * i / 9.0;
            for (double y : {14.0, h - 14})
            {
                Ellipse(cr, x, y, 5, 5);
                SetColor(cr, (i + f) % 2 ? Rgb{1, 0.9, 0.3} : Rgb{0.5, 0.4, 0.2});
                cairo_fill(cr);
            }
        }
        Text(cr, "CASINO", w / 2, h / 2, 36, f ? Rgb{1, 0.9, 0.3} : Rgb{1, 0.6, 0.2}, 4);
    }));
    // Blank tags: the game writes its own word ("BUY") on the one it shows.
    list.push_back(Strip(Meta("meta_pricetags"), 220, 100, 6, [](cairo_t* cr, double w, double h, int f, int) {
        const Rgb colors[6] = {{0.95, 0.85, 0.6}, {0.12, 0.32, 0.1}, {0.85, 0.2, 0.2}, {0.6, 0.6, 0.9},
                               {1, 0.8, 0.2}, {0.5, 0.5, 0.5}};
        cairo_move_to(cr, 30, 8);
        cairo_line_to(cr, w - 8, 8);
        cairo_line_to(cr, w - 8, h - 8);
        cairo_line_to(cr, 30, h - 8);
        cairo_line_to(cr, 6, h / 2);
        cairo_close_path(cr);
        SetColor(cr, colors[f]);
        cairo_fill_preserve(cr);
        Outline(cr, 3);
        Ellipse(cr, 26, h / 2, 6, 6);
        SetColor(cr, {0.3, 0.2, 0.1});
        cairo_fill(cr);
    }));

    // Offer icons: one frame per level the offer brings.
    for (int k = 0; k < 10; ++k)
    {
        int frames = (k == Leisure || k == SpearCraft) ? 2 : 3;
        list.push_back(Strip(Meta(std::string("meta_icon_") + kBuildingNames[k]), 229, 229, frames,
                             [k](cairo_t* cr, double w, double h, int f, int) {
                                 RoundRect(cr, 6, 6, w - 12, h - 12, 30);
                                 FillVertical(cr, 6, h - 6, {0.98, 0.92, 0.7}, {0.85, 0.72, 0.45});
                                 Outline(cr, 4);
                                 DrawBuilding(cr, w * 0.8, h * 0.7, k, f + 1, 0);
                                 for (int i = 0; i <= f; ++i)
                                 {
                                     Star(cr, w * 0.25 + i * 30, h * 0.85, 13, 6, 5);
                                     SetColor(cr, {1, 0.8, 0.1});
                                     cairo_fill_preserve(cr);
                                     Outline(cr, 1.5);
                                 }
                             }));
    }
    // The buildings in the village, one picture per level; a few animate.
    struct Animated
    {
        const char* mName;
        int mKind, mLevel, mW, mH, mFrames;
    };
    const Animated animated[] = {{"meta_leisure1", Leisure, 1, 247, 269, 2},
                                 {"meta_leisure2", Leisure, 2, 321, 455, 2},
                                 {"meta_military2", Military, 2, 317, 329, 3},
                                 {"meta_military3", Military, 3, 321, 333, 3},
                                 {"meta_flightschool1", FlightSchool, 1, 289, 349, 3},
                                 {"meta_flightschool2", FlightSchool, 2, 375, 351, 3},
                                 {"meta_flightschool3", FlightSchool, 3, 429, 411, 3},
                                 {"meta_greenhouse3", Greenhouse, 3, 423, 263, 3}};
    for (const Animated& a : animated)
    {
        int kind = a.mKind, level = a.mLevel;
        list.push_back(Strip(Meta(a.mName), a.mW, a.mH, a.mFrames, [kind, level](cairo_t* cr, double w, double h, int f, int n) {
            DrawBuilding(cr, w, h, kind, level, double(f) / n);
        }));
    }
    const int still[][2] = {{House, 1}, {House, 2}, {House, 3}, {ShotSpeed, 1}, {ShotSpeed, 2}, {ShotSpeed, 3},
                            {SpearCraft, 1}, {SpearCraft, 2}, {SpearCraft, 3}, {Helper, 1}, {Helper, 2}, {Helper, 3},
                            {Weather, 1}, {Weather, 2}, {Weather, 3}, {Idol, 1}, {Idol, 2}, {Idol, 3},
                            {Greenhouse, 1}, {Greenhouse, 2}, {Military, 1}};
    for (const auto& s : still)
    {
        int kind = s[0], level = s[1];
        list.push_back(Whole(Meta(std::string("meta_") + kBuildingNames[kind] + std::to_string(level)), 260 + 40 * level,
                             240 + 40 * level, [kind, level](cairo_t* cr, double w, double h, int, int) {
                                 DrawBuilding(cr, w, h, kind, level, 0.3);
                             }));
    }
    const char* figures[] = {"leisure", "house", "military", "petshop", "greenhouse", "idol"};
    for (int i = 0; i < 6; ++i)
        list.push_back(Strip(Meta(std::string("metamonkey_") + figures[i]), 63, 63, 3, [i](cairo_t* cr, double w, double h, int f, int) {
            MonkeyPose p;
            p.mArmLeft = 0.4 + f * 0.6;
            p.mArmRight = 0.4 + (2 - f) * 0.6;
            p.mLookX = i % 2 ? 0.5 : -0.5;
            Painter::Monkey(cr, w / 2, h / 2 + 2, h * 0.8, p);
        }));
    list.push_back(Strip(Meta("meta_weather_rain"), 87, 77, 3, [](cairo_t* cr, double w, double h, int f, int) {
        Painter::BonusSymbol(cr, 9, w / 2, h / 2, std::min(w, h) * 0.42 + f);
    }));
    list.push_back(Strip(Meta("meta_weather_tornado"), 107, 107, 3, [](cairo_t* cr, double w, double h, int f, int) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, f * 0.7);
        Painter::BonusSymbol(cr, 10, 0, 0, w * 0.44);
        cairo_restore(cr);
    }));
    list.push_back(Strip(Meta("meta_weather_earthquake"), 97, 83, 3, [](cairo_t* cr, double w, double h, int f, int) {
        Painter::BonusSymbol(cr, 11, w / 2 + (f - 1) * 3, h / 2, std::min(w, h) * 0.44);
    }));

    // The slot machine: its three reel windows are open (the symbols are
    // drawn behind it), centred 305, 561 and 817 units from the left and
    // 588 from the top; the spin button sits 930 from the top.
    list.push_back(Whole("images/slot/slot_machine", 1122, 1100, [](cairo_t* cr, double w, double h, int, int) {
        RoundRect(cr, 40, 80, w - 80, h - 120, 60);
        FillVertical(cr, 80, h - 40, {0.85, 0.2, 0.25}, {0.5, 0.08, 0.12});
        Outline(cr, 8);
        RoundRect(cr, 220, 10, w - 440, 140, 50);
        FillVertical(cr, 10, 150, {1, 0.85, 0.3}, {0.85, 0.55, 0.05});
        Outline(cr, 6);
        Text(cr, "BANANA SLOTS", w / 2, 80, 64, {0.6, 0.1, 0.1}, 0);
        RoundRect(cr, 170, 410, 782, 356, 30);
        SetColor(cr, {0.15, 0.05, 0.05});
        cairo_fill_preserve(cr);
        Outline(cr, 6, {1, 0.85, 0.3});
        for (int i = 0; i < 14; ++i)
        {
            Ellipse(cr, 70 + (w - 140) * i / 13.0, 200, 10, 10);
            SetColor(cr, i % 2 ? Rgb{1, 1, 0.5} : Rgb{1, 0.6, 0.2});
            cairo_fill(cr);
        }
        // The pay line across the windows.
        cairo_set_line_width(cr, 6);
        SetColor(cr, {1, 0.85, 0.3});
        cairo_move_to(cr, 150, 588);
        cairo_line_to(cr, w - 150, 588);
        cairo_stroke(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        for (int i = 0; i < 3; ++i)
        {
            RoundRect(cr, 305 + 256 * i - 108, 588 - 160, 216, 320, 16);
            cairo_fill(cr);
        }
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }));
    list.push_back(Strip("images/slot/slot_symbols", 224, 192, 7,
                         [](cairo_t* cr, double w, double h, int f, int) { SlotSymbol(cr, w, h, f); }));
    list.push_back(Strip("images/slot/slot_win", 963, 201, 2, [](cairo_t* cr, double w, double h, int f, int) {
        Painter::WoodBoard(cr, 4, 4, w - 8, h - 8, {0.85, 0.6, 0.15});
        Text(cr, f == 0 ? "YOU WIN 100 BANANAS!" : "JACKPOT! 999 BANANAS!", w / 2, h / 2, 70,
             f == 0 ? Rgb{1, 1, 0.7} : Rgb{1, 0.4, 0.2}, 6);
    }));
    list.push_back(Strip("images/slot/slot_spin", 283, 283, 4, [](cairo_t* cr, double w, double h, int f, int) {
        if (f <= 1)
        {
            Ellipse(cr, w / 2, h / 2, w * 0.4, h * 0.4);
            FillRadial(cr, w / 2, h / 2, w * 0.4, f ? Rgb{1, 0.6, 0.6} : Rgb{1, 0.4, 0.4}, {0.7, 0.05, 0.05});
            Outline(cr, 6);
            Text(cr, "SPIN", w / 2, h / 2, 70, {1, 1, 1}, 5);
        }
        else if (f == 2)
        {
            cairo_arc(cr, w / 2, h / 2, w * 0.45, 0, 2 * M_PI);
            cairo_set_line_width(cr, 12);
            SetColor(cr, {1, 0.9, 0.4}, 0.8);
            cairo_stroke(cr);
        }
        else
            Glow(cr, w / 2, h / 2, w / 2, {1, 0.8, 0.3}, 0.8);
    }));
    list.push_back(Strip("images/slot/slot_numbers", 63, 73, 10, [](cairo_t* cr, double w, double h, int f, int) {
        RoundRect(cr, 3, 3, w - 6, h - 6, 8);
        SetColor(cr, {0.1, 0.1, 0.1});
        cairo_fill(cr);
        Text(cr, std::to_string(f), w / 2, h / 2, 50, {1, 0.3, 0.2}, 0);
    }));
    list.push_back(Strip("images/slot/slot_shine", 256, 192, 4, [](cairo_t* cr, double w, double h, int f, int) {
        for (int i = 0; i < 6; ++i)
        {
            double a = f * 0.4 + i * M_PI / 3;
            Star(cr, w / 2 + std::cos(a) * w * 0.3, h / 2 + std::sin(a) * h * 0.3, 16, 5, 4);
            SetColor(cr, {1, 1, 0.7}, 0.9);
            cairo_fill(cr);
        }
    }));

    // The section map.
    list.push_back(Whole("images/map/map", 1920, 1200, [](cairo_t* cr, double w, double h, int, int) {
        RoundRect(cr, 40, 40, w - 80, h - 80, 40);
        FillRadial(cr, w / 2, h / 2, w * 0.6, {0.98, 0.9, 0.7}, {0.85, 0.7, 0.45});
        Outline(cr, 10, {0.45, 0.3, 0.12});
        // Palms stand on the parchment, clear of its edge, below the title
        // and off the section icons the map lays over it (their centres in
        // the picture's units), which are see-through while locked.
        const double icons[14][2] = {{985, 902}, {1167, 769}, {977, 582}, {1247, 512}, {1381, 656},
                                     {1515, 427}, {1177, 330}, {931, 370}, {673, 328},  {467, 282},
                                     {517, 504},  {773, 525},  {683, 704}, {435, 696}};
        auto clear = [&](double x, double baseY) {
            for (const auto& icon : icons)
                if (std::fabs(icon[0] - x) < 60 + 75 && icon[1] > baseY - 130 - 75 && icon[1] < baseY + 75)
                    return false;
            return true;
        };
        for (int i = 0, placed = 0; placed < 12 && i < 400; ++i)
        {
            double x = 160 + (w - 320) * Hash(i * 5 + 2), baseY = 330 + (h - 460) * Hash(i * 9 + 1);
            if (!clear(x, baseY))
                continue;
            Painter::PalmTree(cr, x, baseY, 120, 0.3 * (Hash(i) - 0.5));
            ++placed;
        }
        cairo_move_to(cr, 200, 1000);
        cairo_curve_to(cr, 600, 800, 500, 300, 1000, 400);
        cairo_curve_to(cr, 1500, 500, 1400, 900, 1750, 200);
        cairo_set_line_width(cr, 30);
        SetColor(cr, {0.4, 0.6, 0.9}, 0.6);
        cairo_stroke(cr);
        Text(cr, "JUNGLE MAP", w / 2, 110, 80, {0.45, 0.28, 0.1}, 0);
    }));
    list.push_back(Whole("images/map/map_play", 300, 120, [](cairo_t* cr, double w, double h, int, int) {
        Painter::Button(cr, 0, 0, w, h, "PLAY", {0.2, 0.6, 0.2}, false);
    }));
    list.push_back(Whole("images/map/map_X", 80, 80, [](cairo_t* cr, double w, double h, int, int) {
        cairo_move_to(cr, 12, 12);
        cairo_line_to(cr, w - 12, h - 12);
        cairo_move_to(cr, w - 12, 12);
        cairo_line_to(cr, 12, h - 12);
        cairo_set_line_width(cr, 14);
        SetColor(cr, {0.85, 0.1, 0.1});
        cairo_stroke(cr);
    }));
    list.push_back(Strip("images/map/map_dot", 35, 35, 3, [](cairo_t* cr, double w, double h, int f, int) {
        if (f == 1)
            Painter::Arrow(cr, 4, h / 2, w - 3, h / 2, 6, {1, 0.85, 0.1});
        else
        {
            Ellipse(cr, w / 2, h / 2, f == 2 ? w * 0.4 : w * 0.25, f == 2 ? w * 0.4 : w * 0.25);
            SetColor(cr, f == 2 ? Rgb{0.9, 0.15, 0.1} : Rgb{0.45, 0.28, 0.1});
            cairo_fill_preserve(cr);
            Outline(cr, 2);
        }
    }));
    for (int i = 1; i <= 14; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "images/map/map_icon%02d", i);
        list.push_back(Whole(name, 120, 120, [i](cairo_t* cr, double w, double h, int, int) {
            Ellipse(cr, w / 2, h / 2, w * 0.45, h * 0.45);
            FillRadial(cr, w / 2, h / 2, w * 0.45, Shade(Scenery::SkyTop(i - 1), 1.4), Scenery::SkyTop(i - 1));
            Outline(cr, 4);
            Text(cr, std::to_string(i), w / 2, h / 2, 54, {1, 1, 1}, 5);
        }));
    }
}
