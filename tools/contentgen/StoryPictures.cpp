// The story intro: the banana cart, its wheel and bunches, the speech
// bubbles and the cartoon monkey's strips.
#include "tools/contentgen/Painter.h"
#include "tools/contentgen/PictureCatalog.h"

#include <cmath>

using namespace Paint;

namespace
{
void Wheel(cairo_t* cr, double cx, double cy, double r, double turn)
{
    Ellipse(cr, cx, cy, r, r);
    SetColor(cr, {0.4, 0.25, 0.1});
    cairo_fill_preserve(cr);
    Outline(cr, 3);
    Ellipse(cr, cx, cy, r * 0.8, r * 0.8);
    SetColor(cr, {0.7, 0.5, 0.25});
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i)
    {
        double a = turn + i * M_PI / 3;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.8);
    }
    cairo_set_line_width(cr, std::max(2.0, r * 0.1));
    SetColor(cr, {0.4, 0.25, 0.1});
    cairo_stroke(cr);
}

CellPainter Cartoon(std::function<MonkeyPose(double)> thePose, double theWalk = 0)
{
    return [thePose, theWalk](cairo_t* cr, double w, double h, int f, int n) {
        double t = double(f) / n;
        MonkeyPose p = thePose(t);
        Painter::Monkey(cr, w / 2, h / 2 + std::fabs(std::sin(t * 2 * M_PI * theWalk)) * -3, h * 0.82, p);
    };
}
} // namespace

void PictureCatalog::AddStoryPictures(std::vector<PictureSpec>& list)
{
    list.push_back(Whole("images/intro/intro_cart", 380, 200, [](cairo_t* cr, double w, double, int, int) {
        cairo_move_to(cr, 20, 60);
        cairo_line_to(cr, w - 20, 60);
        cairo_line_to(cr, w - 50, 150);
        cairo_line_to(cr, 50, 150);
        cairo_close_path(cr);
        FillVertical(cr, 60, 150, {0.7, 0.48, 0.25}, {0.45, 0.28, 0.12});
        Outline(cr, 4);
        for (int i = 1; i < 4; ++i)
        {
            cairo_move_to(cr, 30 + i * 10, 60 + i * 22);
            cairo_line_to(cr, w - 30 - i * 10, 60 + i * 22);
        }
        cairo_set_line_width(cr, 2);
        SetColor(cr, {0.35, 0.2, 0.08});
        cairo_stroke(cr);
        cairo_move_to(cr, w - 20, 60);
        cairo_line_to(cr, w + 10, 20);
        cairo_set_line_width(cr, 8);
        SetColor(cr, Painter::kWood);
        cairo_stroke(cr);
        Wheel(cr, 100, 160, 36, 0);
        Wheel(cr, w - 100, 160, 36, 0.5);
    }));
    list.push_back(Whole("images/intro/intro_wheel", 100, 100, [](cairo_t* cr, double w, double h, int, int) {
        Wheel(cr, w / 2, h / 2, w * 0.45, 0);
    }));
    list.push_back(Whole("images/intro/intro_bunch", 48, 32, [](cairo_t* cr, double w, double h, int, int) {
        Painter::BananaBunch(cr, w / 2, h / 2 + 2, h * 0.95);
    }));
    list.push_back(Whole("images/intro/talk_01", 420, 200, [](cairo_t* cr, double w, double h, int, int) {
        Painter::Bubble(cr, 0, 0, w, h, "Our bananas! The bugs ate the whole harvest!");
    }));
    list.push_back(Whole("images/intro/talk_02", 420, 200, [](cairo_t* cr, double w, double h, int, int) {
        Painter::Bubble(cr, 0, 0, w, h, "Help us drive the bugs out of the jungle!");
    }));
    list.push_back(Strip("images/intro/cartoon_walk", 97, 97, 40, Cartoon([](double t) {
        MonkeyPose p;
        p.mArmLeft = 0.4 + 0.5 * std::sin(t * 4 * M_PI);
        p.mArmRight = 0.4 - 0.5 * std::sin(t * 4 * M_PI);
        p.mLookX = 0.6;
        p.mTilt = 0.05 * std::sin(t * 4 * M_PI);
        return p;
    }, 2)));
    list.push_back(Strip("images/intro/cartoon_lookup", 97, 97, 8, Cartoon([](double t) {
        MonkeyPose p;
        p.mLookY = -t * 8 / 7;
        p.mMouth = 0.4 + t * 0.5;
        return p;
    })));
    list.push_back(Strip("images/intro/cartoon_turn", 97, 97, 12, Cartoon([](double t) {
        MonkeyPose p;
        p.mLookX = 1 - 2 * t * 12 / 11;
        return p;
    })));
    list.push_back(Strip("images/intro/cartoon_desperate", 97, 97, 12, Cartoon([](double t) {
        MonkeyPose p;
        p.mArmLeft = p.mArmRight = 2.5 + 0.3 * std::sin(t * 4 * M_PI);
        p.mMouth = 1;
        p.mEyesShut = true;
        p.mTilt = 0.1 * std::sin(t * 2 * M_PI);
        return p;
    })));
    list.push_back(Strip("images/intro/cartoon_lookidol", 97, 97, 12, Cartoon([](double t) {
        MonkeyPose p;
        p.mLookX = -0.8;
        p.mLookY = -0.6;
        p.mArmLeft = 1.5 * t;
        p.mMouth = 0.8;
        return p;
    })));
}
