// How a drawing operation combines its colour with the destination.
#pragma once

namespace Vesk
{

enum DrawMode
{
    DRAW_MODE_NORMAL = 0,   // blend by alpha
    DRAW_MODE_ADDITIVE = 1  // saturating add per channel
};

} // namespace Vesk
