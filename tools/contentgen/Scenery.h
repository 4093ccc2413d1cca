// Large scenery shared by several screens: jungle backdrops with sky, hills
// and trees, ground strips, and the tiled fill pictures of the sections.
#pragma once

#include "tools/contentgen/Canvas.h"

namespace Scenery
{
// theTheme picks the palette and the time of day (0..17, one per section).
void Jungle(cairo_t* cr, double w, double h, int theTheme);
void Ground(cairo_t* cr, double w, double h, int theTheme);
// A square picture that tiles the field when it is filled.
void FillPicture(cairo_t* cr, double theSize, int theTheme);
Rgb SkyTop(int theTheme);
} // namespace Scenery
