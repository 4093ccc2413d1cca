// Effect pictures of the game shell: particles, fireball, disco ball, the
// splat, the statistics panel and the reload screen's caption.
#include "tools/contentgen/Painter.h"
#include "tools/contentgen/PictureCatalog.h"

#include <cmath>

using namespace Paint;

void PictureCatalog::AddShellPictures(std::vector<PictureSpec>& list)
{
    // Real alpha on a transparent ground: most frames are drawn additively,
    // the soft puff also plainly.
    list.push_back(Strip("images/particles", 49, 49, 8, [](cairo_t* cr, double w, double h, int f, int) {
        double cx = w / 2, cy = h / 2;
        switch (f)
        {
        case 0: Glow(cr, cx, cy, w / 2, {1, 0.9, 0.6}); break;
        case 1:
            cairo_arc(cr, cx, cy, w * 0.35, 0, 2 * M_PI);
            cairo_set_line_width(cr, 4);
            SetColor(cr, {1, 1, 0.8}, 0.8);
            cairo_stroke(cr);
            break;
        case 2:
            Glow(cr, cx, cy, w * 0.25, {1, 1, 0.7});
            Star(cr, cx, cy, w * 0.48, w * 0.05, 4);
            SetColor(cr, {1, 1, 0.85});
            cairo_fill(cr);
            break;
        case 3: Glow(cr, cx, cy, w * 0.25, {1, 0.7, 0.3}); break;
        case 4:
            Star(cr, cx, cy, w * 0.45, w * 0.2, 5);
            SetColor(cr, {1, 0.92, 0.35});
            cairo_fill_preserve(cr);
            Outline(cr, 1.5, {1, 1, 0.9});
            break;
        case 5:
            for (int i = 0; i < 5; ++i)
                Ellipse(cr, cx + std::cos(i * 1.3) * w * 0.14, cy + std::sin(i * 1.3) * h * 0.14, w * 0.22, h * 0.22);
            SetColor(cr, {0.9, 0.9, 0.88}, 0.55);
            cairo_fill(cr);
            break;
        case 6:
            Ellipse(cr, cx, cy, w * 0.18, w * 0.18);
            FillRadial(cr, cx, cy, w * 0.18, {0.7, 1, 0.5}, {0.2, 0.6, 0.1});
            Outline(cr, 1.5, {0.1, 0.3, 0.05});
            break;
        default:
            Star(cr, cx, cy, w * 0.4, w * 0.12, 6, 0.3);
            SetColor(cr, {0.8, 0.9, 1}, 0.9);
            cairo_fill(cr);
            break;
        }
    }));
    list.push_back(Whole("images/fireball", 64, 64, [](cairo_t* cr, double w, double h, int, int) {
        Glow(cr, w / 2, h / 2, w / 2, {1, 0.45, 0.05});
        Ellipse(cr, w / 2, h / 2, w * 0.22, w * 0.22);
        FillRadial(cr, w / 2, h / 2, w * 0.22, {1, 1, 0.7}, {1, 0.6, 0.1});
        cairo_new_path(cr);
    }));
    list.push_back(Strip("images/bonus_discoball", 96, 96, 6, [](cairo_t* cr, double w, double h, int f, int n) {
        double cx = w / 2, cy = h / 2 + 4, r = w * 0.38;
        cairo_move_to(cr, cx, 0);
        cairo_line_to(cr, cx, cy - r);
        cairo_set_line_width(cr, 2);
        SetColor(cr, {0.3, 0.3, 0.3});
        cairo_stroke(cr);
        Ellipse(cr, cx, cy, r, r);
        SetColor(cr, {0.55, 0.55, 0.65});
        cairo_fill(cr);
        for (int row = -4; row <= 4; ++row)
            for (int col = 0; col < 12; ++col)
            {
                double lat = row * M_PI / 10, lon = (col + double(f) / n) * M_PI / 6;
                double x = std::sin(lon) * std::cos(lat), z = std::cos(lon) * std::cos(lat);
                if (z <= 0)
                    continue;
                double b = 0.5 + 0.5 * Hash(static_cast<uint32_t>((col + f) % 12 * 31 + row * 7 + 1));
                cairo_rectangle(cr, cx + x * r - 3, cy + std::sin(lat) * r - 3, 6 * z + 1, 6);
                SetColor(cr, Mix({0.6, 0.7, 0.9}, {1, 1, 1}, b));
                cairo_fill(cr);
            }
        Ellipse(cr, cx, cy, r, r);
        Outline(cr, 2);
        Star(cr, cx - r * 0.4, cy - r * 0.4, r * 0.35, r * 0.06, 4, f * 0.3);
        SetColor(cr, {1, 1, 1}, 0.9);
        cairo_fill(cr);
    }));
    list.push_back(Strip("images/splat01", 96, 96, 3, [](cairo_t* cr, double w, double h, int f, int) {
        double s = 0.5 + 0.25 * f;
        for (int i = 0; i < 9; ++i)
        {
            double a = i * 0.7, d = w * 0.3 * s * (0.6 + 0.4 * Hash(i));
            Ellipse(cr, w / 2 + std::cos(a) * d, h / 2 + std::sin(a) * d, w * 0.08 * s, w * 0.08 * s);
        }
        Ellipse(cr, w / 2, h / 2, w * 0.25 * s, h * 0.22 * s);
        SetColor(cr, {0.55, 0.8, 0.1}, 0.9);
        cairo_fill(cr);
    }));
    list.push_back(Whole("images/stat_back", 700, 620, [](cairo_t* cr, double w, double h, int, int) {
        Painter::WoodBoard(cr, 10, 10, w - 20, h - 20, {0.55, 0.38, 0.2});
        RoundRect(cr, 50, 90, w - 100, h - 150, 20);
        SetColor(cr, {0.98, 0.92, 0.75}, 0.95);
        cairo_fill_preserve(cr);
        Outline(cr, 4, {0.4, 0.25, 0.1});
        Text(cr, "STATISTICS", w / 2, 52, 44, {1, 0.9, 0.4}, 5);
        Painter::BananaBunch(cr, 70, 60, 60);
        Painter::BananaBunch(cr, w - 70, 60, 60);
    }));
    list.push_back(Whole("images/reload", 400, 100, [](cairo_t* cr, double w, double h, int, int) {
        Text(cr, "LOADING...", w / 2, h / 2, 54, {1, 0.96, 0.2}, 6);
    }));
}
