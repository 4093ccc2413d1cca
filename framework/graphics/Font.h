// The font interface: four metrics, text and character widths, drawing a
// string through a Graphics context, and cloning. Graphics measures and
// draws text only through it.
#pragma once

#include <string>

#include "framework/graphics/Color.h"
#include "framework/graphics/Rect.h"

namespace Vesk
{

class Graphics;

class Font
{
public:
    int mFontAscent;
    int mFontAscentPadding;
    int mFontHeight;
    int mFontLineSpacingOffset;

public:
    Font();
    Font(const Font& theOther);
    Font& operator=(const Font&) = delete;

    virtual ~Font();
    virtual int GetAscent();
    virtual int GetAscentPadding();
    virtual int GetDescent();
    virtual int GetHeight();
    virtual int GetLineSpacingOffset();
    virtual int GetLineSpacing();
    virtual int TextWidth(const std::string& theText);
    virtual int CharWidth(char theChar);
    virtual int CharWidthKerned(char theChar, char thePrevChar);
    // theY is the baseline; theClip is in destination coordinates.
    virtual void DrawText(Graphics* theGraphics, int theX, int theY, const std::string& theText,
                          const Color& theColor, const Rect& theClip);
    virtual Font* Clone() = 0;
};

} // namespace Vesk
