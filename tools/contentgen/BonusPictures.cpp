// The power-ups: bombs, missile, cannon, parrot, swatter, fly paper,
// zapper, mine, turret, the swinging monkey's vine, and the coin's icons.
#include "tools/contentgen/Painter.h"
#include "tools/contentgen/PictureCatalog.h"

#include <cmath>

using namespace Paint;

void PictureCatalog::AddBonusPictures(std::vector<PictureSpec>& list)
{
    list.push_back(Whole("images/cocobomb", 48, 48, [](cairo_t* cr, double w, double h, int, int) {
        Painter::Bomb(cr, w * 0.45, h * 0.55, w * 0.34, 1);
    }));
    list.push_back(Whole("images/missile", 96, 32, [](cairo_t* cr, double w, double h, int, int) {
        Glow(cr, w * 0.12, h / 2, h * 0.45, {1, 0.6, 0.1});
        RoundRect(cr, w * 0.15, h * 0.3, w * 0.65, h * 0.4, h * 0.15);
        FillVertical(cr, h * 0.3, h * 0.7, {0.95, 0.95, 1}, {0.6, 0.6, 0.7});
        Outline(cr, 2);
        cairo_move_to(cr, w * 0.8, h * 0.3);
        cairo_line_to(cr, w * 0.98, h / 2);
        cairo_line_to(cr, w * 0.8, h * 0.7);
        cairo_close_path(cr);
        SetColor(cr, {0.9, 0.1, 0.1});
        cairo_fill_preserve(cr);
        Outline(cr, 2);
        for (int side = -1; side <= 1; side += 2)
        {
            cairo_move_to(cr, w * 0.18, h / 2 + side * h * 0.2);
            cairo_line_to(cr, w * 0.12, h / 2 + side * h * 0.45);
            cairo_line_to(cr, w * 0.3, h / 2 + side * h * 0.2);
            SetColor(cr, {0.9, 0.1, 0.1});
            cairo_fill(cr);
        }
    }));
    list.push_back(Whole("images/cannonball", 32, 32, [](cairo_t* cr, double w, double h, int, int) {
        Ellipse(cr, w / 2, h / 2, w * 0.42, w * 0.42);
        FillRadial(cr, w / 2, h / 2, w * 0.42, {0.6, 0.6, 0.65}, {0.1, 0.1, 0.12});
        Outline(cr, 1.5);
    }));
    list.push_back(Whole("images/cannon", 96, 64, [](cairo_t* cr, double w, double h, int, int) {
        cairo_save(cr);
        cairo_translate(cr, w * 0.45, h * 0.5);
        cairo_rotate(cr, -0.35);
        RoundRect(cr, -w * 0.35, -h * 0.16, w * 0.8, h * 0.32, h * 0.1);
        FillVertical(cr, -h * 0.16, h * 0.16, {0.5, 0.5, 0.55}, {0.15, 0.15, 0.18});
        Outline(cr, 2);
        cairo_restore(cr);
        Ellipse(cr, w * 0.4, h * 0.72, h * 0.22, h * 0.22);
        SetColor(cr, {0.5, 0.3, 0.12});
        cairo_fill_preserve(cr);
        Outline(cr, 2);
    }));
    list.push_back(Strip("images/parrot_fly", 96, 96, 11, [](cairo_t* cr, double w, double h, int f, int n) {
        Painter::Parrot(cr, w / 2, h / 2, w * 0.8, std::sin(f * 2 * M_PI / n) * 0.9, 0);
    }));
    list.push_back(Strip("images/parrot_walk", 96, 96, 20, [](cairo_t* cr, double w, double h, int f, int n) {
        double step = std::sin(f * 2 * M_PI / n);
        for (int side = -1; side <= 1; side += 2)
        {
            cairo_move_to(cr, w / 2 + side * 6, h * 0.62);
            cairo_line_to(cr, w / 2 + side * 6 + step * side * 8, h * 0.85);
        }
        cairo_set_line_width(cr, 3);
        SetColor(cr, {0.9, 0.7, 0.2});
        cairo_stroke(cr);
        Painter::Parrot(cr, w / 2, h / 2 + std::fabs(step) * 3, w * 0.75, -0.2, 0);
    }));
    list.push_back(Strip("images/parrot_peck", 96, 96, 17, [](cairo_t* cr, double w, double h, int f, int n) {
        Painter::Parrot(cr, w / 2, h / 2, w * 0.75, -0.2, std::sin(f * M_PI / (n - 1)));
    }));
    list.push_back(Whole("images/bonus_milkdrop", 16, 32, [](cairo_t* cr, double w, double h, int, int) {
        cairo_move_to(cr, w / 2, 1);
        cairo_curve_to(cr, w, h * 0.6, w * 0.9, h - 1, w / 2, h - 1);
        cairo_curve_to(cr, w * 0.1, h - 1, 0, h * 0.6, w / 2, 1);
        FillVertical(cr, 0, h, {0.9, 0.95, 1}, {0.4, 0.6, 1});
        Outline(cr, 1, {0.2, 0.3, 0.6});
    }));
    list.push_back(Whole("images/drop", 16, 24, [](cairo_t* cr, double w, double h, int, int) {
        cairo_move_to(cr, w / 2, 1);
        cairo_curve_to(cr, w, h * 0.6, w * 0.9, h - 1, w / 2, h - 1);
        cairo_curve_to(cr, w * 0.1, h - 1, 0, h * 0.6, w / 2, 1);
        SetColor(cr, {0.5, 0.7, 1});
        cairo_fill(cr);
    }));
    list.push_back(Whole("images/bonus_tarzan", 640, 128, [](cairo_t* cr, double w, double h, int, int) {
        // The vine runs from the pivot on the left to the hand at W - 64.
        cairo_move_to(cr, 0, h / 2);
        cairo_curve_to(cr, w * 0.3, h / 2 + 10, w * 0.6, h / 2 - 10, w - 64, h / 2);
        cairo_set_line_width(cr, 7);
        SetColor(cr, {0.3, 0.5, 0.15});
        cairo_stroke(cr);
        for (int i = 1; i < 8; ++i)
            Leaf(cr, i * (w - 64) / 8.0, h / 2, 20, i % 2 ? 0.8 : -0.8, Painter::kLeafGreen);
        MonkeyPose p;
        p.mArmLeft = 2.8;
        p.mMouth = 1;
        p.mTilt = -M_PI / 2;
        Painter::Monkey(cr, w - 40, h / 2 + 4, h * 0.9, p);
    }));
    list.push_back(Whole("images/bonus_paper", 160, 180, [](cairo_t* cr, double w, double h, int, int) {
        cairo_rectangle(cr, w * 0.1, h * 0.06, w * 0.8, h * 0.88);
        FillVertical(cr, 0, h, {1, 0.95, 0.55}, {0.95, 0.8, 0.3});
        Outline(cr, 3, {0.5, 0.35, 0.05});
        for (int i = 0; i < 12; ++i)
        {
            Ellipse(cr, w * (0.2 + 0.6 * Hash(i * 3)), h * (0.15 + 0.7 * Hash(i * 5 + 1)), 4, 3);
            SetColor(cr, {0.8, 0.6, 0.1}, 0.6);
            cairo_fill(cr);
        }
        Painter::Bug(cr, BugKind::Fly, w * 0.35, h * 0.3, 40, 0.25);
        Painter::Bug(cr, BugKind::Fly, w * 0.65, h * 0.7, 36, 0.1);
    }));
    list.push_back(Strip("images/bonus_zapper", 63, 85, 2, [](cairo_t* cr, double w, double h, int f, int) {
        RoundRect(cr, w * 0.15, h * 0.15, w * 0.7, h * 0.65, 8);
        SetColor(cr, {0.25, 0.25, 0.3});
        cairo_fill_preserve(cr);
        Outline(cr, 2);
        for (int i = 0; i < 5; ++i)
        {
            cairo_move_to(cr, w * 0.22, h * (0.22 + i * 0.12));
            cairo_line_to(cr, w * 0.78, h * (0.22 + i * 0.12));
        }
        cairo_set_line_width(cr, 2);
        SetColor(cr, f ? Rgb{0.6, 0.9, 1} : Rgb{0.4, 0.5, 1});
        cairo_stroke(cr);
        Glow(cr, w / 2, h * 0.47, w * (f ? 0.5 : 0.35), {0.4, 0.6, 1}, 0.6);
        cairo_rectangle(cr, w * 0.45, h * 0.8, w * 0.1, h * 0.18);
        SetColor(cr, {0.3, 0.3, 0.3});
        cairo_fill(cr);
    }));
    list.push_back(Whole("images/bonus_swatter", 128, 64, [](cairo_t* cr, double w, double h, int, int) {
        cairo_move_to(cr, 4, h / 2);
        cairo_line_to(cr, w * 0.55, h / 2);
        cairo_set_line_width(cr, 7);
        SetColor(cr, {0.5, 0.3, 0.1});
        cairo_stroke(cr);
        RoundRect(cr, w * 0.55, 4, w * 0.42, h - 8, 10);
        SetColor(cr, {0.95, 0.3, 0.2});
        cairo_fill_preserve(cr);
        Outline(cr, 2.5);
        for (int i = 1; i < 5; ++i)
        {
            cairo_move_to(cr, w * (0.55 + 0.084 * i), 8);
            cairo_line_to(cr, w * (0.55 + 0.084 * i), h - 8);
            cairo_move_to(cr, w * 0.57, 4 + (h - 8) * i / 5.0);
            cairo_line_to(cr, w * 0.95, 4 + (h - 8) * i / 5.0);
        }
        cairo_set_line_width(cr, 1.5);
        SetColor(cr, {0.6, 0.1, 0.05});
        cairo_stroke(cr);
    }));
    list.push_back(Whole("images/bonus_mine", 48, 48, [](cairo_t* cr, double w, double h, int, int) {
        Star(cr, w / 2, h / 2, w * 0.48, w * 0.3, 8);
        SetColor(cr, {0.25, 0.25, 0.3});
        cairo_fill(cr);
        Ellipse(cr, w / 2, h / 2, w * 0.3, w * 0.3);
        FillRadial(cr, w / 2, h / 2, w * 0.3, {0.6, 0.6, 0.7}, {0.2, 0.2, 0.25});
        Outline(cr, 2);
        Ellipse(cr, w / 2, h / 2, w * 0.09, w * 0.09);
        SetColor(cr, {1, 0.1, 0.1});
        cairo_fill(cr);
    }));
    list.push_back(Strip("images/bonus_ploon", 63, 75, 2, [](cairo_t* cr, double w, double h, int f, int) {
        if (f == 0)
        {
            RoundRect(cr, w * 0.12, h * 0.4, w * 0.76, h * 0.55, 10);
            FillVertical(cr, h * 0.4, h * 0.95, {0.4, 0.8, 0.4}, {0.15, 0.45, 0.15});
            Outline(cr, 2.5);
            cairo_rectangle(cr, w * 0.4, h * 0.05, w * 0.2, h * 0.4);
            SetColor(cr, {0.25, 0.35, 0.25});
            cairo_fill_preserve(cr);
            Outline(cr, 2);
        }
        else
        {
            Ellipse(cr, w / 2, h / 2, w * 0.36, h * 0.2);
            FillVertical(cr, h * 0.3, h * 0.7, {0.9, 0.4, 0.3}, {0.6, 0.15, 0.1});
            Outline(cr, 2.5);
        }
    }));
    list.push_back(Whole("images/bonus_ploon_ball", 16, 16, [](cairo_t* cr, double w, double h, int, int) {
        Ellipse(cr, w / 2, h / 2, w * 0.4, w * 0.4);
        FillRadial(cr, w / 2, h / 2, w * 0.4, {1, 0.9, 0.6}, {0.9, 0.4, 0.1});
        Outline(cr, 1);
    }));
    list.push_back(Strip("images/bonuses", 72, 72, 20, [](cairo_t* cr, double w, double h, int f, int) {
        Painter::BonusSymbol(cr, f, w / 2, h / 2, w * 0.44);
    }));
}
