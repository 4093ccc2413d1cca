#include "framework/graphics/Color.h"

namespace Vesk
{

Color gWhiteColor(255, 255, 255, 255);
Color gBlackColor(0, 0, 0, 255);

Color::Color() : mRed(0), mGreen(0), mBlue(0), mAlpha(255) {}

Color::Color(int thePacked)
{
    uint32_t aPacked = static_cast<uint32_t>(thePacked);
    mRed = (aPacked >> 16) & 0xFF;
    mGreen = (aPacked >> 8) & 0xFF;
    mBlue = aPacked & 0xFF;
    mAlpha = (aPacked >> 24) & 0xFF;
    if (mAlpha == 0)
        mAlpha = 255;
}

Color::Color(int theRed, int theGreen, int theBlue)
    : mRed(theRed), mGreen(theGreen), mBlue(theBlue), mAlpha(255)
{
}

Color::Color(int theRed, int theGreen, int theBlue, int theAlpha)
    : mRed(theRed), mGreen(theGreen), mBlue(theBlue), mAlpha(theAlpha)
{
}

void Color::SetOpaqueFrom(const int theRGB[3])
{
    mRed = theRGB[0];
    mGreen = theRGB[1];
    mBlue = theRGB[2];
    mAlpha = 255;
}

uint32_t Color::ToInt() const
{
    return (static_cast<uint32_t>(mAlpha) << 24) | (static_cast<uint32_t>(mRed) << 16) |
           (static_cast<uint32_t>(mGreen) << 8) | static_cast<uint32_t>(mBlue);
}

bool Color::IsWhite() const
{
    return !(*this != gWhiteColor);
}

bool Color::operator!=(const Color& theOther) const
{
    return mRed != theOther.mRed || mGreen != theOther.mGreen || mBlue != theOther.mBlue ||
           mAlpha != theOther.mAlpha;
}

} // namespace Vesk
