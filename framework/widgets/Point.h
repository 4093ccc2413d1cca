// An integer position (x, y), as widget screen positions are returned.
#pragma once

namespace Vesk
{

class Point
{
public:
    int mX;
    int mY;

public:
    Point() : mX(0), mY(0) {}
    Point(int theX, int theY) : mX(theX), mY(theY) {}

    bool operator==(const Point& theOther) const { return mX == theOther.mX && mY == theOther.mY; }
};

} // namespace Vesk
