// The GDI stand-in's inner parts shared by its files: the objects behind
// HGDIOBJ and HDC values, the faces they draw with, and the drawing target
// of a device context. The program never calls these.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace GdiHost
{
// the resolution GetDeviceCaps reports for LOGPIXELSX/Y (default 96)
inline constexpr const char* kSwitchScreenDpi = "QUOBBLE_SCREEN_DPI";

// Every GDI call holds this lock: fonts and device contexts may be used
// from any thread, and a FreeType face is not safe to share.
std::recursive_mutex& GdiLock();

// A face at one cell height, as a font object made it.
class FaceInstance
{
public:
    virtual ~FaceInstance() = default;
    int mAscent = 0;
    int mDescent = 0;
    int mInternalLeading = 0;
    int mAverageWidth = 0;
    int mMaxWidth = 0;
    int mUnderlinePosition = 0; // pixels below the baseline
    int mUnderlineThickness = 1;
    // Pixels the pen moves for one ANSI character.
    virtual int Advance(unsigned char theChar) = 0;
    // Anti-aliased coverage of one character: theWidth x theHeight bytes
    // placed at (pen + theLeft, baseline - theTop).
    virtual bool Render(unsigned char theChar, std::vector<unsigned char>& theCoverage, int& theWidth,
                        int& theHeight, int& theLeft, int& theTop) = 0;
};

// The installed face that stands for a Windows face name; null when none
// can be loaded.
std::unique_ptr<FaceInstance> OpenFace(const LOGFONTA& theFont);

// Pixel memory a device context draws into.
struct DrawTarget
{
    uint8_t* mBits = nullptr;
    int mPitch = 0; // bytes from one row to the next, negative for bottom-up
    int mWidth = 0;
    int mHeight = 0;
    int mBitsPerPixel = 0;
    uint32_t mRedMask = 0;
    uint32_t mGreenMask = 0;
    uint32_t mBlueMask = 0;
};

// Blends theColor into the pixel at x, y with coverage 0..255.
void BlendPixel(const DrawTarget& theTarget, int x, int y, COLORREF theColor, int theCoverage);
}
