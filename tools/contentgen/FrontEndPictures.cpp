// The front end: transitions, logo and loading screen, the main menu and
// its scenery, buttons, windows, sliders and the help pages.
#include "tools/contentgen/Painter.h"
#include "tools/contentgen/PictureCatalog.h"
#include "tools/contentgen/Scenery.h"

#include <cmath>

using namespace Paint;

namespace
{
const Rgb kGreenButton{0.2, 0.6, 0.2};
const Rgb kOrangeButton{0.9, 0.5, 0.1};

CellPainter Buttons(std::vector<std::string> theCaptions, Rgb theColor)
{
    return [theCaptions, theColor](cairo_t* cr, double w, double h, int f, int) {
        Painter::Button(cr, 0, 0, w, h, theCaptions[f % theCaptions.size()], theColor, false);
    };
}

void HelpPage(cairo_t* cr, double w, double h, const std::string& title, const std::vector<std::string>& lines,
              int picture)
{
    RoundRect(cr, 6, 6, w - 12, h - 12, 30);
    SetColor(cr, {0.98, 0.93, 0.78}, 0.95);
    cairo_fill_preserve(cr);
    Outline(cr, 6, {0.45, 0.28, 0.1});
    Text(cr, title, w / 2, 50, 44, {0.9, 0.55, 0.1}, 4);
    // On a narrow page the picture keeps to a 190-pixel column at the left
    // and the text to the rest.
    bool narrow = w < 1000;
    double textMiddle = narrow ? (190 + w - 20) / 2 : w * 0.6;
    double textWidth = narrow ? w - 190 - 20 : w * 0.7;
    for (size_t i = 0; i < lines.size(); ++i)
        TextFit(cr, lines[i], textMiddle, 120 + i * 52, 32, textWidth, {0.25, 0.15, 0.05});
    double cx = narrow ? 100 : w * 0.13, cy = h * 0.55;
    if (picture == 0)
        Painter::Monkey(cr, cx, cy, narrow ? 170 : h * 0.5, MonkeyPose{});
    else if (picture == 1)
        Painter::Bug(cr, BugKind::Ant, cx, cy, narrow ? 110 : h * 0.35, 0.2);
    else
        Painter::BonusSymbol(cr, 1, cx, cy, h * 0.2);
}
} // namespace

void PictureCatalog::AddFrontEndPictures(std::vector<PictureSpec>& list)
{
    list.push_back(Whole("images/door_trans", 384, 1200, [](cairo_t* cr, double w, double h, int, int) {
        cairo_rectangle(cr, 0, 0, w, h);
        FillVertical(cr, 0, h, {0.55, 0.36, 0.18}, {0.4, 0.25, 0.1});
        cairo_new_path(cr);
        for (int i = 1; i < 4; ++i)
        {
            cairo_move_to(cr, i * w / 4, 0);
            cairo_line_to(cr, i * w / 4, h);
        }
        cairo_set_line_width(cr, 4);
        SetColor(cr, {0.25, 0.15, 0.05});
        cairo_stroke(cr);
        for (double y : {150.0, 600.0, 1050.0})
        {
            cairo_rectangle(cr, 0, y - 25, w, 50);
            FillVertical(cr, y - 25, y + 25, {0.5, 0.5, 0.5}, {0.25, 0.25, 0.25});
            Outline(cr, 3);
            for (double x : {40.0, w - 40})
            {
                Ellipse(cr, x, y, 9, 9);
                SetColor(cr, {0.75, 0.75, 0.7});
                cairo_fill(cr);
            }
        }
        MonkeyPose p;
        Painter::MonkeyHead(cr, w / 2, 380, 80, p);
        Painter::BananaBunch(cr, w / 2, 830, 120);
    }));
    list.push_back(Strip("images/loading_text", 1320, 175, 2, [](cairo_t* cr, double w, double h, int f, int) {
        Text(cr, f == 0 ? "LOADING" : "LOADING...", w / 2, h / 2, h * 0.55, {1, 0.9, 0.3}, 7);
    }));
    list.push_back(Whole("images/init/Kelvex_Logo", 800, 400, [](cairo_t* cr, double w, double h, int, int) {
        Ellipse(cr, w / 2, h / 2, w * 0.46, h * 0.42);
        FillRadial(cr, w / 2, h / 2, w * 0.46, {0.3, 0.6, 0.95}, {0.05, 0.2, 0.5});
        Outline(cr, 8, {1, 1, 1});
        Leaf(cr, w * 0.2, h * 0.3, 120, -0.4, {0.3, 0.85, 0.3});
        Text(cr, "KELVEX", w / 2, h * 0.48, 130, {1, 1, 1}, 8);
        Text(cr, "GAMES", w / 2, h * 0.76, 56, {1, 0.85, 0.3}, 5);
    }));
    list.push_back(Whole("images/init/loadscreen", 1920, 1200, [](cairo_t* cr, double w, double h, int, int) {
        Scenery::Jungle(cr, w, h, 4);
        MonkeyPose p;
        p.mMouth = 0.7;
        p.mArmLeft = p.mArmRight = 2.5;
        Painter::Monkey(cr, 170, 900, 380, p);
        Text(cr, "QUOBBLE", w / 2, 330, 200, {1, 0.85, 0.2}, 12);
        // The two bar areas stay see-through: the loading bars show there.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, w / 2 - 722, h / 2 + 54, 722 + 693, 364 - 54);
        cairo_rectangle(cr, w / 2 - 571, h / 2 + 478, 571 + 578, 576 - 478);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        for (int i = 0; i < 2; ++i)
        {
            double x0 = i ? w / 2 - 571 : w / 2 - 722, x1 = i ? w / 2 + 578 : w / 2 + 693;
            double y0 = i ? h / 2 + 478 : h / 2 + 54, y1 = i ? h / 2 + 576 : h / 2 + 364;
            cairo_rectangle(cr, x0 - 8, y0 - 8, x1 - x0 + 16, y1 - y0 + 16);
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            SetColor(cr, {0.35, 0.22, 0.08});
            cairo_fill(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        }
    }));

    // Main menu.
    list.push_back(Whole("images/mainmenu_background", 1920, 1200,
                         [](cairo_t* cr, double w, double h, int, int) { Scenery::Jungle(cr, w, h, 0); }));
    list.push_back(Whole("images/mainmenu_hut_01", 500, 450, [](cairo_t* cr, double w, double h, int, int) {
        Painter::Hut(cr, 10, 20, w - 20, h - 30, {0.75, 0.55, 0.3}, 3);
    }));
    list.push_back(Whole("images/mainmenu_hut_02", 420, 400, [](cairo_t* cr, double w, double h, int, int) {
        Painter::Hut(cr, 10, 20, w - 20, h - 30, {0.7, 0.5, 0.35}, 2);
    }));
    list.push_back(Whole("images/mainmenu_tree", 600, 1000, [](cairo_t* cr, double w, double h, int, int) {
        Painter::PalmTree(cr, w / 2, h - 10, h * 0.75, 0.3);
    }));
    list.push_back(Whole("images/mainmenu_logo", 900, 380, [](cairo_t* cr, double w, double h, int, int) {
        RoundRect(cr, 20, 40, w - 40, h - 80, 60);
        FillVertical(cr, 40, h - 40, {0.55, 0.8, 0.25}, {0.2, 0.5, 0.1});
        Outline(cr, 8);
        Text(cr, "QUOBBLE", w / 2, h / 2, 136, {1, 0.88, 0.2}, 12);
        Painter::Banana(cr, 110, 80, 120, -0.5);
        Painter::Banana(cr, w - 110, 80, 120, 0.5);
    }));
    for (int i = 1; i <= 3; ++i)
        list.push_back(Whole("images/mainmenu_plant_0" + std::to_string(i), 300, 300,
                             [i](cairo_t* cr, double w, double h, int, int) {
                                 Painter::Bush(cr, w / 2, h - 10, h * 0.45,
                                               i == 1 ? Rgb{0.2, 0.6, 0.2} : i == 2 ? Rgb{0.3, 0.7, 0.25} : Rgb{0.15, 0.5, 0.3},
                                               static_cast<uint32_t>(i * 11));
                             }));
    list.push_back(Whole("images/mainmenu_plants", 1920, 300, [](cairo_t* cr, double w, double h, int, int) {
        for (int i = 0; i < 16; ++i)
            Painter::Bush(cr, w * (i + 0.5) / 16, h, h * (0.35 + 0.2 * Hash(i)), Painter::kLeafGreen, i * 3);
    }));
    for (int i = 1; i <= 2; ++i)
        list.push_back(Whole("images/mainmenu_vines_0" + std::to_string(i), 300, 700,
                             [i](cairo_t* cr, double w, double h, int, int) {
                                 for (int k = 0; k < 3; ++k)
                                     Painter::Vine(cr, w * (0.2 + 0.3 * k), 0, h * (0.6 + 0.13 * k + 0.1 * (i - 1)),
                                                   30 + 10 * k, static_cast<uint32_t>(i * 10 + k));
                             }));
    list.push_back(Glow(Whole("images/mainmenu_rays", 1000, 1000, [](cairo_t* cr, double w, double h, int, int) {
        for (int i = 0; i < 9; ++i)
        {
            double a = 0.6 + i * 0.12;
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, std::cos(a - 0.03) * w * 1.4, std::sin(a - 0.03) * h * 1.4);
            cairo_line_to(cr, std::cos(a + 0.03) * w * 1.4, std::sin(a + 0.03) * h * 1.4);
            cairo_close_path(cr);
        }
        SetColor(cr, {0.45, 0.42, 0.3});
        cairo_fill(cr);
    })));
    list.push_back(Whole("images/mainmenu_fog", 1920, 400, [](cairo_t* cr, double w, double h, int, int) {
        for (int i = 0; i < 30; ++i)
        {
            Ellipse(cr, w * Hash(i * 3), h * (0.3 + 0.5 * Hash(i * 7)), w * 0.12, h * 0.25);
            SetColor(cr, {1, 1, 1}, 0.12);
            cairo_fill(cr);
        }
    }));
    list.push_back(Strip("images/mainmenu_chimney_smoke", 221, 362, 3, [](cairo_t* cr, double w, double h, int f, int) {
        for (int i = 0; i < 7; ++i)
        {
            double t = (i + f / 3.0) / 7;
            Ellipse(cr, w / 2 + std::sin(t * 6 + f) * w * 0.15, h * (1 - t) - 20, w * (0.1 + 0.25 * t), w * (0.1 + 0.25 * t));
            SetColor(cr, {0.85, 0.85, 0.85}, 0.5 * (1 - t));
            cairo_fill(cr);
        }
    }));
    list.push_back(Strip("images/mainmenu_buttons", 265, 130, 5,
                         Buttons({"PLAY", "OPTIONS", "HIGH SCORES", "HELP", "EXIT"}, kGreenButton)));
    list.push_back(Whole("images/mainmenu/mainmenu_sign", 600, 160, [](cairo_t* cr, double w, double h, int, int) {
        Painter::WoodBoard(cr, 4, 20, w - 8, h - 24);
        for (double x : {40.0, w - 40})
        {
            cairo_move_to(cr, x, 0);
            cairo_line_to(cr, x, 24);
            cairo_set_line_width(cr, 4);
            SetColor(cr, {0.6, 0.5, 0.3});
            cairo_stroke(cr);
        }
    }));

    // Windows and controls.
    list.push_back(Whole("images/menu/menutiles1", 300, 300, [](cairo_t* cr, double w, double h, int, int) {
        // Nine 100 x 100 tiles of one framed panel: corners, edges, centre.
        // Nothing is drawn outside the frame's rounded outline, so the
        // corners show what lies behind the window.
        RoundRect(cr, 6, 6, w - 12, h - 12, 60);
        SetColor(cr, {0.96, 0.88, 0.68});
        cairo_fill(cr);
        RoundRect(cr, 6, 6, w - 12, h - 12, 60);
        cairo_rectangle(cr, 40, 40, w - 80, h - 80);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        FillVertical(cr, 0, h, {0.62, 0.42, 0.2}, {0.45, 0.28, 0.12});
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_new_path(cr);
        RoundRect(cr, 6, 6, w - 12, h - 12, 60);
        Outline(cr, 6);
        for (double c : {40.0, w - 40})
        {
            cairo_move_to(cr, c, 40);
            cairo_line_to(cr, c, h - 40);
            cairo_move_to(cr, 40, c);
            cairo_line_to(cr, w - 40, c);
        }
        cairo_set_line_width(cr, 3);
        SetColor(cr, {0.3, 0.18, 0.06});
        cairo_stroke(cr);
    }));
    list.push_back(Strip("images/menu/ask_yesno", 179, 131, 2, Buttons({"YES", "NO"}, kGreenButton)));
    list.push_back(Strip("images/menu/usrsel_buttons", 359, 103, 4,
                         Buttons({"RENAME", "DELETE", "OK", "CANCEL"}, kOrangeButton)));
    list.push_back(Whole("images/menu/ask_cancel", 179, 131, Buttons({"CANCEL"}, {0.75, 0.2, 0.15})));
    list.push_back(Strip("images/menu_button", 123, 75, 2, [](cairo_t* cr, double w, double h, int f, int) {
        Painter::Button(cr, 0, 0, w, h, "MENU", kOrangeButton, f == 1);
    }));
    list.push_back(Strip("images/menu/inputback", 800, 65, 3, [](cairo_t* cr, double w, double h, int f, int) {
        RoundRect(cr, 3, 3, w - 6, h - 6, 14);
        SetColor(cr, f == 0 ? Rgb{0.92, 0.85, 0.68} : f == 1 ? Rgb{0.85, 0.92, 0.75} : Rgb{1, 0.9, 0.45});
        cairo_fill_preserve(cr);
        Outline(cr, f == 2 ? 5 : 3, f == 2 ? Rgb{0.85, 0.45, 0.05} : Rgb{0.45, 0.3, 0.12});
    }));
    list.push_back(Whole("images/menu/slider", 440, 40, [](cairo_t* cr, double w, double h, int, int) {
        RoundRect(cr, 4, h / 2 - 8, w - 8, 16, 8);
        FillVertical(cr, h / 2 - 8, h / 2 + 8, {0.35, 0.22, 0.1}, {0.6, 0.42, 0.22});
        Outline(cr, 3);
    }));
    list.push_back(Whole("images/menu/sliderbar", 40, 60, [](cairo_t* cr, double w, double h, int, int) {
        Painter::Banana(cr, w / 2, h / 2, h * 0.9, M_PI / 2);
    }));
    list.push_back(Strip("images/menu/checkbox", 63, 63, 2, [](cairo_t* cr, double w, double h, int f, int) {
        RoundRect(cr, 6, 6, w - 12, h - 12, 10);
        SetColor(cr, {0.96, 0.9, 0.72});
        cairo_fill_preserve(cr);
        Outline(cr, 4, {0.45, 0.3, 0.12});
        if (f == 1)
        {
            cairo_move_to(cr, w * 0.25, h * 0.5);
            cairo_line_to(cr, w * 0.45, h * 0.72);
            cairo_line_to(cr, w * 0.8, h * 0.22);
            cairo_set_line_width(cr, 8);
            SetColor(cr, {0.15, 0.6, 0.1});
            cairo_stroke(cr);
        }
    }));
    list.push_back(Strip("images/menu/ingame_buttons", 359, 103, 3, Buttons({"RESUME", "OPTIONS", "EXIT"}, kGreenButton)));
    // The two top panels sit side by side 560 apart, centred 400 above the
    // middle of a 1200-high screen: at most 560 wide and 400 high.
    list.push_back(Whole("images/help/help_topleft", 540, 380, [](cairo_t* cr, double w, double h, int, int) {
        HelpPage(cr, w, h, "THE ROPE",
                 {"Click to throw a rope.", "Right click turns it.", "The smaller side fills up.", "Fill 85% to win!"}, 0);
    }));
    list.push_back(Whole("images/help/help_topright", 540, 380, [](cairo_t* cr, double w, double h, int, int) {
        HelpPage(cr, w, h, "THE BUGS",
                 {"Bugs snap ropes being laid.", "Filling squashes bugs nearby.", "Quick kills make combos.",
                  "Combos earn Ravuvos."}, 1);
    }));
    list.push_back(Whole("images/help/help_bottom", 1800, 500, [](cairo_t* cr, double w, double h, int, int) {
        HelpPage(cr, w, h, "POWER-UPS AND THE VILLAGE",
                 {"Catch the coin for a power-up.", "Spend Ravuvos in the village", "on buildings and the slot machine."},
                 2);
    }));
}
