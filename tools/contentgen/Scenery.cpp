#include "tools/contentgen/Scenery.h"

#include "tools/contentgen/Painter.h"

#include <cmath>

using namespace Paint;

namespace Scenery
{
namespace
{
struct Theme
{
    Rgb mSkyTop, mSkyLow, mHill, mLeaf;
};

Theme ThemeOf(int t)
{
    static const Theme themes[6] = {
        {{0.35, 0.65, 0.95}, {0.8, 0.95, 1.0}, {0.3, 0.55, 0.3}, {0.15, 0.55, 0.2}},   // morning
        {{0.2, 0.5, 0.85}, {0.65, 0.9, 0.95}, {0.25, 0.5, 0.35}, {0.1, 0.5, 0.3}},     // noon
        {{0.95, 0.55, 0.3}, {1.0, 0.85, 0.5}, {0.45, 0.4, 0.25}, {0.3, 0.5, 0.15}},    // sunset
        {{0.15, 0.15, 0.4}, {0.45, 0.35, 0.6}, {0.15, 0.25, 0.3}, {0.1, 0.35, 0.25}},  // dusk
        {{0.4, 0.75, 0.7}, {0.85, 1.0, 0.85}, {0.2, 0.6, 0.4}, {0.2, 0.65, 0.25}},     // misty
        {{0.55, 0.6, 0.85}, {0.95, 0.85, 0.9}, {0.35, 0.45, 0.45}, {0.25, 0.5, 0.3}},  // rain
    };
    Theme theme = themes[((t % 6) + 6) % 6];
    double shift = (t / 6) * 0.08; // later sections lean greener
    theme.mHill = Mix(theme.mHill, {0.1, 0.4, 0.15}, shift);
    return theme;
}
} // namespace

Rgb SkyTop(int t)
{
    return ThemeOf(t).mSkyTop;
}

void Jungle(cairo_t* cr, double w, double h, int t)
{
    Theme theme = ThemeOf(t);
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h * 0.7, theme.mSkyTop, theme.mSkyLow);
    cairo_new_path(cr);
    // Sun or moon.
    bool night = t % 6 == 3;
    double sx = w * (0.2 + 0.6 * Hash(t * 17 + 1)), sy = h * 0.18;
    Glow(cr, sx, sy, h * 0.18, night ? Rgb{0.8, 0.8, 1} : Rgb{1, 0.95, 0.6}, 0.6);
    Ellipse(cr, sx, sy, h * 0.06, h * 0.06);
    SetColor(cr, night ? Rgb{0.95, 0.95, 1} : Rgb{1, 0.97, 0.75});
    cairo_fill(cr);
    // Clouds.
    for (int i = 0; i < 5; ++i)
    {
        double cx = w * Hash(t * 31 + i), cy = h * (0.08 + 0.2 * Hash(t * 37 + i));
        for (int k = 0; k < 4; ++k)
            Ellipse(cr, cx + (k - 1.5) * h * 0.05, cy + (k % 2) * h * 0.01, h * 0.06, h * 0.035);
        SetColor(cr, {1, 1, 1}, night ? 0.2 : 0.7);
        cairo_fill(cr);
    }
    // Two rows of hills.
    for (int layer = 0; layer < 2; ++layer)
    {
        double base = h * (0.55 + layer * 0.12);
        cairo_move_to(cr, 0, h);
        for (int i = 0; i <= 48; ++i)
        {
            double x = w * i / 48.0;
            double y = base - h * 0.08 * (0.5 + 0.5 * std::sin(i * 0.45 + t + layer * 2)) -
                       h * 0.04 * Hash(t * 53 + layer * 100 + i);
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        Rgb hill = Shade(theme.mHill, layer ? 0.8 : 1.15);
        FillVertical(cr, base - h * 0.12, h, Mix(hill, theme.mSkyLow, layer ? 0.1 : 0.35), Shade(hill, 0.7));
        cairo_new_path(cr);
    }
    // Palm trees on both sides and bushes along the bottom.
    for (int i = 0; i < 6; ++i)
    {
        double x = i < 3 ? w * (0.02 + 0.08 * i) : w * (0.78 + 0.08 * (i - 3));
        Painter::PalmTree(cr, x, h * (0.92 + 0.05 * Hash(t * 7 + i)), h * (0.45 + 0.2 * Hash(t * 11 + i)),
                          (i < 3 ? 0.4 : -0.4) * Hash(t * 13 + i));
    }
    for (int i = 0; i < 14; ++i)
        Painter::Bush(cr, w * (i + 0.5) / 14, h * 0.98, h * (0.08 + 0.05 * Hash(t * 19 + i)), theme.mLeaf,
                      static_cast<uint32_t>(t * 100 + i));
}

void Ground(cairo_t* cr, double w, double h, int t)
{
    Theme theme = ThemeOf(t);
    cairo_move_to(cr, 0, h * 0.35);
    for (int i = 0; i <= 64; ++i)
        cairo_line_to(cr, w * i / 64.0, h * (0.3 + 0.1 * std::sin(i * 0.7 + t) + 0.05 * Hash(t * 3 + i)));
    cairo_line_to(cr, w, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    FillVertical(cr, h * 0.25, h, Shade(theme.mLeaf, 1.2), {0.35, 0.22, 0.1});
    cairo_new_path(cr);
    for (int i = 0; i < 160; ++i)
    {
        double x = w * Hash(t * 97 + i), y = h * (0.3 + 0.15 * Hash(t * 89 + i));
        cairo_move_to(cr, x, y + h * 0.1);
        cairo_line_to(cr, x + h * 0.03 * (Hash(i) - 0.5), y - h * 0.1 * Hash(t + i * 3));
    }
    cairo_set_line_width(cr, 3);
    SetColor(cr, Shade(theme.mLeaf, 0.8));
    cairo_stroke(cr);
    for (int i = 0; i < 40; ++i)
    {
        Ellipse(cr, w * Hash(t * 71 + i), h * (0.6 + 0.35 * Hash(t * 73 + i)), h * 0.03, h * 0.015);
        SetColor(cr, {0.5, 0.45, 0.4}, 0.8);
        cairo_fill(cr);
    }
}

void FillPicture(cairo_t* cr, double s, int t)
{
    Theme theme = ThemeOf(t);
    int motif = t % 6;
    cairo_rectangle(cr, 0, 0, s, s);
    FillRadial(cr, s / 2, s / 2, s * 0.75, Shade(theme.mSkyLow, 1.05), theme.mSkyTop);
    cairo_new_path(cr);
    switch (motif)
    {
    case 0: // a big monkey portrait
    {
        MonkeyPose p;
        p.mMouth = 0.6;
        Painter::MonkeyHead(cr, s / 2, s * 0.52, s * 0.33, p);
        break;
    }
    case 1: // bananas all over
        for (int i = 0; i < 16; ++i)
            Painter::Banana(cr, s * (0.12 + 0.25 * (i % 4)), s * (0.12 + 0.25 * (i / 4)), s * 0.2, i * 0.7);
        break;
    case 2: // a sunset over the sea
        cairo_rectangle(cr, 0, s * 0.6, s, s * 0.4);
        FillVertical(cr, s * 0.6, s, {0.2, 0.4, 0.8}, {0.05, 0.15, 0.4});
        cairo_new_path(cr);
        Glow(cr, s / 2, s * 0.6, s * 0.3, {1, 0.6, 0.2});
        Painter::PalmTree(cr, s * 0.2, s * 0.95, s * 0.7, 0.4);
        break;
    case 3: // flowers
        for (int i = 0; i < 9; ++i)
        {
            double cx = s * (0.18 + 0.32 * (i % 3)), cy = s * (0.18 + 0.32 * (i / 3));
            for (int k = 0; k < 6; ++k)
                Ellipse(cr, cx + std::cos(k * M_PI / 3) * s * 0.06, cy + std::sin(k * M_PI / 3) * s * 0.06, s * 0.05,
                        s * 0.05);
            SetColor(cr, Mix({1, 0.3, 0.5}, {1, 0.8, 0.2}, Hash(t * 5 + i)));
            cairo_fill(cr);
            Ellipse(cr, cx, cy, s * 0.035, s * 0.035);
            SetColor(cr, {1, 0.95, 0.4});
            cairo_fill(cr);
        }
        break;
    case 4: // leaves in a ring
        for (int i = 0; i < 12; ++i)
            Leaf(cr, s / 2, s / 2, s * 0.45, i * M_PI / 6, Shade(theme.mLeaf, 0.8 + 0.4 * Hash(i + t)));
        Painter::BananaBunch(cr, s / 2, s / 2, s * 0.3);
        break;
    default: // a hut village
        Painter::Hut(cr, s * 0.08, s * 0.3, s * 0.45, s * 0.5, {0.75, 0.55, 0.3}, 2);
        Painter::Hut(cr, s * 0.5, s * 0.45, s * 0.42, s * 0.45, {0.7, 0.5, 0.35}, 1);
        break;
    }
    // A soft frame so the tiles read as one picture.
    cairo_rectangle(cr, 0, 0, s, s);
    cairo_set_line_width(cr, s * 0.02);
    SetColor(cr, {1, 1, 1}, 0.3);
    cairo_stroke(cr);
}
} // namespace Scenery
