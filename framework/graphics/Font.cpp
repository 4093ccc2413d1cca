#include "framework/graphics/Font.h"

namespace Vesk
{

Font::Font() : mFontAscent(0), mFontAscentPadding(0), mFontHeight(0), mFontLineSpacingOffset(0) {}

Font::Font(const Font& theOther)
    : mFontAscent(theOther.mFontAscent),
      mFontAscentPadding(theOther.mFontAscentPadding),
      mFontHeight(theOther.mFontHeight),
      mFontLineSpacingOffset(theOther.mFontLineSpacingOffset)
{
}

Font::~Font() {}

int Font::GetAscent()
{
    return mFontAscent;
}

int Font::GetAscentPadding()
{
    return mFontAscentPadding;
}

int Font::GetDescent()
{
    return mFontHeight - mFontAscent;
}

int Font::GetHeight()
{
    return mFontHeight;
}

int Font::GetLineSpacingOffset()
{
    return mFontLineSpacingOffset;
}

int Font::GetLineSpacing()
{
    return mFontHeight + mFontLineSpacingOffset;
}

int Font::TextWidth(const std::string&)
{
    return 0;
}

int Font::CharWidth(char theChar)
{
    return TextWidth(std::string(1, theChar));
}

int Font::CharWidthKerned(char theChar, char)
{
    return CharWidth(theChar);
}

void Font::DrawText(Graphics*, int, int, const std::string&, const Color&, const Rect&) {}

} // namespace Vesk
