#include "tools/contentgen/Painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Paint;

namespace Painter
{
namespace
{
const Rgb kInk{0.12, 0.07, 0.03};

void Limb(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgb& c)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width + 2.5);
    SetColor(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    SetColor(cr, c);
    cairo_stroke(cr);
}

void Eye(cairo_t* cr, double x, double y, double r, double lookX, double lookY, bool shut, bool dizzy)
{
    if (shut)
    {
        cairo_move_to(cr, x - r, y);
        cairo_curve_to(cr, x - r * 0.5, y + r * 0.6, x + r * 0.5, y + r * 0.6, x + r, y);
        cairo_set_line_width(cr, std::max(1.0, r * 0.35));
        SetColor(cr, kInk);
        cairo_stroke(cr);
        return;
    }
    Ellipse(cr, x, y, r, r * 1.15);
    SetColor(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    Outline(cr, std::max(1.0, r * 0.18), kInk);
    if (dizzy)
    {
        cairo_set_line_width(cr, std::max(1.0, r * 0.25));
        SetColor(cr, kInk);
        cairo_move_to(cr, x - r * 0.6, y - r * 0.6);
        cairo_line_to(cr, x + r * 0.6, y + r * 0.6);
        cairo_move_to(cr, x + r * 0.6, y - r * 0.6);
        cairo_line_to(cr, x - r * 0.6, y + r * 0.6);
        cairo_stroke(cr);
        return;
    }
    Ellipse(cr, x + lookX * r * 0.45, y + lookY * r * 0.45, r * 0.5, r * 0.55);
    SetColor(cr, kInk);
    cairo_fill(cr);
    Ellipse(cr, x + lookX * r * 0.45 - r * 0.18, y + lookY * r * 0.45 - r * 0.2, r * 0.15, r * 0.15);
    SetColor(cr, {1, 1, 1});
    cairo_fill(cr);
}

void Wing(cairo_t* cr, double x, double y, double len, double width, double angle, const Rgb& c, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    Ellipse(cr, len / 2, 0, len / 2, width / 2);
    SetColor(cr, c, alpha);
    cairo_fill_preserve(cr);
    Outline(cr, std::max(1.0, len * 0.04), Shade(c, 0.5), 0.9);
    cairo_restore(cr);
}

void Legs(cairo_t* cr, double cx, double cy, double span, double len, int pairs, double phase, const Rgb& c,
          double width)
{
    for (int i = 0; i < pairs; ++i)
    {
        double x = cx - span / 2 + (pairs > 1 ? span * i / (pairs - 1) : span / 2);
        double swing = std::sin(phase * 2 * M_PI + i * 2.1) * len * 0.35;
        cairo_move_to(cr, x, cy);
        cairo_line_to(cr, x + swing * 0.5 - len * 0.15, cy + len * 0.55);
        cairo_line_to(cr, x + swing - len * 0.1, cy + len);
        cairo_set_line_width(cr, width);
        SetColor(cr, c);
        cairo_stroke(cr);
        double back = std::sin(phase * 2 * M_PI + i * 2.1 + M_PI) * len * 0.35;
        cairo_move_to(cr, x, cy);
        cairo_line_to(cr, x + back * 0.5 + len * 0.1, cy + len * 0.5);
        cairo_line_to(cr, x + back + len * 0.15, cy + len * 0.9);
        SetColor(cr, Shade(c, 0.7));
        cairo_stroke(cr);
    }
}

void Antennae(cairo_t* cr, double x, double y, double len, double phase, const Rgb& c, double width)
{
    for (int side = -1; side <= 1; side += 2)
    {
        double wob = std::sin(phase * 2 * M_PI + side) * 0.15;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.4, y - len * (0.5 + wob) + side * len * 0.1, x + len * 0.8,
                       y - len * (0.7 + wob) + side * len * 0.15, x + len, y - len * (0.5 + wob) + side * len * 0.2);
        cairo_set_line_width(cr, width);
        SetColor(cr, c);
        cairo_stroke(cr);
    }
}

void Segment(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgb& c)
{
    Ellipse(cr, cx, cy, rx, ry);
    FillRadial(cr, cx, cy, std::max(rx, ry), Shade(c, 1.35), c);
    Outline(cr, std::max(1.0, rx * 0.12), kInk);
}
} // namespace

void MonkeyHead(cairo_t* cr, double cx, double cy, double r, const MonkeyPose& p)
{
    // Ears behind the head.
    for (int side = -1; side <= 1; side += 2)
    {
        Ellipse(cr, cx + side * r * 0.95, cy - r * 0.05, r * 0.32, r * 0.36);
        SetColor(cr, kMonkeyFur);
        cairo_fill_preserve(cr);
        Outline(cr, std::max(1.0, r * 0.07), kInk);
        Ellipse(cr, cx + side * r * 0.95, cy - r * 0.05, r * 0.18, r * 0.22);
        SetColor(cr, kMonkeyFace);
        cairo_fill(cr);
    }
    Ellipse(cr, cx, cy, r, r * 0.95);
    FillRadial(cr, cx, cy, r, Shade(kMonkeyFur, 1.25), kMonkeyFur);
    Outline(cr, std::max(1.0, r * 0.08), kInk);
    // Face mask: heart-shaped over the eyes and a muzzle below.
    double fx = cx + p.mLookX * r * 0.12, fy = cy + p.mLookY * r * 0.1;
    Ellipse(cr, fx - r * 0.3, fy - r * 0.12, r * 0.36, r * 0.38);
    Ellipse(cr, fx + r * 0.3, fy - r * 0.12, r * 0.36, r * 0.38);
    SetColor(cr, kMonkeyFace);
    cairo_fill(cr);
    Ellipse(cr, fx, fy + r * 0.38, r * 0.55, r * 0.4);
    SetColor(cr, kMonkeyFace);
    cairo_fill_preserve(cr);
    Outline(cr, std::max(1.0, r * 0.05), Shade(kMonkeyFace, 0.6));
    Eye(cr, fx - r * 0.3, fy - r * 0.12, r * 0.22, p.mLookX, p.mLookY, p.mEyesShut, p.mDizzy);
    Eye(cr, fx + r * 0.3, fy - r * 0.12, r * 0.22, p.mLookX, p.mLookY, p.mEyesShut, p.mDizzy);
    // Nostrils and mouth.
    Ellipse(cr, fx - r * 0.09, fy + r * 0.25, r * 0.05, r * 0.04);
    Ellipse(cr, fx + r * 0.09, fy + r * 0.25, r * 0.05, r * 0.04);
    SetColor(cr, kInk);
    cairo_fill(cr);
    double open = p.mMouth * r * 0.22;
    cairo_move_to(cr, fx - r * 0.28, fy + r * 0.45);
    cairo_curve_to(cr, fx - r * 0.1, fy + r * 0.55 + open, fx + r * 0.1, fy + r * 0.55 + open, fx + r * 0.28,
                   fy + r * 0.45);
    if (open > 1)
    {
        cairo_curve_to(cr, fx + r * 0.1, fy + r * 0.5, fx - r * 0.1, fy + r * 0.5, fx - r * 0.28, fy + r * 0.45);
        SetColor(cr, {0.55, 0.12, 0.1});
        cairo_fill_preserve(cr);
    }
    cairo_set_line_width(cr, std::max(1.0, r * 0.06));
    SetColor(cr, kInk);
    cairo_stroke(cr);
}

void Monkey(cairo_t* cr, double cx, double cy, double h, const MonkeyPose& p)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, p.mTilt);
    double headR = h * 0.22;
    double bodyY = h * 0.12;
    // Tail curling up behind.
    cairo_move_to(cr, h * 0.08, bodyY + h * 0.2);
    cairo_curve_to(cr, h * 0.45, bodyY + h * 0.3, h * 0.45, bodyY - h * 0.15, h * 0.3, bodyY - h * 0.12);
    cairo_set_line_width(cr, h * 0.055 + 2.5);
    SetColor(cr, kInk);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, h * 0.055);
    SetColor(cr, kMonkeyFur);
    cairo_stroke(cr);
    // Legs.
    Limb(cr, -h * 0.1, bodyY + h * 0.18, -h * 0.16, bodyY + h * 0.36, h * 0.09, kMonkeyFur);
    Limb(cr, h * 0.1, bodyY + h * 0.18, h * 0.16, bodyY + h * 0.36, h * 0.09, kMonkeyFur);
    Ellipse(cr, -h * 0.18, bodyY + h * 0.37, h * 0.07, h * 0.035);
    Ellipse(cr, h * 0.18, bodyY + h * 0.37, h * 0.07, h * 0.035);
    SetColor(cr, kMonkeyFace);
    cairo_fill(cr);
    // Body with a light belly.
    Ellipse(cr, 0, bodyY + h * 0.05, h * 0.19, h * 0.22);
    FillRadial(cr, 0, bodyY + h * 0.05, h * 0.22, Shade(kMonkeyFur, 1.2), kMonkeyFur);
    Outline(cr, std::max(1.0, h * 0.018), kInk);
    Ellipse(cr, 0, bodyY + h * 0.09, h * 0.11, h * 0.14);
    SetColor(cr, kMonkeyFace);
    cairo_fill(cr);
    // Arms from the shoulders; angle 0 hangs down, positive swings outwards.
    double shoulderY = bodyY - h * 0.08;
    double arm = h * 0.3;
    double lx = -h * 0.16 - std::sin(p.mArmLeft) * arm, ly = shoulderY + std::cos(p.mArmLeft) * arm;
    double rx = h * 0.16 + std::sin(p.mArmRight) * arm, ry = shoulderY + std::cos(p.mArmRight) * arm;
    Limb(cr, -h * 0.14, shoulderY, lx, ly, h * 0.075, kMonkeyFur);
    Limb(cr, h * 0.14, shoulderY, rx, ry, h * 0.075, kMonkeyFur);
    for (double hx : {lx, rx})
    {
        double hy = hx == lx ? ly : ry;
        Ellipse(cr, hx, hy, h * 0.055, h * 0.05);
        SetColor(cr, kMonkeyFace);
        cairo_fill_preserve(cr);
        Outline(cr, std::max(1.0, h * 0.012), kInk);
    }
    MonkeyHead(cr, 0, -h * 0.22, headR, p);
    if (p.mTangled)
    {
        cairo_set_line_width(cr, std::max(1.5, h * 0.03));
        SetColor(cr, {0.85, 0.75, 0.5});
        for (int i = 0; i < 4; ++i)
        {
            double y = -h * 0.1 + i * h * 0.11;
            cairo_move_to(cr, -h * 0.28, y - h * 0.05);
            cairo_curve_to(cr, -h * 0.1, y + h * 0.06, h * 0.1, y - h * 0.06, h * 0.28, y + h * 0.05);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void Bug(cairo_t* cr, BugKind kind, double cx, double cy, double s, double phase, double curl)
{
    double lw = std::max(1.0, s * 0.035);
    switch (kind)
    {
    case BugKind::Ant:
    {
        Rgb c{0.55, 0.12, 0.08};
        Legs(cr, cx - s * 0.05, cy + s * 0.02, s * 0.3, s * 0.3, 3, phase, kInk, lw);
        Segment(cr, cx - s * 0.3, cy, s * 0.2, s * 0.15, c);
        Segment(cr, cx, cy - s * 0.02, s * 0.12, s * 0.09, c);
        Segment(cr, cx + s * 0.25, cy - s * 0.05, s * 0.13, s * 0.12, c);
        Antennae(cr, cx + s * 0.32, cy - s * 0.12, s * 0.22, phase, kInk, lw);
        Eye(cr, cx + s * 0.3, cy - s * 0.08, s * 0.04, 0.5, 0, false, false);
        break;
    }
    case BugKind::Beetle:
    {
        Rgb c{0.1, 0.55, 0.3};
        Legs(cr, cx, cy + s * 0.05, s * 0.4, s * 0.28, 3, phase, kInk, lw);
        Ellipse(cr, cx - s * 0.03, cy, s * 0.36, s * 0.26);
        FillRadial(cr, cx - s * 0.03, cy, s * 0.36, {0.5, 0.95, 0.6}, c);
        Outline(cr, lw * 1.3, kInk);
        cairo_move_to(cr, cx - s * 0.38, cy - s * 0.02);
        cairo_line_to(cr, cx + s * 0.28, cy - s * 0.02);
        cairo_set_line_width(cr, lw);
        SetColor(cr, kInk);
        cairo_stroke(cr);
        Segment(cr, cx + s * 0.36, cy - s * 0.02, s * 0.12, s * 0.1, {0.1, 0.2, 0.15});
        Eye(cr, cx + s * 0.4, cy - s * 0.05, s * 0.035, 0.5, 0, false, false);
        Antennae(cr, cx + s * 0.44, cy - s * 0.06, s * 0.12, phase, kInk, lw);
        break;
    }
    case BugKind::Roach:
    {
        Rgb c{0.45, 0.25, 0.1};
        Legs(cr, cx, cy + s * 0.04, s * 0.5, s * 0.26, 3, phase, {0.3, 0.15, 0.05}, lw);
        Ellipse(cr, cx - s * 0.05, cy, s * 0.42, s * 0.17);
        FillRadial(cr, cx - s * 0.05, cy, s * 0.42, {0.8, 0.5, 0.25}, c);
        Outline(cr, lw * 1.2, kInk);
        Segment(cr, cx + s * 0.38, cy - s * 0.02, s * 0.09, s * 0.08, {0.3, 0.16, 0.06});
        for (int side = -1; side <= 1; side += 2)
        {
            cairo_move_to(cr, cx + s * 0.44, cy - s * 0.04);
            cairo_curve_to(cr, cx + s * 0.6, cy - s * 0.25, cx + s * 0.7, cy - s * 0.2 + side * s * 0.04,
                           cx + s * 0.5 + std::sin(phase * 6.28 + side) * s * 0.05, cy - s * 0.35 + side * s * 0.05);
            cairo_set_line_width(cr, lw * 0.8);
            SetColor(cr, {0.3, 0.16, 0.06});
            cairo_stroke(cr);
        }
        break;
    }
    case BugKind::RolyPoly:
    {
        Rgb c{0.45, 0.48, 0.55};
        if (curl < 0.99)
            Legs(cr, cx, cy + s * 0.08, s * 0.5 * (1 - curl), s * 0.15 * (1 - curl) + 1, 4, phase, kInk, lw);
        double rx = s * (0.42 - 0.17 * curl), ry = s * (0.22 + 0.05 * curl);
        double cyy = cy + s * 0.02;
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cyy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, M_PI * (1 - curl * 0.5), M_PI * 2 + curl * M_PI * 0.5);
        cairo_restore(cr);
        cairo_close_path(cr);
        FillRadial(cr, cx, cyy, std::max(rx, ry), {0.8, 0.82, 0.9}, c);
        Outline(cr, lw * 1.2, kInk);
        for (int i = 1; i < 6; ++i)
        {
            double a = M_PI + i * M_PI / 6;
            cairo_move_to(cr, cx + std::cos(a) * rx * 0.3, cyy + std::sin(a) * ry * 0.3);
            cairo_line_to(cr, cx + std::cos(a) * rx, cyy + std::sin(a) * ry);
        }
        cairo_set_line_width(cr, lw * 0.8);
        SetColor(cr, Shade(c, 0.6));
        cairo_stroke(cr);
        if (curl < 0.5)
        {
            Eye(cr, cx + rx * 0.8, cyy - ry * 0.2, s * 0.035, 0.5, 0, false, false);
            Antennae(cr, cx + rx * 0.9, cyy - ry * 0.1, s * 0.12, phase, kInk, lw);
        }
        break;
    }
    case BugKind::CaterpillarHead:
    case BugKind::CaterpillarBody:
    {
        Rgb c{0.45, 0.8, 0.2};
        double bob = std::sin(phase * 2 * M_PI) * s * 0.05;
        Legs(cr, cx, cy + s * 0.2, 0, s * 0.15, 1, phase, {0.2, 0.4, 0.1}, lw);
        Segment(cr, cx, cy + bob, s * 0.36, s * 0.34, c);
        if (kind == BugKind::CaterpillarBody)
        {
            Ellipse(cr, cx, cy - s * 0.12 + bob, s * 0.08, s * 0.08);
            SetColor(cr, {1, 0.85, 0.1});
            cairo_fill(cr);
        }
        else
        {
            Eye(cr, cx - s * 0.12, cy - s * 0.06 + bob, s * 0.1, 0.4, 0, false, false);
            Eye(cr, cx + s * 0.14, cy - s * 0.06 + bob, s * 0.1, 0.4, 0, false, false);
            cairo_move_to(cr, cx - s * 0.1, cy + s * 0.14 + bob);
            cairo_curve_to(cr, cx, cy + s * 0.22 + bob, cx + s * 0.1, cy + s * 0.22 + bob, cx + s * 0.16,
                           cy + s * 0.12 + bob);
            cairo_set_line_width(cr, lw);
            SetColor(cr, kInk);
            cairo_stroke(cr);
            Antennae(cr, cx, cy - s * 0.3 + bob, s * 0.18, phase, {0.2, 0.4, 0.1}, lw);
        }
        break;
    }
    case BugKind::CentipedeHead:
    case BugKind::CentipedeBody:
    case BugKind::CentipedeTail:
    {
        Rgb c{0.9, 0.4, 0.1};
        Legs(cr, cx, cy + s * 0.1, s * 0.3, s * 0.3, 2, phase, {0.5, 0.2, 0.05}, lw);
        if (kind == BugKind::CentipedeTail)
        {
            for (int side = -1; side <= 1; side += 2)
            {
                cairo_move_to(cr, cx - s * 0.2, cy);
                cairo_line_to(cr, cx - s * 0.48, cy + side * s * 0.25);
                cairo_set_line_width(cr, lw * 1.5);
                SetColor(cr, {0.5, 0.2, 0.05});
                cairo_stroke(cr);
            }
            Segment(cr, cx, cy, s * 0.28, s * 0.22, c);
        }
        else
            Segment(cr, cx, cy, s * 0.34, s * 0.28, c);
        if (kind == BugKind::CentipedeHead)
        {
            for (int side = -1; side <= 1; side += 2)
            {
                cairo_move_to(cr, cx + s * 0.28, cy + side * s * 0.1);
                cairo_curve_to(cr, cx + s * 0.48, cy + side * s * 0.15, cx + s * 0.5, cy + side * s * 0.05,
                               cx + s * 0.45, cy);
                cairo_set_line_width(cr, lw * 1.4);
                SetColor(cr, kInk);
                cairo_stroke(cr);
            }
            Eye(cr, cx + s * 0.12, cy - s * 0.1, s * 0.09, 0.5, 0, false, false);
            Antennae(cr, cx + s * 0.2, cy - s * 0.2, s * 0.25, phase, kInk, lw);
        }
        else
        {
            Ellipse(cr, cx, cy - s * 0.05, s * 0.12, s * 0.06);
            SetColor(cr, {1, 0.8, 0.3}, 0.8);
            cairo_fill(cr);
        }
        break;
    }
    case BugKind::Wasp:
    {
        double flap = std::sin(phase * 2 * M_PI);
        Wing(cr, cx - s * 0.02, cy - s * 0.12, s * 0.4, s * 0.18, -1.9 + flap * 0.5, {0.85, 0.92, 1}, 0.6);
        Ellipse(cr, cx - s * 0.18, cy + s * 0.02, s * 0.24, s * 0.15);
        SetColor(cr, {1, 0.82, 0.1});
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        SetColor(cr, kInk);
        for (int i = 0; i < 3; ++i)
            cairo_rectangle(cr, cx - s * 0.36 + i * s * 0.13, cy - s * 0.2, s * 0.05, s * 0.4);
        cairo_fill(cr);
        cairo_restore(cr);
        Ellipse(cr, cx - s * 0.18, cy + s * 0.02, s * 0.24, s * 0.15);
        Outline(cr, lw, kInk);
        cairo_move_to(cr, cx - s * 0.42, cy + s * 0.04);
        cairo_line_to(cr, cx - s * 0.52, cy + s * 0.08);
        cairo_set_line_width(cr, lw * 1.3);
        SetColor(cr, kInk);
        cairo_stroke(cr);
        Segment(cr, cx + s * 0.1, cy - s * 0.02, s * 0.1, s * 0.09, {0.25, 0.2, 0.05});
        Segment(cr, cx + s * 0.26, cy - s * 0.04, s * 0.1, s * 0.1, {1, 0.82, 0.1});
        Eye(cr, cx + s * 0.3, cy - s * 0.07, s * 0.045, 0.5, 0, false, false);
        Antennae(cr, cx + s * 0.32, cy - s * 0.12, s * 0.15, phase, kInk, lw);
        Wing(cr, cx + s * 0.02, cy - s * 0.1, s * 0.42, s * 0.2, -1.4 - flap * 0.5, {0.85, 0.92, 1}, 0.7);
        break;
    }
    case BugKind::Skeeter:
    {
        double flap = std::sin(phase * 2 * M_PI);
        Rgb c{0.5, 0.45, 0.4};
        for (int i = 0; i < 3; ++i)
        {
            double x = cx - s * 0.05 + i * s * 0.08;
            cairo_move_to(cr, x, cy + s * 0.03);
            cairo_line_to(cr, x - s * 0.15 + i * s * 0.1, cy + s * 0.2);
            cairo_line_to(cr, x - s * 0.25 + i * s * 0.2, cy + s * 0.42);
        }
        cairo_set_line_width(cr, lw * 0.8);
        SetColor(cr, kInk);
        cairo_stroke(cr);
        Wing(cr, cx, cy - s * 0.05, s * 0.42, s * 0.14, -2.1 + flap * 0.6, {0.9, 0.95, 1}, 0.55);
        Ellipse(cr, cx - s * 0.22, cy, s * 0.26, s * 0.07);
        SetColor(cr, c);
        cairo_fill_preserve(cr);
        Outline(cr, lw, kInk);
        Segment(cr, cx + s * 0.08, cy - s * 0.02, s * 0.09, s * 0.08, Shade(c, 0.8));
        Segment(cr, cx + s * 0.2, cy - s * 0.04, s * 0.07, s * 0.07, Shade(c, 0.7));
        Eye(cr, cx + s * 0.22, cy - s * 0.06, s * 0.04, 0.5, 0, false, false);
        cairo_move_to(cr, cx + s * 0.26, cy - s * 0.02);
        cairo_line_to(cr, cx + s * 0.5, cy + s * 0.08);
        cairo_set_line_width(cr, lw * 0.9);
        SetColor(cr, kInk);
        cairo_stroke(cr);
        Wing(cr, cx + s * 0.02, cy - s * 0.04, s * 0.45, s * 0.15, -1.5 - flap * 0.6, {0.9, 0.95, 1}, 0.65);
        break;
    }
    case BugKind::DragonFly:
    {
        double flap = std::sin(phase * 2 * M_PI);
        Rgb wing{0.75, 0.9, 1};
        Wing(cr, cx + s * 0.05, cy - s * 0.02, s * 0.45, s * 0.12, -2.0 + flap * 0.4, wing, 0.5);
        Wing(cr, cx + s * 0.12, cy - s * 0.02, s * 0.42, s * 0.12, -1.1 - flap * 0.4, wing, 0.5);
        cairo_move_to(cr, cx + s * 0.05, cy);
        cairo_line_to(cr, cx - s * 0.48, cy + s * 0.03);
        cairo_set_line_width(cr, s * 0.07 + 2);
        SetColor(cr, kInk);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, s * 0.07);
        SetColor(cr, {0.15, 0.45, 0.9});
        cairo_stroke(cr);
        for (int i = 1; i < 6; ++i)
        {
            double x = cx + s * 0.05 - i * s * 0.09;
            cairo_move_to(cr, x, cy - s * 0.035);
            cairo_line_to(cr, x, cy + s * 0.04);
        }
        cairo_set_line_width(cr, lw * 0.6);
        SetColor(cr, {0.05, 0.2, 0.5});
        cairo_stroke(cr);
        Segment(cr, cx + s * 0.14, cy - s * 0.01, s * 0.1, s * 0.07, {0.1, 0.6, 0.7});
        Segment(cr, cx + s * 0.28, cy - s * 0.02, s * 0.08, s * 0.08, {0.1, 0.7, 0.4});
        Eye(cr, cx + s * 0.3, cy - s * 0.05, s * 0.05, 0.5, 0, false, false);
        Wing(cr, cx + s * 0.1, cy - s * 0.03, s * 0.45, s * 0.13, -2.4 - flap * 0.3, wing, 0.6);
        Wing(cr, cx + s * 0.16, cy - s * 0.03, s * 0.43, s * 0.13, -0.8 + flap * 0.3, wing, 0.6);
        break;
    }
    case BugKind::Fly:
    {
        double flap = std::sin(phase * 2 * M_PI);
        Wing(cr, cx - s * 0.02, cy - s * 0.12, s * 0.38, s * 0.22, -2.2 + flap * 0.6, {0.85, 0.9, 1}, 0.55);
        Legs(cr, cx, cy + s * 0.1, s * 0.25, s * 0.2, 3, phase, kInk, lw);
        Ellipse(cr, cx - s * 0.1, cy + s * 0.02, s * 0.26, s * 0.18);
        FillRadial(cr, cx - s * 0.1, cy, s * 0.26, {0.35, 0.45, 0.6}, {0.08, 0.1, 0.18});
        Outline(cr, lw, kInk);
        Segment(cr, cx + s * 0.2, cy - s * 0.02, s * 0.14, s * 0.14, {0.1, 0.12, 0.2});
        Ellipse(cr, cx + s * 0.26, cy - s * 0.06, s * 0.09, s * 0.1);
        SetColor(cr, {0.85, 0.1, 0.1});
        cairo_fill_preserve(cr);
        Outline(cr, lw * 0.7, kInk);
        Wing(cr, cx, cy - s * 0.12, s * 0.4, s * 0.24, -1.3 - flap * 0.6, {0.85, 0.9, 1}, 0.65);
        break;
    }
    case BugKind::Moth:
    {
        double flap = std::sin(phase * 2 * M_PI) * 0.5 + 0.5;
        Rgb c{0.78, 0.65, 0.45};
        for (int side = -1; side <= 1; side += 2)
        {
            double open = 0.3 + 0.7 * flap;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, 1, open);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, -s * 0.35, side * s * 0.05, -s * 0.45, side * s * 0.45, -s * 0.1, side * s * 0.42);
            cairo_curve_to(cr, s * 0.1, side * s * 0.4, s * 0.2, side * s * 0.15, 0, 0);
            cairo_restore(cr);
            FillRadial(cr, cx - s * 0.15, cy + side * s * 0.2 * open, s * 0.35, {0.95, 0.85, 0.65}, c);
            Outline(cr, lw, Shade(c, 0.5));
            Ellipse(cr, cx - s * 0.16, cy + side * s * 0.22 * open, s * 0.07, s * 0.07 * open + 0.5);
            SetColor(cr, {0.35, 0.2, 0.1});
            cairo_fill(cr);
        }
        Ellipse(cr, cx, cy, s * 0.2, s * 0.07);
        SetColor(cr, Shade(c, 0.7));
        cairo_fill_preserve(cr);
        Outline(cr, lw, kInk);
        Eye(cr, cx + s * 0.2, cy, s * 0.04, 0.5, 0, false, false);
        Antennae(cr, cx + s * 0.22, cy - s * 0.02, s * 0.16, phase, Shade(c, 0.5), lw);
        break;
    }
    }
}

void Parrot(cairo_t* cr, double cx, double cy, double s, double wing, double peck)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, peck * 0.6);
    cairo_move_to(cr, -s * 0.2, s * 0.1);
    cairo_line_to(cr, -s * 0.5, s * 0.35);
    cairo_line_to(cr, -s * 0.38, s * 0.4);
    cairo_close_path(cr);
    SetColor(cr, {0.1, 0.3, 0.9});
    cairo_fill(cr);
    Ellipse(cr, 0, 0, s * 0.28, s * 0.2);
    FillRadial(cr, 0, 0, s * 0.3, {1, 0.35, 0.25}, {0.85, 0.1, 0.1});
    Outline(cr, std::max(1.0, s * 0.03), kInk);
    Wing(cr, -s * 0.05, -s * 0.02, s * 0.38, s * 0.16, M_PI + 0.3 + wing, {0.1, 0.7, 0.3}, 1);
    Segment(cr, s * 0.25, -s * 0.15, s * 0.14, s * 0.13, {0.9, 0.15, 0.1});
    cairo_move_to(cr, s * 0.35, -s * 0.2);
    cairo_curve_to(cr, s * 0.5, -s * 0.2, s * 0.5, -s * 0.05, s * 0.42, -s * 0.02);
    cairo_line_to(cr, s * 0.36, -s * 0.1);
    cairo_close_path(cr);
    SetColor(cr, {1, 0.8, 0.2});
    cairo_fill_preserve(cr);
    Outline(cr, std::max(1.0, s * 0.02), kInk);
    Eye(cr, s * 0.28, -s * 0.19, s * 0.04, 0.5, 0, false, false);
    cairo_restore(cr);
}

void Banana(cairo_t* cr, double cx, double cy, double len, double angle)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -len / 2, -len * 0.05);
    cairo_curve_to(cr, -len * 0.2, len * 0.3, len * 0.25, len * 0.3, len / 2, -len * 0.1);
    cairo_curve_to(cr, len * 0.2, len * 0.12, -len * 0.2, len * 0.12, -len / 2, -len * 0.05);
    SetColor(cr, kBanana);
    cairo_fill_preserve(cr);
    Outline(cr, std::max(1.0, len * 0.05), {0.45, 0.3, 0.05});
    Ellipse(cr, len / 2, -len * 0.1, len * 0.04, len * 0.04);
    Ellipse(cr, -len / 2, -len * 0.05, len * 0.04, len * 0.04);
    SetColor(cr, {0.35, 0.22, 0.05});
    cairo_fill(cr);
    cairo_restore(cr);
}

void BananaBunch(cairo_t* cr, double cx, double cy, double s)
{
    for (int i = 0; i < 5; ++i)
    {
        double a = -0.9 + i * 0.45;
        Banana(cr, cx + std::sin(a) * s * 0.18, cy + s * 0.05 - std::cos(a) * s * 0.05, s * 0.7, a + M_PI / 2 - 0.2);
    }
    Ellipse(cr, cx, cy - s * 0.3, s * 0.08, s * 0.06);
    SetColor(cr, {0.4, 0.28, 0.08});
    cairo_fill(cr);
}

void WoodBoard(cairo_t* cr, double x, double y, double w, double h, const Rgb& wood)
{
    RoundRect(cr, x, y, w, h, std::min(w, h) * 0.12);
    FillVertical(cr, y, y + h, Shade(wood, 1.2), Shade(wood, 0.8));
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    int planks = std::max(1, static_cast<int>(h / 40));
    for (int i = 1; i < planks; ++i)
    {
        cairo_move_to(cr, x, y + h * i / planks);
        cairo_line_to(cr, x + w, y + h * i / planks);
    }
    cairo_set_line_width(cr, std::max(1.0, h * 0.015));
    SetColor(cr, Shade(wood, 0.55), 0.7);
    cairo_stroke(cr);
    for (int i = 0; i < 6; ++i)
    {
        double gx = x + w * Hash(static_cast<uint32_t>(i * 7 + w)), gy = y + h * Hash(static_cast<uint32_t>(i * 13 + h));
        Ellipse(cr, gx, gy, w * 0.03 + 2, h * 0.015 + 1);
    }
    SetColor(cr, Shade(wood, 0.6), 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
    RoundRect(cr, x, y, w, h, std::min(w, h) * 0.12);
    Outline(cr, std::max(2.0, std::min(w, h) * 0.04), kInk);
}

void Button(cairo_t* cr, double x, double y, double w, double h, const std::string& caption, const Rgb& c, bool lit)
{
    Rgb base = lit ? Shade(c, 1.35) : c;
    RoundRect(cr, x + 2, y + 2, w - 4, h - 4, h * 0.3);
    FillVertical(cr, y, y + h, Shade(base, 1.3), Shade(base, 0.7));
    Outline(cr, std::max(2.0, h * 0.05), kInk);
    RoundRect(cr, x + h * 0.12, y + h * 0.1, w - h * 0.24, h * 0.35, h * 0.18);
    SetColor(cr, {1, 1, 1}, lit ? 0.35 : 0.22);
    cairo_fill(cr);
    if (lit)
    {
        RoundRect(cr, x + 3, y + 3, w - 6, h - 6, h * 0.3);
        Outline(cr, std::max(1.5, h * 0.03), {1, 0.95, 0.5});
    }
    if (!caption.empty())
        TextFit(cr, caption, x + w / 2, y + h / 2, h * 0.42, w * 0.82, lit ? Rgb{1, 1, 0.7} : Rgb{1, 1, 1}, 3);
}

void Hut(cairo_t* cr, double x, double y, double w, double h, const Rgb& wall, int level)
{
    double roofH = h * 0.42;
    double wallTop = y + roofH * 0.8;
    // Stilts and wall.
    for (int i = 0; i < 3; ++i)
    {
        cairo_rectangle(cr, x + w * (0.15 + i * 0.33), y + h * 0.85, w * 0.05, h * 0.15);
    }
    SetColor(cr, Shade(kWood, 0.7));
    cairo_fill(cr);
    cairo_rectangle(cr, x + w * 0.1, wallTop, w * 0.8, y + h * 0.87 - wallTop);
    FillVertical(cr, wallTop, y + h * 0.87, Shade(wall, 1.15), Shade(wall, 0.8));
    Outline(cr, std::max(2.0, w * 0.012), kInk);
    for (int i = 1; i < 6; ++i)
    {
        cairo_move_to(cr, x + w * (0.1 + 0.8 * i / 6), wallTop);
        cairo_line_to(cr, x + w * (0.1 + 0.8 * i / 6), y + h * 0.87);
    }
    cairo_set_line_width(cr, std::max(1.0, w * 0.006));
    SetColor(cr, Shade(wall, 0.6), 0.7);
    cairo_stroke(cr);
    // Door and window.
    RoundRect(cr, x + w * 0.42, y + h * 0.58, w * 0.16, h * 0.29, w * 0.05);
    SetColor(cr, {0.25, 0.14, 0.06});
    cairo_fill_preserve(cr);
    Outline(cr, std::max(1.5, w * 0.008), kInk);
    cairo_rectangle(cr, x + w * 0.18, y + h * 0.55, w * 0.14, h * 0.12);
    SetColor(cr, {1, 0.85, 0.4});
    cairo_fill_preserve(cr);
    Outline(cr, std::max(1.5, w * 0.008), kInk);
    if (level >= 2)
    {
        cairo_rectangle(cr, x + w * 0.68, y + h * 0.55, w * 0.14, h * 0.12);
        SetColor(cr, {1, 0.85, 0.4});
        cairo_fill_preserve(cr);
        Outline(cr, std::max(1.5, w * 0.008), kInk);
    }
    // Thatched roof.
    cairo_move_to(cr, x, y + roofH);
    cairo_line_to(cr, x + w / 2, y + (level >= 3 ? 0 : h * 0.05));
    cairo_line_to(cr, x + w, y + roofH);
    cairo_close_path(cr);
    FillVertical(cr, y, y + roofH, {0.95, 0.82, 0.45}, {0.7, 0.52, 0.2});
    Outline(cr, std::max(2.0, w * 0.012), kInk);
    cairo_set_line_width(cr, std::max(1.0, w * 0.005));
    SetColor(cr, {0.55, 0.4, 0.15}, 0.8);
    for (int i = 1; i < 10; ++i)
    {
        double t = i / 10.0;
        cairo_move_to(cr, x + w / 2, y + h * 0.06);
        cairo_line_to(cr, x + w * t, y + roofH);
    }
    cairo_stroke(cr);
    if (level >= 3)
    {
        cairo_move_to(cr, x + w / 2, y);
        cairo_line_to(cr, x + w / 2, y - h * 0.08);
        cairo_set_line_width(cr, std::max(1.5, w * 0.01));
        SetColor(cr, kInk);
        cairo_stroke(cr);
        cairo_move_to(cr, x + w / 2, y - h * 0.08);
        cairo_line_to(cr, x + w / 2 + w * 0.12, y - h * 0.05);
        cairo_line_to(cr, x + w / 2, y - h * 0.02);
        SetColor(cr, {0.9, 0.15, 0.1});
        cairo_fill(cr);
    }
}

void PalmTree(cairo_t* cr, double x, double baseY, double height, double lean)
{
    double topX = x + lean * height * 0.3, topY = baseY - height;
    cairo_move_to(cr, x - height * 0.04, baseY);
    cairo_curve_to(cr, x, baseY - height * 0.5, topX - height * 0.05, topY + height * 0.3, topX - height * 0.02, topY);
    cairo_line_to(cr, topX + height * 0.02, topY);
    cairo_curve_to(cr, topX + height * 0.02, topY + height * 0.3, x + height * 0.05, baseY - height * 0.5,
                   x + height * 0.04, baseY);
    cairo_close_path(cr);
    FillVertical(cr, topY, baseY, {0.6, 0.42, 0.22}, {0.4, 0.26, 0.12});
    Outline(cr, std::max(1.5, height * 0.006), kInk);
    for (int i = 0; i < 7; ++i)
    {
        double a = -M_PI + i * M_PI / 6 + 0.1 * std::sin(i * 3.0);
        Leaf(cr, topX, topY, height * 0.38, a + 0.15, {0.15, 0.55 + 0.04 * (i % 3), 0.15});
    }
    for (int i = 0; i < 3; ++i)
    {
        Ellipse(cr, topX - height * 0.03 + i * height * 0.03, topY + height * 0.03, height * 0.025, height * 0.025);
        SetColor(cr, {0.45, 0.3, 0.1});
        cairo_fill(cr);
    }
}

void Bush(cairo_t* cr, double cx, double cy, double s, const Rgb& c, uint32_t seed)
{
    for (int i = 0; i < 9; ++i)
    {
        double a = -M_PI + i * M_PI / 8 + (Hash(seed + i) - 0.5) * 0.3;
        Leaf(cr, cx, cy, s * (0.6 + 0.4 * Hash(seed * 3 + i)), a, Shade(c, 0.8 + 0.4 * Hash(seed * 7 + i)));
    }
}

void Vine(cairo_t* cr, double x, double y0, double y1, double sway, uint32_t seed)
{
    cairo_move_to(cr, x, y0);
    cairo_curve_to(cr, x + sway, y0 + (y1 - y0) * 0.3, x - sway, y0 + (y1 - y0) * 0.7, x + sway * 0.5, y1);
    cairo_set_line_width(cr, 5);
    SetColor(cr, {0.25, 0.4, 0.12});
    cairo_stroke(cr);
    int leaves = static_cast<int>((y1 - y0) / 40);
    for (int i = 0; i < leaves; ++i)
    {
        double t = (i + 0.5) / leaves;
        double vx = x + sway * std::sin(t * M_PI * 2) * 0.6;
        Leaf(cr, vx, y0 + (y1 - y0) * t, 22 + 10 * Hash(seed + i), (i % 2 ? 0.5 : M_PI - 0.5),
             Shade(kLeafGreen, 0.8 + 0.4 * Hash(seed * 5 + i)));
    }
}

void Bubble(cairo_t* cr, double x, double y, double w, double h, const std::string& text)
{
    RoundRect(cr, x + 4, y + 4, w - 8, h * 0.78, h * 0.2);
    cairo_move_to(cr, x + w * 0.2, y + h * 0.78);
    cairo_line_to(cr, x + w * 0.12, y + h - 4);
    cairo_line_to(cr, x + w * 0.32, y + h * 0.78);
    SetColor(cr, {1, 0.98, 0.88});
    cairo_fill_preserve(cr);
    Outline(cr, 4, kInk);
    // Split the text into at most three lines of similar length.
    std::vector<std::string> lines;
    std::string line;
    size_t limit = std::max<size_t>(12, text.size() / 3 + 4);
    for (size_t i = 0; i <= text.size(); ++i)
    {
        if (i == text.size() || (text[i] == ' ' && line.size() >= limit))
        {
            lines.push_back(line);
            line.clear();
        }
        else
            line += text[i];
    }
    double lineH = std::min(h * 0.78 / (lines.size() + 0.8), 44.0);
    for (size_t i = 0; i < lines.size(); ++i)
        TextFit(cr, lines[i], x + w / 2, y + 4 + h * 0.39 + (i - (lines.size() - 1) / 2.0) * lineH, lineH * 0.75,
                w * 0.85, {0.2, 0.12, 0.05});
}

void Coin(cairo_t* cr, double cx, double cy, double r)
{
    Ellipse(cr, cx, cy, r, r);
    FillRadial(cr, cx, cy, r, {1, 0.95, 0.5}, {0.85, 0.6, 0.05});
    Outline(cr, std::max(1.5, r * 0.08), {0.45, 0.3, 0});
    Ellipse(cr, cx, cy, r * 0.75, r * 0.75);
    Outline(cr, std::max(1.0, r * 0.04), {0.6, 0.4, 0}, 0.8);
}

void Bomb(cairo_t* cr, double cx, double cy, double r, double fuse)
{
    Ellipse(cr, cx, cy, r, r);
    FillRadial(cr, cx, cy, r, {0.65, 0.45, 0.3}, {0.3, 0.18, 0.08});
    Outline(cr, std::max(1.5, r * 0.08), kInk);
    Ellipse(cr, cx - r * 0.3, cy - r * 0.2, r * 0.12, r * 0.18);
    Ellipse(cr, cx + r * 0.1, cy - r * 0.3, r * 0.12, r * 0.18);
    Ellipse(cr, cx - r * 0.1, cy + r * 0.1, r * 0.14, r * 0.14);
    SetColor(cr, {0.2, 0.1, 0.05});
    cairo_fill(cr);
    cairo_move_to(cr, cx + r * 0.5, cy - r * 0.75);
    cairo_curve_to(cr, cx + r * 0.8, cy - r * 1.1, cx + r * 1.0, cy - r * 0.9, cx + r * 1.05, cy - r * 1.15);
    cairo_set_line_width(cr, std::max(1.5, r * 0.12));
    SetColor(cr, {0.55, 0.45, 0.3});
    cairo_stroke(cr);
    if (fuse > 0)
        Glow(cr, cx + r * 1.05, cy - r * 1.15, r * 0.4 * fuse, {1, 0.6, 0.1});
}

void Heart(cairo_t* cr, double cx, double cy, double s, const Rgb& c)
{
    cairo_move_to(cr, cx, cy + s * 0.4);
    cairo_curve_to(cr, cx - s * 0.6, cy, cx - s * 0.5, cy - s * 0.45, cx, cy - s * 0.18);
    cairo_curve_to(cr, cx + s * 0.5, cy - s * 0.45, cx + s * 0.6, cy, cx, cy + s * 0.4);
    FillRadial(cr, cx, cy, s * 0.5, Shade(c, 1.4), c);
    Outline(cr, std::max(1.0, s * 0.05), Shade(c, 0.4));
}

void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Rgb& c)
{
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    if (len <= 0)
        return;
    double ux = dx / len, uy = dy / len;
    double headLen = std::min(len * 0.4, width * 3);
    double bx = x1 - ux * headLen, by = y1 - uy * headLen;
    cairo_move_to(cr, x0 - uy * width / 2, y0 + ux * width / 2);
    cairo_line_to(cr, bx - uy * width / 2, by + ux * width / 2);
    cairo_line_to(cr, bx - uy * width * 1.5, by + ux * width * 1.5);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, bx + uy * width * 1.5, by - ux * width * 1.5);
    cairo_line_to(cr, bx + uy * width / 2, by - ux * width / 2);
    cairo_line_to(cr, x0 + uy * width / 2, y0 - ux * width / 2);
    cairo_close_path(cr);
    SetColor(cr, c);
    cairo_fill_preserve(cr);
    Outline(cr, std::max(1.0, width * 0.25), kInk);
}

void BonusSymbol(cairo_t* cr, int type, double cx, double cy, double r)
{
    static const Rgb kRing[19] = {{0.9, 0.3, 0.1}, {0.2, 0.5, 0.9}, {0.6, 0.6, 0.6}, {0.7, 0.3, 0.8},
                                  {0.95, 0.75, 0.1}, {0.3, 0.7, 0.9}, {0.9, 0.2, 0.2}, {0.2, 0.7, 0.3},
                                  {0.9, 0.5, 0.1}, {0.5, 0.5, 0.9}, {0.4, 0.8, 0.8}, {0.8, 0.6, 0.4},
                                  {0.9, 0.4, 0.6}, {0.5, 0.5, 0.5}, {0.3, 0.3, 0.8}, {0.6, 0.4, 0.2},
                                  {0.2, 0.6, 0.6}, {0.8, 0.8, 0.3}, {0.9, 0.1, 0.5}};
    Rgb ring = kRing[((type % 19) + 19) % 19];
    Ellipse(cr, cx, cy, r, r);
    FillRadial(cr, cx, cy, r, Shade(ring, 1.5), ring);
    Outline(cr, std::max(2.0, r * 0.08), kInk);
    double s = r * 0.62;
    // The drawings below are keyed by symbol; the power-up numbering picks one.
    static const int kSymbolOfType[20] = {18, 0, 7, 8, 6, 15, 16, 1, 2, 5, 10, 11, 3, -1, 9, 4, 17, 14, 12, -1};
    switch (type >= 0 && type < 20 ? kSymbolOfType[type] : -1)
    {
    case 0: Bomb(cr, cx - s * 0.1, cy + s * 0.1, s * 0.6, 1); break;
    case 1: // missile
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.6);
        RoundRect(cr, -s * 0.8, -s * 0.2, s * 1.3, s * 0.4, s * 0.15);
        SetColor(cr, {0.85, 0.85, 0.9});
        cairo_fill_preserve(cr);
        Outline(cr, 2, kInk);
        cairo_move_to(cr, s * 0.5, -s * 0.2);
        cairo_line_to(cr, s * 0.9, 0);
        cairo_line_to(cr, s * 0.5, s * 0.2);
        SetColor(cr, {0.9, 0.1, 0.1});
        cairo_fill(cr);
        Glow(cr, -s * 0.9, 0, s * 0.4, {1, 0.6, 0.1});
        cairo_restore(cr);
        break;
    case 2: // cannon
        RoundRect(cr, cx - s * 0.8, cy - s * 0.25, s * 1.3, s * 0.45, s * 0.15);
        SetColor(cr, {0.2, 0.2, 0.25});
        cairo_fill(cr);
        Ellipse(cr, cx - s * 0.2, cy + s * 0.35, s * 0.3, s * 0.3);
        SetColor(cr, {0.5, 0.3, 0.1});
        cairo_fill(cr);
        break;
    case 3: // parrot
        Parrot(cr, cx, cy, s * 1.6, 0.3, 0);
        break;
    case 4: // disco ball
        Ellipse(cr, cx, cy, s * 0.75, s * 0.75);
        FillRadial(cr, cx, cy, s * 0.75, {1, 1, 1}, {0.5, 0.5, 0.6});
        Outline(cr, 2, kInk);
        cairo_set_line_width(cr, 1.2);
        SetColor(cr, {0.3, 0.3, 0.4});
        for (int i = -2; i <= 2; ++i)
        {
            Ellipse(cr, cx, cy, s * 0.75 * std::cos(i * 0.5), s * 0.75);
            cairo_move_to(cr, cx - s * 0.75, cy + i * s * 0.28);
            cairo_line_to(cr, cx + s * 0.75, cy + i * s * 0.28);
        }
        cairo_stroke(cr);
        break;
    case 5: // rain cloud
        Ellipse(cr, cx - s * 0.3, cy - s * 0.1, s * 0.4, s * 0.3);
        Ellipse(cr, cx + s * 0.25, cy - s * 0.15, s * 0.45, s * 0.35);
        SetColor(cr, {0.9, 0.95, 1});
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i)
        {
            cairo_move_to(cr, cx - s * 0.5 + i * s * 0.33, cy + s * 0.3);
            cairo_line_to(cr, cx - s * 0.6 + i * s * 0.33, cy + s * 0.65);
        }
        cairo_set_line_width(cr, s * 0.1);
        SetColor(cr, {0.2, 0.4, 1});
        cairo_stroke(cr);
        break;
    case 6: // fly swatter
        RoundRect(cr, cx - s * 0.5, cy - s * 0.8, s * 0.8, s * 0.8, s * 0.15);
        SetColor(cr, {0.95, 0.3, 0.2});
        cairo_fill_preserve(cr);
        Outline(cr, 2, kInk);
        cairo_move_to(cr, cx - s * 0.1, cy);
        cairo_line_to(cr, cx + s * 0.5, cy + s * 0.8);
        cairo_set_line_width(cr, s * 0.14);
        SetColor(cr, kInk);
        cairo_stroke(cr);
        break;
    case 7: // fly paper
        cairo_rectangle(cr, cx - s * 0.35, cy - s * 0.8, s * 0.7, s * 1.5);
        SetColor(cr, {1, 0.9, 0.4});
        cairo_fill_preserve(cr);
        Outline(cr, 2, kInk);
        Bug(cr, BugKind::Fly, cx, cy, s * 0.7, 0.2);
        break;
    case 8: // zapper
        cairo_move_to(cr, cx + s * 0.1, cy - s * 0.9);
        cairo_line_to(cr, cx - s * 0.45, cy + s * 0.1);
        cairo_line_to(cr, cx, cy + s * 0.1);
        cairo_line_to(cr, cx - s * 0.15, cy + s * 0.9);
        cairo_line_to(cr, cx + s * 0.5, cy - s * 0.2);
        cairo_line_to(cr, cx + s * 0.05, cy - s * 0.2);
        cairo_close_path(cr);
        SetColor(cr, {1, 1, 0.3});
        cairo_fill_preserve(cr);
        Outline(cr, 2, kInk);
        break;
    case 9: // swinging monkeys
        MonkeyHead(cr, cx, cy + s * 0.1, s * 0.55, MonkeyPose{});
        cairo_move_to(cr, cx, cy - s * 0.45);
        cairo_line_to(cr, cx, cy - s * 0.95);
        cairo_set_line_width(cr, s * 0.08);
        SetColor(cr, {0.3, 0.5, 0.1});
        cairo_stroke(cr);
        break;
    case 10: // hurricane
        cairo_set_line_width(cr, s * 0.12);
        SetColor(cr, {0.95, 0.95, 1});
        for (int i = 0; i < 3; ++i)
        {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, s * (0.25 + i * 0.22), i * 2.1, i * 2.1 + 4.2);
        }
        cairo_stroke(cr);
        break;
    case 11: // earthquake
        cairo_move_to(cr, cx - s * 0.9, cy);
        for (int i = 0; i < 8; ++i)
            cairo_line_to(cr, cx - s * 0.9 + (i + 1) * s * 0.225, cy + ((i % 2) ? -1 : 1) * s * 0.35);
        cairo_set_line_width(cr, s * 0.15);
        SetColor(cr, {0.4, 0.2, 0.05});
        cairo_stroke(cr);
        break;
    case 12: // mine
        Star(cr, cx, cy, s * 0.85, s * 0.55, 8);
        SetColor(cr, {0.25, 0.25, 0.3});
        cairo_fill(cr);
        Ellipse(cr, cx, cy, s * 0.5, s * 0.5);
        FillRadial(cr, cx, cy, s * 0.5, {0.6, 0.6, 0.7}, {0.2, 0.2, 0.25});
        Outline(cr, 2, kInk);
        Ellipse(cr, cx, cy, s * 0.15, s * 0.15);
        SetColor(cr, {1, 0.1, 0.1});
        cairo_fill(cr);
        break;
    case 14: // ploon turret
        RoundRect(cr, cx - s * 0.5, cy - s * 0.2, s, s * 0.8, s * 0.2);
        SetColor(cr, {0.3, 0.6, 0.3});
        cairo_fill_preserve(cr);
        Outline(cr, 2, kInk);
        cairo_rectangle(cr, cx - s * 0.12, cy - s * 0.85, s * 0.24, s * 0.7);
        SetColor(cr, {0.2, 0.3, 0.2});
        cairo_fill(cr);
        break;
    case 15: // flaming arrows
        Arrow(cr, cx - s * 0.8, cy + s * 0.5, cx + s * 0.8, cy - s * 0.5, s * 0.18, {0.8, 0.6, 0.3});
        Glow(cr, cx + s * 0.6, cy - s * 0.35, s * 0.5, {1, 0.4, 0});
        break;
    case 16: // magic arrows
        Arrow(cr, cx - s * 0.8, cy + s * 0.5, cx + s * 0.8, cy - s * 0.5, s * 0.18, {0.6, 0.4, 1});
        Star(cr, cx + s * 0.2, cy + s * 0.3, s * 0.35, s * 0.15, 5);
        SetColor(cr, {1, 1, 0.5});
        cairo_fill(cr);
        break;
    case 17: // pea shooters
        RoundRect(cr, cx - s * 0.8, cy - s * 0.18, s * 1.0, s * 0.36, s * 0.15);
        SetColor(cr, {0.25, 0.55, 0.15});
        cairo_fill_preserve(cr);
        Outline(cr, 2, kInk);
        for (int i = 0; i < 3; ++i)
        {
            Ellipse(cr, cx + s * (0.35 + i * 0.22), cy - s * 0.05 * i, s * 0.14, s * 0.14);
            SetColor(cr, {0.5, 0.9, 0.3});
            cairo_fill_preserve(cr);
            Outline(cr, 1.5, kInk);
        }
        break;
    case 18: // speed
        for (int i = 0; i < 3; ++i)
            Arrow(cr, cx - s * 0.8, cy + (i - 1) * s * 0.45, cx + s * 0.8, cy + (i - 1) * s * 0.45, s * 0.14,
                  {1, 0.9, 0.2});
        break;
    default: // frames 13 and 19 stand for no power-up: a plain coin face with a star
        Star(cr, cx, cy, s * 0.7, s * 0.3, 5);
        SetColor(cr, {1, 0.9, 0.4});
        cairo_fill_preserve(cr);
        Outline(cr, 2, kInk);
        break;
    }
}
} // namespace Painter
