#include "framework/graphics/Rect.h"

#include <algorithm>

namespace Vesk
{

Rect Rect::Intersection(const Rect& theOther) const
{
    // In 64 bits so that huge rectangles cannot overflow their right edge.
    long long aLeft = std::max(mX, theOther.mX);
    long long aTop = std::max(mY, theOther.mY);
    long long aRight = std::min(static_cast<long long>(mX) + mWidth,
                                static_cast<long long>(theOther.mX) + theOther.mWidth);
    long long aBottom = std::min(static_cast<long long>(mY) + mHeight,
                                 static_cast<long long>(theOther.mY) + theOther.mHeight);
    if (aRight < aLeft || aBottom < aTop)
        return Rect();
    return Rect(static_cast<int>(aLeft), static_cast<int>(aTop),
                static_cast<int>(aRight - aLeft), static_cast<int>(aBottom - aTop));
}

RectD RectD::Intersection(const RectD& theOther) const
{
    double aLeft = std::max(mX, theOther.mX);
    double aTop = std::max(mY, theOther.mY);
    double aWidth = std::min(mX + mWidth, theOther.mX + theOther.mWidth) - aLeft;
    double aHeight = std::min(mY + mHeight, theOther.mY + theOther.mHeight) - aTop;
    if (aWidth < 0 || aHeight < 0)
        return RectD();
    return RectD(aLeft, aTop, aWidth, aHeight);
}

} // namespace Vesk
