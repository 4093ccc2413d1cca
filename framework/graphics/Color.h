// A colour as four plain ints (red, green, blue, alpha, each meant to be
// 0..255) and its packed 0xAARRGGBB form. gWhiteColor marks an untinted draw.
#pragma once

#include <cstdint>

namespace Vesk
{

class Color
{
public:
    int mRed;
    int mGreen;
    int mBlue;
    int mAlpha;

public:
    Color();
    // A packed value whose alpha byte is 0 reads as opaque.
    Color(int thePacked);
    Color(int theRed, int theGreen, int theBlue);
    Color(int theRed, int theGreen, int theBlue, int theAlpha);

    void SetOpaqueFrom(const int theRGB[3]);

    int GetRed() const { return mRed; }
    int GetGreen() const { return mGreen; }
    int GetBlue() const { return mBlue; }
    int GetAlpha() const { return mAlpha; }

    // Shifted and or-ed without masking: out-of-range parts spill over.
    uint32_t ToInt() const;
    bool IsWhite() const;

    bool operator!=(const Color& theOther) const;
    bool operator==(const Color& theOther) const { return !(*this != theOther); }
};

extern Color gWhiteColor;
extern Color gBlackColor;

} // namespace Vesk
