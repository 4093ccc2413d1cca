// Four amounts by which a rectangle is shrunk on its left, top, right and
// bottom sides (a widget's mouse-sensitive area, a dialog's content area).
#pragma once

namespace Vesk
{

class Margins
{
public:
    int mLeft;
    int mTop;
    int mRight;
    int mBottom;

public:
    Margins() : mLeft(0), mTop(0), mRight(0), mBottom(0) {}
    Margins(int theLeft, int theTop, int theRight, int theBottom)
        : mLeft(theLeft), mTop(theTop), mRight(theRight), mBottom(theBottom)
    {
    }
};

} // namespace Vesk
