// The player's monkey, its shooting machine, the battle monkeys and the
// monkey's effect pictures.
#include "tools/contentgen/Painter.h"
#include "tools/contentgen/PictureCatalog.h"

#include <cmath>

using namespace Paint;

namespace
{
double Cycle(int frame, int frames)
{
    return frames > 0 ? static_cast<double>(frame) / frames : 0;
}

CellPainter Pose(std::function<MonkeyPose(double t)> thePose, double theScale = 0.8, double theDrop = 0)
{
    return [thePose, theScale, theDrop](cairo_t* cr, double w, double h, int f, int n) {
        MonkeyPose pose = thePose(Cycle(f, n));
        Painter::Monkey(cr, w / 2, h / 2 + h * theDrop, std::min(w, h) * theScale, pose);
    };
}

void Drum(cairo_t* cr, double cx, double cy, double r)
{
    cairo_rectangle(cr, cx - r, cy - r * 0.3, r * 2, r * 0.9);
    FillVertical(cr, cy - r * 0.3, cy + r * 0.6, {0.75, 0.35, 0.15}, {0.45, 0.2, 0.08});
    Outline(cr, 1.5);
    Ellipse(cr, cx, cy - r * 0.3, r, r * 0.3);
    SetColor(cr, {0.95, 0.88, 0.7});
    cairo_fill_preserve(cr);
    Outline(cr, 1.5);
}
} // namespace

void PictureCatalog::AddMonkeyPictures(std::vector<PictureSpec>& list)
{
    list.push_back(Strip("images/monkey_idle", 127, 127, 20, Pose([](double t) {
        MonkeyPose p;
        p.mArmLeft = 0.3 + 0.1 * std::sin(t * 2 * M_PI);
        p.mArmRight = 0.3 - 0.1 * std::sin(t * 2 * M_PI);
        p.mEyesShut = t > 0.85;
        p.mLookX = 0.3 * std::sin(t * 2 * M_PI);
        return p;
    })));
    list.push_back(Strip("images/monkey_drum", 127, 127, 20, [](cairo_t* cr, double w, double h, int f, int) {
        // Frames 0 and 10 are the beats: a stick down on a drum.
        double beat = std::cos((f % 10) / 10.0 * 2 * M_PI);
        MonkeyPose p;
        p.mArmLeft = f < 10 ? 0.9 - 0.5 * beat : 1.2;
        p.mArmRight = f >= 10 ? 0.9 - 0.5 * beat : 1.2;
        p.mMouth = 0.5 + 0.4 * beat;
        Painter::Monkey(cr, w / 2, h * 0.45, h * 0.72, p);
        Drum(cr, w * 0.22, h * 0.82, w * 0.14);
        Drum(cr, w * 0.78, h * 0.82, w * 0.14);
    }));
    const char* looks[] = {"up", "down", "left", "right"};
    const double lookX[] = {0, 0, -1, 1}, lookY[] = {-1, 1, 0, 0};
    for (int i = 0; i < 4; ++i)
    {
        double lx = lookX[i], ly = lookY[i];
        list.push_back(Strip(std::string("images/monkey_look_") + looks[i], 127, 127, 10, Pose([lx, ly](double t) {
            MonkeyPose p;
            double amount = t * 10 / 9;
            p.mLookX = lx * amount;
            p.mLookY = ly * amount;
            p.mTilt = lx * amount * 0.15;
            p.mArmLeft = 0.4 + (lx < 0 ? amount : 0) + (ly < 0 ? amount * 1.4 : 0);
            p.mArmRight = 0.4 + (lx > 0 ? amount : 0) + (ly < 0 ? amount * 1.4 : 0);
            return p;
        })));
    }
    list.push_back(Strip("images/monkey_look_spazz", 127, 127, 10, Pose([](double t) {
        MonkeyPose p;
        p.mLookX = std::sin(t * 37) > 0 ? 1 : -1;
        p.mLookY = -0.5;
        p.mTilt = 0.2 * std::sin(t * 31);
        p.mArmLeft = 2.6 + 0.3 * std::sin(t * 29);
        p.mArmRight = 2.6 - 0.3 * std::sin(t * 29);
        p.mMouth = 1;
        return p;
    })));
    list.push_back(Strip("images/monkey_tangled", 127, 160, 5, Pose([](double t) {
        MonkeyPose p;
        p.mTangled = true;
        p.mArmLeft = p.mArmRight = 0.1;
        p.mTilt = 0.25 * std::sin(t * 2 * M_PI);
        p.mMouth = 0.8;
        p.mDizzy = true;
        return p;
    }, 0.75)));
    list.push_back(Strip("images/monkey_falling", 127, 160, 20, Pose([](double t) {
        MonkeyPose p;
        p.mTilt = t * 2 * M_PI;
        p.mArmLeft = p.mArmRight = 2.4;
        p.mMouth = 1;
        p.mEyesShut = true;
        return p;
    }, 0.7)));
    list.push_back(Strip("images/monkey_death", 131, 131, 25, [](cairo_t* cr, double w, double h, int f, int n) {
        // Knocked out, then a puff as the monkey vanishes.
        double t = Cycle(f, n);
        MonkeyPose p;
        p.mDizzy = true;
        p.mMouth = 0.6;
        p.mTilt = std::min(t * 3, 1.0) * 1.3;
        p.mArmLeft = p.mArmRight = 1.8;
        cairo_push_group(cr);
        Painter::Monkey(cr, w / 2, h / 2 + t * h * 0.1, h * 0.75 * (1 - t * 0.4), p);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, std::max(0.0, 1 - std::max(0.0, t - 0.5) * 2));
        for (int i = 0; i < 3; ++i)
        {
            double a = t * 6 + i * 2.1;
            Star(cr, w / 2 + std::cos(a) * w * 0.3, h * 0.22 + std::sin(a) * h * 0.06, w * 0.06, w * 0.025, 5);
            SetColor(cr, {1, 0.95, 0.3}, std::max(0.0, 1 - t));
            cairo_fill(cr);
        }
        if (t > 0.4)
        {
            for (int i = 0; i < 6; ++i)
            {
                double a = i * M_PI / 3, d = (t - 0.4) * w * 0.6;
                Ellipse(cr, w / 2 + std::cos(a) * d, h / 2 + std::sin(a) * d, w * 0.1, w * 0.1);
                SetColor(cr, {0.9, 0.9, 0.85}, std::max(0.0, 1 - (t - 0.4) * 1.6));
                cairo_fill(cr);
            }
        }
    }));
    list.push_back(Strip("images/monkey_machine", 127, 127, 8, [](cairo_t* cr, double w, double h, int f, int) {
        // A wooden launcher on wheels; each profile has its own paint.
        static const Rgb kPaint[8] = {{0.8, 0.2, 0.15}, {0.2, 0.45, 0.85}, {0.2, 0.65, 0.25}, {0.85, 0.65, 0.1},
                                      {0.6, 0.3, 0.75}, {0.9, 0.45, 0.1}, {0.2, 0.7, 0.7}, {0.85, 0.35, 0.55}};
        Rgb c = kPaint[f];
        RoundRect(cr, w * 0.12, h * 0.55, w * 0.76, h * 0.22, 8);
        FillVertical(cr, h * 0.55, h * 0.77, Shade(c, 1.3), Shade(c, 0.75));
        Outline(cr, 2.5);
        cairo_move_to(cr, w * 0.3, h * 0.55);
        cairo_line_to(cr, w * 0.5, h * 0.3);
        cairo_line_to(cr, w * 0.7, h * 0.55);
        cairo_set_line_width(cr, 7);
        SetColor(cr, Painter::kWood);
        cairo_stroke(cr);
        for (double x : {0.25, 0.75})
        {
            Ellipse(cr, w * x, h * 0.8, w * 0.12, w * 0.12);
            SetColor(cr, {0.35, 0.22, 0.1});
            cairo_fill_preserve(cr);
            Outline(cr, 2.5);
            Ellipse(cr, w * x, h * 0.8, w * 0.04, w * 0.04);
            SetColor(cr, {0.8, 0.7, 0.4});
            cairo_fill(cr);
        }
        Ellipse(cr, w * 0.5, h * 0.3, w * 0.06, w * 0.06);
        SetColor(cr, {0.9, 0.8, 0.3});
        cairo_fill_preserve(cr);
        Outline(cr, 2);
    }));

    // Battle monkeys on the score board.
    auto small = [](std::function<void(cairo_t*, double, double, double, MonkeyPose&)> theExtra) {
        return [theExtra](cairo_t* cr, double w, double h, int f, int n) {
            MonkeyPose p;
            double t = Cycle(f, n);
            theExtra(cr, w, h, t, p);
            Painter::Monkey(cr, w / 2, h / 2 + 4, h * 0.78, p);
        };
    };
    list.push_back(Strip("images/monkey_lives1", 96, 96, 28, small([](cairo_t*, double, double, double t, MonkeyPose& p) {
        p.mArmLeft = p.mArmRight = 0.3 + 0.15 * std::sin(t * 2 * M_PI);
        p.mEyesShut = t > 0.9;
    })));
    list.push_back(Strip("images/monkey_lives2", 96, 96, 35, small([](cairo_t*, double, double, double t, MonkeyPose& p) {
        p.mArmRight = 2.8 + 0.3 * std::sin(t * 4 * M_PI); // scratching its head
        p.mLookX = -0.4;
        p.mTilt = 0.08 * std::sin(t * 2 * M_PI);
    })));
    list.push_back(Strip("images/monkey_lives3", 96, 96, 50, small([](cairo_t*, double, double, double t, MonkeyPose& p) {
        p.mTilt = 0.2 * std::sin(t * 2 * M_PI); // swaying
        p.mArmLeft = p.mArmRight = 1.2 + 0.3 * std::sin(t * 2 * M_PI);
        p.mMouth = 0.6;
    })));
    list.push_back(Strip("images/monkey_lives4", 96, 96, 75, [](cairo_t* cr, double w, double h, int f, int) {
        // Raises a blowpipe and shoots at frame 25.
        MonkeyPose p;
        double raise = std::min(f / 20.0, 1.0) * (f > 55 ? std::max(0.0, 1 - (f - 55) / 20.0) : 1.0);
        p.mArmLeft = p.mArmRight = 0.4 + raise * 1.6;
        p.mLookY = -raise * 0.6;
        p.mMouth = f >= 24 && f <= 28 ? 0 : 0.3;
        Painter::Monkey(cr, w / 2, h / 2 + 4, h * 0.78, p);
        cairo_move_to(cr, w * 0.5, h * 0.3);
        cairo_line_to(cr, w * 0.5 + raise * w * 0.05, h * 0.3 - raise * h * 0.28);
        cairo_set_line_width(cr, 4);
        SetColor(cr, {0.45, 0.6, 0.2});
        cairo_stroke(cr);
        if (f >= 25 && f <= 30)
            Glow(cr, w * 0.55, h * 0.03, w * 0.1, {0.6, 1, 0.4});
    }));
    list.push_back(Strip("images/monkey_lives5", 96, 96, 36, small([](cairo_t*, double, double, double t, MonkeyPose& p) {
        p.mLookX = std::sin(t * 2 * M_PI);
        p.mTilt = 0.1 * std::sin(t * 2 * M_PI);
        p.mArmLeft = 0.5;
        p.mArmRight = 2.2; // hand over the eyes
    })));

    list.push_back(Glow(Whole("images/monkey_speed", 32, 32, [](cairo_t* cr, double w, double h, int, int) {
        Glow(cr, w / 2, h / 2, w / 2, {1, 0.8, 0.2});
    })));
    list.push_back(Glow(Whole("images/tooclose", 96, 96, [](cairo_t* cr, double w, double h, int, int) {
        Glow(cr, w / 2, h / 2, w / 2, {0.9, 0.1, 0.05}, 0.6);
        cairo_arc(cr, w / 2, h / 2, w * 0.36, 0, 2 * M_PI);
        cairo_set_line_width(cr, 6);
        SetColor(cr, {1, 0.25, 0.1});
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.25, h * 0.25);
        cairo_line_to(cr, w * 0.75, h * 0.75);
        cairo_stroke(cr);
    })));
    list.push_back(Glow(Whole("images/flare", 128, 128, [](cairo_t* cr, double w, double h, int, int) {
        Glow(cr, w / 2, h / 2, w / 2, {1, 0.85, 0.5});
        Star(cr, w / 2, h / 2, w / 2, w * 0.04, 4);
        SetColor(cr, {1, 1, 0.85}, 0.8);
        cairo_fill(cr);
    })));
    // The door transition zooms it to the window width / 100: small, so that
    // at its full scale the face fills the gap between the closing doors.
    list.push_back(Whole("images/monkey_trans", 160, 160, [](cairo_t* cr, double w, double h, int, int) {
        MonkeyPose p;
        p.mMouth = 0.7;
        Painter::MonkeyHead(cr, w / 2, h / 2 + h * 0.04, w * 0.36, p);
    }));
}
