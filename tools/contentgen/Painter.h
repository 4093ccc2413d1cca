// The figures the pictures are made of: the monkey, the bugs, buttons,
// signs, huts, fruit, pipes and power-up symbols, each drawn into a box at
// a given place so that every strip can pose them frame by frame.
#pragma once

#include "tools/contentgen/Canvas.h"

#include <string>

struct MonkeyPose
{
    double mLookX = 0;      // -1 left .. 1 right
    double mLookY = 0;      // -1 up .. 1 down
    double mArmLeft = 0.4;  // arm angles in radians from hanging down
    double mArmRight = 0.4;
    double mMouth = 0.2;    // 0 closed .. 1 wide open
    double mTilt = 0;       // whole-body rotation
    bool mEyesShut = false;
    bool mTangled = false;  // wrapped in rope
    bool mDizzy = false;    // crossed eyes
};

enum class BugKind
{
    Ant,
    Beetle,
    Roach,
    RolyPoly,
    CaterpillarHead,
    CaterpillarBody,
    CentipedeHead,
    CentipedeBody,
    CentipedeTail,
    Wasp,
    Skeeter,
    DragonFly,
    Fly,
    Moth,
};

namespace Painter
{
const Rgb kMonkeyFur{0.52, 0.32, 0.15};
const Rgb kMonkeyFace{0.93, 0.76, 0.55};
const Rgb kBanana{0.98, 0.86, 0.2};
const Rgb kWood{0.6, 0.4, 0.2};
const Rgb kLeafGreen{0.2, 0.6, 0.2};

// A monkey of the given height centred at (cx, cy).
void Monkey(cairo_t* cr, double cx, double cy, double theHeight, const MonkeyPose& thePose);
// A monkey head only (icons, lives).
void MonkeyHead(cairo_t* cr, double cx, double cy, double theRadius, const MonkeyPose& thePose);
// A bug centred at (cx, cy) facing right, theSize its body length; thePhase
// 0..1 moves legs and wings; theCurl rolls the roly-poly into a ball.
void Bug(cairo_t* cr, BugKind theKind, double cx, double cy, double theSize, double thePhase, double theCurl = 0);
void Parrot(cairo_t* cr, double cx, double cy, double theSize, double theWing, double thePeck);

void Banana(cairo_t* cr, double cx, double cy, double theLength, double theAngle);
void BananaBunch(cairo_t* cr, double cx, double cy, double theSize);
// A wooden board with a plank pattern filling (x, y, w, h).
void WoodBoard(cairo_t* cr, double x, double y, double w, double h, const Rgb& theWood = kWood);
// A rounded button with its caption; theLit brightens it for hover.
void Button(cairo_t* cr, double x, double y, double w, double h, const std::string& theCaption, const Rgb& theColor,
            bool theLit);
// A hut with a thatched roof; theLevel 1..3 makes it bigger and richer.
void Hut(cairo_t* cr, double x, double y, double w, double h, const Rgb& theWall, int theLevel);
void PalmTree(cairo_t* cr, double x, double baseY, double theHeight, double theLean);
void Bush(cairo_t* cr, double cx, double cy, double theSize, const Rgb& theColor, uint32_t theSeed);
void Vine(cairo_t* cr, double x, double y0, double y1, double theSway, uint32_t theSeed);
// A speech bubble with a text inside.
void Bubble(cairo_t* cr, double x, double y, double w, double h, const std::string& theText);
void Coin(cairo_t* cr, double cx, double cy, double theRadius);
// One power-up symbol (BonusType numbering) in a circle of the radius.
void BonusSymbol(cairo_t* cr, int theType, double cx, double cy, double theRadius);
void Bomb(cairo_t* cr, double cx, double cy, double theRadius, double theFuse);
void Heart(cairo_t* cr, double cx, double cy, double theSize, const Rgb& theColor);
void Arrow(cairo_t* cr, double x0, double y0, double x1, double y1, double theWidth, const Rgb& theColor);
} // namespace Painter
