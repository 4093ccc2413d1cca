// Integer and double rectangles {x, y, width, height}. A rectangle covers
// x .. x+width-1 by y .. y+height-1; a width or height <= 0 covers nothing.
#pragma once

namespace Vesk
{

class Rect
{
public:
    int mX;
    int mY;
    int mWidth;
    int mHeight;

public:
    Rect() : mX(0), mY(0), mWidth(0), mHeight(0) {}
    Rect(int theX, int theY, int theWidth, int theHeight)
        : mX(theX), mY(theY), mWidth(theWidth), mHeight(theHeight)
    {
    }

    // Touching rectangles give a zero-size result at the shared edge;
    // disjoint ones give (0, 0, 0, 0).
    Rect Intersection(const Rect& theOther) const;
    // Whether the intersection covers a pixel; inline for tests made per
    // object and rectangle, in 64 bits as Intersection.
    bool Overlaps(const Rect& theOther) const
    {
        long long aLeft = mX > theOther.mX ? mX : theOther.mX;
        long long aTop = mY > theOther.mY ? mY : theOther.mY;
        long long aRight = static_cast<long long>(mX) + mWidth,
                  aOtherRight = static_cast<long long>(theOther.mX) + theOther.mWidth;
        long long aBottom = static_cast<long long>(mY) + mHeight,
                  aOtherBottom = static_cast<long long>(theOther.mY) + theOther.mHeight;
        return aLeft < (aRight < aOtherRight ? aRight : aOtherRight) &&
               aTop < (aBottom < aOtherBottom ? aBottom : aOtherBottom);
    }

    bool operator==(const Rect& theOther) const
    {
        return mX == theOther.mX && mY == theOther.mY && mWidth == theOther.mWidth &&
               mHeight == theOther.mHeight;
    }
    bool operator!=(const Rect& theOther) const { return !(*this == theOther); }
};

class RectD
{
public:
    double mX;
    double mY;
    double mWidth;
    double mHeight;

public:
    RectD() : mX(0), mY(0), mWidth(0), mHeight(0) {}
    RectD(double theX, double theY, double theWidth, double theHeight)
        : mX(theX), mY(theY), mWidth(theWidth), mHeight(theHeight)
    {
    }

    RectD Intersection(const RectD& theOther) const;
};

} // namespace Vesk
