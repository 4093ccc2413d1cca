// The level screen: pipes, nets, fills, backdrops and grounds, the cursor,
// the rope and its arrows, signs and panels, the score board, the hint
// bubbles and the victory screen.
#include "tools/contentgen/Painter.h"
#include "tools/contentgen/PictureCatalog.h"
#include "tools/contentgen/Scenery.h"

#include <cmath>
#include <cstdio>

using namespace Paint;

namespace
{
std::string Numbered(const char* theFormat, int theNumber)
{
    char name[96];
    std::snprintf(name, sizeof(name), theFormat, theNumber);
    return name;
}

// A pipe piece in light greys (the game tints it): straight pieces run the
// whole cell so neighbours join; corners are a round joint with flanges.
void PipePiece(cairo_t* cr, double w, double h, int f)
{
    const Rgb light{0.95, 0.95, 0.93}, mid{0.72, 0.72, 0.7}, dark{0.4, 0.4, 0.38};
    double c = w / 2, r = w * 0.26;
    auto tube = [&](bool horizontal, double wear) {
        if (horizontal)
        {
            cairo_rectangle(cr, 0, c - r, w, 2 * r);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, c - r, 0, c + r);
            cairo_pattern_add_color_stop_rgb(p, 0, mid.r, mid.g, mid.b);
            cairo_pattern_add_color_stop_rgb(p, 0.35, light.r, light.g, light.b);
            cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            cairo_rectangle(cr, c - 3 - wear * 6, c - r - 1.5, 4, 2 * r + 3);
        }
        else
        {
            cairo_rectangle(cr, c - r, 0, 2 * r, h);
            cairo_pattern_t* p = cairo_pattern_create_linear(c - r, 0, c + r, 0);
            cairo_pattern_add_color_stop_rgb(p, 0, mid.r, mid.g, mid.b);
            cairo_pattern_add_color_stop_rgb(p, 0.35, light.r, light.g, light.b);
            cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            cairo_rectangle(cr, c - r - 1.5, c - 3 - wear * 6, 2 * r + 3, 4);
        }
        SetColor(cr, dark);
        cairo_fill(cr);
    };
    if (f <= 2)
    {
        Ellipse(cr, c, c, w * 0.4, w * 0.4);
        FillRadial(cr, c, c, w * 0.4, light, mid);
        Outline(cr, 1.5, dark);
        for (int i = 0; i < 4; ++i)
        {
            double a = i * M_PI / 2 + f * 0.4 + M_PI / 4;
            Ellipse(cr, c + std::cos(a) * w * 0.25, c + std::sin(a) * w * 0.25, 2, 2);
        }
        SetColor(cr, dark);
        cairo_fill(cr);
    }
    else if (f <= 6)
        tube(true, (f - 3) / 3.0);
    else if (f <= 10)
        tube(false, (f - 7) / 3.0);
    else if (f == 11)
    {
        // No pipe: a faint stud, shown while the pieces fly in.
        Ellipse(cr, c, c, w * 0.15, w * 0.15);
        SetColor(cr, mid, 0.8);
        cairo_fill(cr);
    }
    else
    {
        // Broken bits for storms and quakes.
        for (int i = 0; i < 3; ++i)
        {
            double a = (f - 12) * 1.3 + i * 2.1;
            cairo_save(cr);
            cairo_translate(cr, c + std::cos(a) * w * 0.22, c + std::sin(a) * w * 0.22);
            cairo_rotate(cr, a);
            cairo_rectangle(cr, -w * 0.14, -w * 0.08, w * 0.28, w * 0.16);
            SetColor(cr, i % 2 ? light : mid);
            cairo_fill_preserve(cr);
            Outline(cr, 1, dark);
            cairo_restore(cr);
        }
    }
}

void TextSign(cairo_t* cr, double w, double h, const std::string& text, const Rgb& color)
{
    Painter::WoodBoard(cr, 4, 4, w - 8, h - 8);
    TextFit(cr, text, w / 2, h / 2, h * 0.6, w * 0.85, color, 5);
}
} // namespace

void PictureCatalog::AddLevelPictures(std::vector<PictureSpec>& list)
{
    list.push_back(Strip("images/pipes01", 33, 33, 16, [](cairo_t* cr, double w, double h, int f, int) {
        PipePiece(cr, w, h, f);
    }));
    list.push_back(Strip("images/netfly", 33, 33, 2, [](cairo_t* cr, double w, double h, int f, int) {
        if (f == 0)
        {
            for (int i = 0; i <= 4; ++i)
            {
                cairo_move_to(cr, 1 + i * (w - 2) / 4, 1);
                cairo_line_to(cr, 1 + i * (w - 2) / 4, h - 1);
                cairo_move_to(cr, 1, 1 + i * (h - 2) / 4);
                cairo_line_to(cr, w - 1, 1 + i * (h - 2) / 4);
            }
            cairo_set_line_width(cr, 1.2);
            SetColor(cr, {0.95, 0.9, 0.7}, 0.7);
            cairo_stroke(cr);
        }
        else
            Painter::Bug(cr, BugKind::Fly, w / 2, h / 2, w * 0.8, 0.25);
    }));
    for (int s = 1; s <= 18; ++s)
    {
        list.push_back(Whole(Numbered("images/fills/fill_%02d", s), 496, 496, [s](cairo_t* cr, double w, double, int, int) {
            Scenery::FillPicture(cr, w, s - 1);
        }));
        list.push_back(Whole(Numbered("images/backdrops/background%02d", s), 1920, 1200,
                             [s](cairo_t* cr, double w, double h, int, int) { Scenery::Jungle(cr, w, h, s - 1); }));
        list.push_back(Whole(Numbered("images/backdrops/ground_%02d", s), 1920, 200,
                             [s](cairo_t* cr, double w, double h, int, int) { Scenery::Ground(cr, w, h, s - 1); }));
    }
    list.push_back(Strip("images/cursor_anim", 96, 96, 32, [](cairo_t* cr, double w, double, int f, int n) {
        // The tip sits at the cell's top-left corner, the hot spot.
        double a = f * 2 * M_PI / n;
        Star(cr, w * 0.42, w * 0.42, w * 0.14, w * 0.05, 4, a);
        SetColor(cr, {1, 0.95, 0.4}, 0.5 + 0.5 * std::sin(a));
        cairo_fill(cr);
        cairo_move_to(cr, 2, 2);
        cairo_line_to(cr, 2, w * 0.5);
        cairo_line_to(cr, w * 0.15, w * 0.38);
        cairo_line_to(cr, w * 0.27, w * 0.58);
        cairo_line_to(cr, w * 0.35, w * 0.54);
        cairo_line_to(cr, w * 0.24, w * 0.34);
        cairo_line_to(cr, w * 0.4, w * 0.32);
        cairo_close_path(cr);
        FillVertical(cr, 0, w * 0.6, {1, 0.95, 0.5}, {0.95, 0.6, 0.1});
        Outline(cr, 2.5);
    }));
    list.push_back(Glow(Whole("images/bolt", 28, 12, [](cairo_t* cr, double w, double h, int, int) {
        cairo_move_to(cr, 0, h / 2);
        cairo_line_to(cr, w * 0.3, h * 0.2);
        cairo_line_to(cr, w * 0.6, h * 0.8);
        cairo_line_to(cr, w, h / 2);
        cairo_set_line_width(cr, 5);
        SetColor(cr, {0.3, 0.5, 1}, 0.6);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 2);
        SetColor(cr, {0.9, 0.95, 1});
        cairo_stroke(cr);
    })));
    list.push_back(Strip("images/youwin", 971, 95, 2, [](cairo_t* cr, double w, double h, int f, int) {
        TextSign(cr, w, h, f == 0 ? "LEVEL COMPLETE!" : "ON TO THE VILLAGE!", {1, 0.9, 0.3});
    }));
    list.push_back(Whole("images/panel_bananas", 220, 170, [](cairo_t* cr, double w, double h, int, int) {
        Painter::WoodBoard(cr, 4, 4, w - 8, h - 8);
        Painter::BananaBunch(cr, 52, h / 2, 70);
    }));
    list.push_back(Whole("images/scoreboard01", 420, 1020, [](cairo_t* cr, double w, double h, int, int) {
        // A carved totem: text plates at 306 and 410, torch bowls at 714,
        // the gem holder near the top and the battle monkeys' ledge.
        RoundRect(cr, 40, 20, w - 80, h - 20, 40);
        FillVertical(cr, 20, h, {0.62, 0.42, 0.22}, {0.38, 0.24, 0.1});
        Outline(cr, 5);
        for (int i = 0; i < 9; ++i)
        {
            cairo_move_to(cr, 60, 150 + i * 100);
            cairo_line_to(cr, w - 60, 150 + i * 100 + 10);
        }
        cairo_set_line_width(cr, 3);
        SetColor(cr, {0.3, 0.18, 0.08}, 0.5);
        cairo_stroke(cr);
        RoundRect(cr, w / 2 - 100, 10, 200, 70, 20);
        SetColor(cr, {0.3, 0.2, 0.1});
        cairo_fill_preserve(cr);
        Outline(cr, 4);
        for (double y : {306.0, 410.0})
        {
            RoundRect(cr, 70, y - 38, w - 140, 76, 16);
            SetColor(cr, {0.15, 0.1, 0.05}, 0.85);
            cairo_fill_preserve(cr);
            Outline(cr, 3, {0.8, 0.6, 0.3});
        }
        Text(cr, "SCORE", w / 2, 250, 30, {1, 0.9, 0.5}, 3);
        Text(cr, "FILLED", w / 2, 354, 30, {1, 0.9, 0.5}, 3);
        for (double x : {60.0, 326.0})
        {
            cairo_move_to(cr, x - 40, 714);
            cairo_line_to(cr, x + 40, 714);
            cairo_line_to(cr, x + 22, 760);
            cairo_line_to(cr, x - 22, 760);
            cairo_close_path(cr);
            SetColor(cr, {0.3, 0.3, 0.32});
            cairo_fill_preserve(cr);
            Outline(cr, 3);
        }
        cairo_rectangle(cr, 50, 560, w - 100, 24);
        SetColor(cr, {0.3, 0.18, 0.08});
        cairo_fill_preserve(cr);
        Outline(cr, 3);
        // A window for the section progress bar, which the game draws
        // behind the board (x 64..359, y 478..498).
        cairo_save(cr);
        cairo_rectangle(cr, 64, 478, 296, 21);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_rectangle(cr, 62, 476, 300, 25);
        Outline(cr, 3);
        MonkeyPose face;
        face.mMouth = 0.8;
        Painter::MonkeyHead(cr, w / 2, 880, 70, face);
    }));
    list.push_back(Strip("images/scoreboard_gems", 161, 66, 4, [](cairo_t* cr, double w, double h, int f, int) {
        for (int i = 0; i < 3; ++i)
        {
            double cx = w * (0.2 + 0.3 * i), cy = h / 2;
            Star(cr, cx, cy, h * 0.38, h * 0.3, 6);
            bool lit = i < f;
            FillRadial(cr, cx, cy, h * 0.38, lit ? Rgb{1, 0.6, 0.6} : Rgb{0.4, 0.35, 0.35},
                       lit ? Rgb{0.85, 0.05, 0.1} : Rgb{0.2, 0.18, 0.18});
            Outline(cr, 2);
        }
    }));
    list.push_back(Whole("images/dirt01", 16, 16, [](cairo_t* cr, double w, double, int, int) {
        Ellipse(cr, w / 2, w / 2, w * 0.4, w * 0.32);
        SetColor(cr, {0.45, 0.3, 0.15});
        cairo_fill(cr);
    }));
    list.push_back(Whole("images/tinyleaf", 24, 24, [](cairo_t* cr, double w, double, int, int) {
        Leaf(cr, 2, w / 2, w - 4, 0, Painter::kLeafGreen);
    }));
    list.push_back(Whole("images/bananabunch01", 64, 64, [](cairo_t* cr, double w, double, int, int) {
        Painter::BananaBunch(cr, w / 2, w / 2, w * 0.9);
    }));

    // The rope and its arrows (pointing up, the direction of rotation 0; the
    // game turns them).
    const Rgb shafts[4] = {{0.75, 0.55, 0.3}, {0.8, 0.35, 0.1}, {0.55, 0.35, 0.95}, {0.6, 0.6, 0.6}};
    for (int k = 0; k < 4; ++k)
    {
        Rgb shaft = shafts[k];
        list.push_back(Strip(Numbered("images/rope_arrow_%d", k), 64, 64, 16, [k, shaft](cairo_t* cr, double w, double h, int f, int n) {
            double t = f * 2 * M_PI / n;
            cairo_translate(cr, w / 2, h / 2);
            cairo_rotate(cr, -M_PI / 2);
            cairo_translate(cr, -w / 2, -h / 2);
            if (k == 1)
                for (int i = 0; i < 4; ++i)
                    Glow(cr, w * (0.7 - i * 0.12), h / 2 + std::sin(t + i) * 4, w * (0.2 - i * 0.03), {1, 0.5, 0.1});
            Painter::Arrow(cr, w * 0.1, h / 2, w * 0.92, h / 2, 5, shaft);
            cairo_move_to(cr, w * 0.1, h / 2);
            cairo_line_to(cr, w * 0.02, h / 2 - 9 - std::sin(t) * 2);
            cairo_move_to(cr, w * 0.1, h / 2);
            cairo_line_to(cr, w * 0.02, h / 2 + 9 + std::sin(t) * 2);
            cairo_set_line_width(cr, 4);
            SetColor(cr, {0.95, 0.95, 0.9});
            cairo_stroke(cr);
            if (k == 2)
                for (int i = 0; i < 3; ++i)
                {
                    double a = t + i * 2.1;
                    Star(cr, w * 0.6 + std::cos(a) * 14, h / 2 + std::sin(a) * 14, 6, 2, 4);
                    SetColor(cr, {1, 1, 0.6});
                    cairo_fill(cr);
                }
        }));
    }
    list.push_back(Whole("images/arrow_aura", 64, 64, [](cairo_t* cr, double w, double h, int, int) {
        Glow(cr, w / 2, h / 2, w / 2, {0.6, 0.8, 1}, 0.7);
    }));
    list.push_back(Strip("images/rope_part", 25, 25, 2, [](cairo_t* cr, double w, double h, int f, int) {
        double a = f == 0 ? 1 : 0.6;
        cairo_rectangle(cr, 0, h / 2 - 4, w, 8);
        SetColor(cr, {0.85, 0.7, 0.45}, a);
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i)
        {
            cairo_move_to(cr, i * w / 3 - 2, h / 2 - 4);
            cairo_line_to(cr, i * w / 3 + 4, h / 2 + 4);
        }
        cairo_set_line_width(cr, 1.5);
        SetColor(cr, {0.5, 0.35, 0.15}, a);
        cairo_stroke(cr);
    }));
    list.push_back(Whole("images/rope_snap", 96, 96, [](cairo_t* cr, double w, double h, int, int) {
        for (int i = 0; i < 10; ++i)
        {
            double a = i * M_PI / 5;
            cairo_move_to(cr, w / 2 + std::cos(a) * w * 0.15, h / 2 + std::sin(a) * h * 0.15);
            cairo_line_to(cr, w / 2 + std::cos(a) * w * 0.42, h / 2 + std::sin(a) * h * 0.42);
        }
        cairo_set_line_width(cr, 4);
        SetColor(cr, {1, 0.85, 0.3});
        cairo_stroke(cr);
        for (int side = -1; side <= 1; side += 2)
        {
            cairo_move_to(cr, w / 2 + side * w * 0.45, h / 2);
            cairo_line_to(cr, w / 2 + side * w * 0.08, h / 2 + side * 3);
            cairo_set_line_width(cr, 7);
            SetColor(cr, {0.85, 0.7, 0.45});
            cairo_stroke(cr);
        }
    }));
    const char* hints[9] = {"Click to throw a rope across the field!",
                            "The smaller side of the rope fills up.",
                            "Careful: a bug touching a rope being laid snaps it!",
                            "Right click turns your rope the other way.",
                            "Fill 85 percent of the field to win the level.",
                            "Bugs next to a filling area are squashed!",
                            "Squash bugs quickly one after another for a combo!",
                            "Grab the coin for a power-up.",
                            "Spend your bananas in the monkey village."};
    for (int i = 0; i < 9; ++i)
    {
        std::string hint = hints[i];
        list.push_back(Whole(Numbered("images/walkthru/text%02d", i + 1), 480, 200,
                             [hint](cairo_t* cr, double w, double h, int, int) { Painter::Bubble(cr, 0, 0, w, h, hint); }));
    }

    // Victory.
    list.push_back(Whole("images/victory/win_backdrop", 1920, 1200, [](cairo_t* cr, double w, double h, int, int) {
        Scenery::Jungle(cr, w, h, 2);
        for (int i = 0; i < 16; ++i)
        {
            double a = -M_PI + i * M_PI / 15;
            cairo_move_to(cr, 1090, 600);
            cairo_line_to(cr, 1090 + std::cos(a - 0.05) * 2000, 600 + std::sin(a - 0.05) * 2000);
            cairo_line_to(cr, 1090 + std::cos(a + 0.05) * 2000, 600 + std::sin(a + 0.05) * 2000);
            cairo_close_path(cr);
        }
        SetColor(cr, {1, 0.95, 0.6}, 0.18);
        cairo_fill(cr);
    }));
    list.push_back(Whole("images/victory/win_trophy", 300, 420, [](cairo_t* cr, double w, double, int, int) {
        cairo_move_to(cr, 40, 30);
        cairo_line_to(cr, w - 40, 30);
        cairo_curve_to(cr, w - 40, 220, w / 2 + 40, 250, w / 2 + 20, 270);
        cairo_line_to(cr, w / 2 + 30, 330);
        cairo_line_to(cr, w / 2 - 30, 330);
        cairo_line_to(cr, w / 2 - 20, 270);
        cairo_curve_to(cr, w / 2 - 40, 250, 40, 220, 40, 30);
        cairo_close_path(cr);
        FillVertical(cr, 30, 330, {1, 0.95, 0.5}, {0.8, 0.55, 0.05});
        Outline(cr, 5, {0.4, 0.25, 0});
        for (int side = -1; side <= 1; side += 2)
        {
            cairo_arc(cr, w / 2 + side * 115, 110, 45, side < 0 ? M_PI / 2 : -M_PI / 2, side < 0 ? 3 * M_PI / 2 : M_PI / 2);
            cairo_set_line_width(cr, 14);
            SetColor(cr, {0.9, 0.7, 0.15});
            cairo_stroke(cr);
        }
        RoundRect(cr, 60, 330, w - 120, 80, 10);
        FillVertical(cr, 330, 410, {0.5, 0.3, 0.15}, {0.3, 0.18, 0.08});
        Outline(cr, 4);
        MonkeyPose p;
        p.mMouth = 0.9;
        Painter::MonkeyHead(cr, w / 2, 130, 60, p);
    }));
    list.push_back(Whole("images/victory/win_sign", 800, 220, [](cairo_t* cr, double w, double h, int, int) {
        TextSign(cr, w, h, "YOU SAVED THE JUNGLE!", {1, 0.85, 0.2});
    }));
    list.push_back(Strip("images/victory/win_monkeys", 1919, 475, 2, [](cairo_t* cr, double w, double h, int f, int) {
        for (int i = 0; i < 9; ++i)
        {
            MonkeyPose p;
            bool up = (i + f) % 2 == 0;
            p.mArmLeft = p.mArmRight = up ? 2.7 : 1.4;
            p.mMouth = up ? 1 : 0.5;
            p.mEyesShut = !up;
            Painter::Monkey(cr, w * (i + 0.5) / 9, h * (up ? 0.45 : 0.55), h * 0.75, p);
        }
    }));
    // On a clear ground: it also looks right where a turned picture cannot
    // be drawn additively (the software path).
    list.push_back(Whole("images/corona1", 128, 128, [](cairo_t* cr, double w, double h, int, int) {
        Glow(cr, w / 2, h / 2, w / 2, {1, 0.85, 0.4}, 0.8);
        cairo_arc(cr, w / 2, h / 2, w * 0.38, 0, 2 * M_PI);
        cairo_set_line_width(cr, 5);
        SetColor(cr, {1, 0.95, 0.7}, 0.7);
        cairo_stroke(cr);
    }));
    list.push_back(Whole("images/victory/win_heart", 48, 48, [](cairo_t* cr, double w, double h, int, int) {
        Painter::Heart(cr, w / 2, h / 2, w * 0.9, {0.9, 0.1, 0.2});
    }));
    list.push_back(Strip("images/victory/win_confetti", 39, 47, 2, [](cairo_t* cr, double w, double h, int f, int) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, f ? 0.8 : -0.3);
        cairo_scale(cr, 1, f ? 0.4 : 1);
        cairo_rectangle(cr, -w * 0.3, -h * 0.3, w * 0.6, h * 0.6);
        cairo_restore(cr);
        SetColor(cr, {1, 1, 1});
        cairo_fill(cr);
    }));
}
