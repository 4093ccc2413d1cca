// A profile on the last level of the first section and the input script
// that plays it from the menu: the level won with seven ropes, its
// statistics, the village with the casino bought, opened and spun, and the
// section map into the next level. Its pixels are for the window (716 x 537).
#pragma once

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>

#include "game/level/ProfileRecord.h"

namespace SectionEnd
{
// Building kinds of the profile's record.
const int kCasino = 0;
const int kFlightSchool = 6;

// Window pixels (716 x 537 for the 1920 x 1200 virtual area) of a virtual point.
inline std::pair<int, int> Pixel(double theX, double theY)
{
    return {(int)std::lround((theX + 960) * 716 / 1920 - 0.5), (int)std::lround((theY + 600) * 537 / 1200)};
}

// The mouse over lattice point (c, r) of the field: the monkey hangs 24
// units below the pointer.
inline std::pair<int, int> FieldPixel(int theCol, int theRow)
{
    return Pixel(-844 + 31.0 * theCol, -504 + 31.0 * theRow);
}

// A profile on level 7, the last of the first section, with the flight
// school at level 2 and bananas for the casino.
inline std::string ProfileFile()
{
    ProfileRecord records[ProfileRecord::kCount];
    for (int i = 0; i < ProfileRecord::kCount; ++i)
        std::snprintf(records[i].mName, sizeof(records[i].mName), "Player%d", i + 1);
    ProfileRecord& kiki = records[0];
    std::snprintf(kiki.mName, sizeof(kiki.mName), "Kiki");
    kiki.mCurrent = 1;
    kiki.mInUse = 1;
    kiki.mLevel = 7;
    kiki.mLives = 9;
    kiki.mSkill = 3;
    kiki.mRavuvos = 700;
    kiki.mScore = 5000;
    kiki.mTutorialDone = 1;
    kiki.mHasCompletedLevel = 1;
    kiki.mBuildingLevels[kFlightSchool] = 2;
    std::string file(ProfileRecord::kFileSize, '\0');
    for (int i = 0; i < ProfileRecord::kCount; ++i)
        records[i].Encode((uint8_t*)&file[i * ProfileRecord::kSize]);
    return file;
}

// Each rope cuts the open field in two and the smaller part fills (bugs in
// it too): the right wing, the ring round the central hole at its right and
// left, the left wing, the top's right part and a slice of what is left
// make 85 percent. The second click lands while the monkey holds the coin
// the first fill collected, so it spends that power-up instead.
const int kRopes[][2] = {{28, 7}, {10, 7}, {26, 16}, {13, 16}, {8, 11}, {22, 3}, {12, 10}};

inline std::string Script()
{
    std::ostringstream s;
    auto click = [&s](int theMs, std::pair<int, int> thePixel) {
        s << theMs - 100 << " move " << thePixel.first + 1 << " " << thePixel.second << "\n"
          << theMs - 80 << " move " << thePixel.first << " " << thePixel.second << "\n"
          << theMs << " click left " << thePixel.first << " " << thePixel.second << "\n";
    };
    // The menu: Play, yes to continuing, the map's Play.
    s << "0 wait 300000 widget=3 screen=doors:0\n";
    click(1100, {374, 188});
    click(2500, {279, 287});
    click(5500, {358, 268});
    s << "0 wait 60000 widget=5 level=2 rope=4\n";
    for (const auto& rope : kRopes)
    {
        click(800, FieldPixel(rope[0], rope[1]));
        s << "1200 wait 30000 monkey=2 shot=0 waves=0\n";
    }
    // The statistics, pressed away once shown.
    s << "0 wait 10000 profile_level=8\n0 wait 30000 level=5\n0 wait 30000 stats=2\n"
      << "100 move 358 268\n200 down left 358 268\n400 up left 358 268\n";
    // The village: the lives on their way, the shop, an offer's details.
    s << "0 wait 30000 widget=7 village=5\n1500 capture lives\n";
    s << "0 wait 30000 village=6\n2500 capture village\n";
    auto casinoOffer = Pixel(760 - 16, 22);
    s << "2600 move " << casinoOffer.first + 1 << " " << casinoOffer.second << "\n";
    click(3300, casinoOffer);
    s << "3200 capture offer\n";
    // The casino sign, once it has arrived; the free spin; the exit.
    s << "5400 capture bought\n";
    click(5600, Pixel(0, 508));
    s << "0 wait 10000 slots=0\n1500 capture slots\n";
    click(1700, Pixel(-1, 380));
    s << "0 wait 10000 slots=1\n0 wait 30000 slots=0\n300 capture prize\n";
    click(3100, Pixel(650, 508));
    // Done shows the map after the section change; its click starts the level.
    s << "0 wait 10000 village=6 slots=-1\n";
    click(1100, Pixel(760, 530));
    s << "0 wait 10000 village=7\n3000 capture map\n";
    click(3100, {358, 268});
    s << "0 wait 60000 widget=5 profile_level=8 level=2\n";
    return s.str();
}

} // namespace SectionEnd
