// The eleven bugs: walking, turning, stunned dancing and their special
// moves, each kind with its own silhouette and colour.
#include "tools/contentgen/Painter.h"
#include "tools/contentgen/PictureCatalog.h"

#include <cmath>

using namespace Paint;

namespace
{
enum class Move
{
    Walk,   // legs cycle in place
    Turn,   // turns from facing right to facing left
    Dance,  // dazed hop with little stars
    Hover,  // flying in place
    Roll,   // frames 30 on roll over (centipede)
    Curl,   // roly-poly: walk, curl up, roll
    Windup, // dragonfly pulls back before darting
    Dart,   // dragonfly streaking forward
};

void Dizzy(cairo_t* cr, double cx, double cy, double r, double t)
{
    for (int i = 0; i < 3; ++i)
    {
        double a = t * 2 * M_PI + i * 2.1;
        Star(cr, cx + std::cos(a) * r, cy + std::sin(a) * r * 0.35, r * 0.28, r * 0.11, 5);
        SetColor(cr, {1, 0.95, 0.3});
        cairo_fill_preserve(cr);
        Outline(cr, 1, {0.5, 0.4, 0});
    }
}

CellPainter BugMove(BugKind kind, Move move, double scale = 0.85)
{
    return [kind, move, scale](cairo_t* cr, double w, double h, int f, int n) {
        double t = double(f) / n;
        double size = std::min(w, h * 1.5) * scale;
        double cx = w / 2, cy = h / 2;
        switch (move)
        {
        case Move::Walk:
        case Move::Hover:
            Painter::Bug(cr, kind, cx, cy + std::sin(t * 4 * M_PI) * h * 0.02, size, t * (move == Move::Hover ? 6 : 2));
            break;
        case Move::Turn:
        {
            double flip = std::cos(t * M_PI);
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_scale(cr, std::fabs(flip) < 0.08 ? (flip < 0 ? -0.08 : 0.08) : flip, 1);
            Painter::Bug(cr, kind, 0, 0, size, t);
            cairo_restore(cr);
            break;
        }
        case Move::Dance:
        {
            double hop = std::fabs(std::sin(t * 4 * M_PI));
            cairo_save(cr);
            cairo_translate(cr, cx, cy + h * 0.08 - hop * h * 0.12);
            cairo_rotate(cr, std::sin(t * 2 * M_PI) * 0.35);
            Painter::Bug(cr, kind, 0, 0, size * 0.85, t * 4);
            cairo_restore(cr);
            Dizzy(cr, cx, h * 0.2, std::min(w, h) * 0.3, t);
            break;
        }
        case Move::Roll:
        {
            // 0..29 walk, then one turn over.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            if (f >= 30)
                cairo_rotate(cr, (f - 30) / 60.0 * 2 * M_PI);
            Painter::Bug(cr, kind, 0, 0, size, (f % 30) / 15.0);
            cairo_restore(cr);
            break;
        }
        case Move::Curl:
        {
            double curl = f < 30 ? 0 : f <= 50 ? (f - 30) / 20.0 : 1;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            if (f > 50)
                cairo_rotate(cr, (f - 50) / 9.0 * 2 * M_PI);
            Painter::Bug(cr, kind, 0, 0, size, (f % 30) / 15.0, curl);
            cairo_restore(cr);
            break;
        }
        case Move::Windup:
            Painter::Bug(cr, kind, cx - t * w * 0.12, cy, size * (1 - 0.1 * t), t * 10);
            break;
        case Move::Dart:
            for (int i = 1; i <= 3; ++i)
            {
                cairo_move_to(cr, w * 0.05, cy - 10 + i * 5);
                cairo_line_to(cr, w * 0.35, cy - 10 + i * 5);
            }
            cairo_set_line_width(cr, 2);
            SetColor(cr, {1, 1, 1}, 0.7);
            cairo_stroke(cr);
            Painter::Bug(cr, kind, cx + w * 0.05, cy, size, t * 3);
            break;
        }
    };
}
} // namespace

void PictureCatalog::AddBugPictures(std::vector<PictureSpec>& list)
{
    list.push_back(Strip("images/ant_walk", 96, 73, 30, BugMove(BugKind::Ant, Move::Walk)));
    list.push_back(Strip("images/ant_turn", 96, 73, 30, BugMove(BugKind::Ant, Move::Turn)));
    list.push_back(Strip("images/ant_dance", 96, 96, 30, BugMove(BugKind::Ant, Move::Dance)));
    list.push_back(Strip("images/beetle_walk", 96, 79, 30, BugMove(BugKind::Beetle, Move::Walk)));
    list.push_back(Strip("images/beetle_turn", 96, 87, 30, BugMove(BugKind::Beetle, Move::Turn)));
    list.push_back(Strip("images/beetle_dance", 96, 96, 30, BugMove(BugKind::Beetle, Move::Dance)));
    list.push_back(Strip("images/caterpillar_head", 36, 45, 30, BugMove(BugKind::CaterpillarHead, Move::Walk, 1.0)));
    list.push_back(Strip("images/caterpillar_body", 36, 36, 30, BugMove(BugKind::CaterpillarBody, Move::Walk, 1.0)));
    list.push_back(Strip("images/centipede_head", 65, 63, 90, BugMove(BugKind::CentipedeHead, Move::Roll, 0.9)));
    list.push_back(Strip("images/centipede_body", 43, 49, 90, BugMove(BugKind::CentipedeBody, Move::Roll, 1.0)));
    list.push_back(Strip("images/centipede_tail", 37, 33, 90, BugMove(BugKind::CentipedeTail, Move::Roll, 1.0)));
    list.push_back(Strip("images/dragonfly_idle", 110, 76, 30, BugMove(BugKind::DragonFly, Move::Hover)));
    list.push_back(Strip("images/dragonfly_windup", 160, 90, 20, BugMove(BugKind::DragonFly, Move::Windup, 0.65)));
    list.push_back(Strip("images/dragonfly_dart", 114, 66, 6, BugMove(BugKind::DragonFly, Move::Dart, 0.8)));
    list.push_back(Strip("images/dragonfly_dance", 160, 86, 30, BugMove(BugKind::DragonFly, Move::Dance, 0.6)));
    list.push_back(Strip("images/wasp", 95, 95, 30, BugMove(BugKind::Wasp, Move::Hover)));
    // The fly flaps on frames 0..3; 4 and 5 hold the wings still.
    list.push_back(Strip("images/fly_fly", 64, 64, 6, [](cairo_t* cr, double w, double h, int f, int) {
        Painter::Bug(cr, BugKind::Fly, w / 2, h / 2, w * 0.85, f < 4 ? f / 4.0 : 0.25);
    }));
    list.push_back(Strip("images/fly_dance", 96, 96, 30, BugMove(BugKind::Fly, Move::Dance, 0.7)));
    list.push_back(Strip("images/moth", 96, 96, 2, [](cairo_t* cr, double w, double h, int f, int) {
        Painter::Bug(cr, BugKind::Moth, w / 2, h / 2, w * 0.85, f == 0 ? 0.25 : 0.75);
    }));
    list.push_back(Strip("images/moth_dance", 96, 96, 30, BugMove(BugKind::Moth, Move::Dance, 0.7)));
    list.push_back(Strip("images/cockroach_walk", 96, 64, 28, BugMove(BugKind::Roach, Move::Walk, 0.72)));
    list.push_back(Strip("images/rolypoly", 96, 79, 60, BugMove(BugKind::RolyPoly, Move::Curl)));
    list.push_back(Strip("images/skeeter_fly", 96, 96, 30, BugMove(BugKind::Skeeter, Move::Hover)));
    list.push_back(Strip("images/skeeter_dance", 96, 96, 30, BugMove(BugKind::Skeeter, Move::Dance, 0.7)));
    list.push_back(Strip("images/spinstars", 60, 28, 24, [](cairo_t* cr, double w, double h, int f, int n) {
        Dizzy(cr, w / 2, h / 2, w * 0.36, double(f) / n);
    }));
    list.push_back(Whole("images/monkey_shock_ring", 96, 96, [](cairo_t* cr, double w, double h, int, int) {
        cairo_new_path(cr);
        for (int i = 0; i <= 48; ++i)
        {
            double a = i * 2 * M_PI / 48, r = w * (0.36 + (i % 2 ? 0.06 : -0.04));
            cairo_line_to(cr, w / 2 + std::cos(a) * r, h / 2 + std::sin(a) * r);
        }
        cairo_set_line_width(cr, 3);
        SetColor(cr, {0.6, 0.85, 1});
        cairo_stroke(cr);
        Glow(cr, w / 2, h / 2, w / 2, {0.4, 0.7, 1}, 0.35);
    }));
    list.push_back(Strip("images/intro/intro_fly", 96, 95, 2, [](cairo_t* cr, double w, double h, int f, int) {
        Painter::Bug(cr, BugKind::Fly, w / 2, h / 2, w * 0.85, f * 0.5);
    }));
}
