// How a window's client frame is shown in its SDL window: scaled with its
// aspect kept and centred, with black bars where the shapes differ (a full-
// screen 800 x 600 frame on a 1280 x 800 display). The presenter draws
// through this mapping and the pointer is read and warped through it, so a
// pointer position means the same pixel both ways.
#pragma once

#include "win32/WinTypes.h"

namespace Win32Host
{
// The part of an output of theOutWidth x theOutHeight that shows a frame of
// theFrameWidth x theFrameHeight; the whole output when a size is not
// positive.
RECT ShownFrameRect(int theFrameWidth, int theFrameHeight, int theOutWidth, int theOutHeight);

// An output pixel to the frame pixel it shows, pulled into the frame when it
// lies on a bar.
POINT OutputToFramePixel(POINT theOutput, int theFrameWidth, int theFrameHeight, int theOutWidth,
                         int theOutHeight);

// A frame pixel to an output pixel that shows it: OutputToFramePixel of the
// result gives the frame pixel back whenever the frame is shown at its size
// or larger.
POINT FrameToOutputPixel(POINT theFrame, int theFrameWidth, int theFrameHeight, int theOutWidth,
                         int theOutHeight);
}
