// A font of the operating system, made through GDI: measured in the main
// window's device context and drawn into a surface picture's device context
// or, for a memory picture, through two renderings on white and black that
// give each pixel its colour and coverage.
#pragma once

#include <windows.h>

#include <string>

#include "framework/graphics/Font.h"

namespace Vesk
{

class DDImage;
class DisplayHost;

class SysFont : public Font
{
public:
    HFONT mGdiFont;
    DisplayHost* mHostApp;
    bool mDropShadow;
    bool mOverstrikeBold;

public:
    // At 96 dots per inch, ANSI characters, for gDisplayHost.
    SysFont(const std::string& theFace, int thePointSize, bool bold = false, bool italic = false,
            bool underline = false);
    // At the resolution of the application's main window.
    SysFont(DisplayHost* theApp, const std::string& theFace, int thePointSize, int theCharSet);
    // A new GDI font from the source's description; the drawing flags start off.
    SysFont(const SysFont& theOther);
    SysFont& operator=(const SysFont&) = delete;

    ~SysFont() override;
    int TextWidth(const std::string& theText) override;
    void DrawText(Graphics* theGraphics, int theX, int theY, const std::string& theText, const Color& theColor,
                  const Rect& theClip) override;
    Font* Clone() override;

    // One pixel of the two renderings, on white and on black, as 0xAARRGGBB.
    static uint32_t CombineRenderings(uint32_t theOnWhite, uint32_t theOnBlack);

private:
    void MakeFont(const std::string& theFace, int thePixelHeight, bool bold, bool italic, bool underline,
                  int theCharSet);
    void ReadMetrics();
    void DrawStrings(HDC theDC, int theLeft, int theTop, const std::string& theText, const Color& theColor);
    void DrawIntoSurface(DDImage* theImage, Graphics* theGraphics, int theX, int theY, const std::string& theText,
                         const Color& theColor, const Rect& theClip);
    void DrawIntoMemory(Graphics* theGraphics, int theX, int theY, const std::string& theText,
                        const Color& theColor);
};

} // namespace Vesk
