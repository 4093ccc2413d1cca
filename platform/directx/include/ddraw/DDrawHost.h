// The DirectDraw stand-in's own controls: the desktop it pretends to run on,
// failures to inject, and the frames it presented. Tests set these before
// they create DirectDraw; the program never calls them.
// Covers: desktop depth and channel order, refresh rate, video memory,
// missing entry points, one-shot call failures, lost surfaces, the last
// presented frame and its PNG capture (QUOBBLE_CAPTURE, QUOBBLE_CAPTURE_AT).
// Leaves out: multiple monitors.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace DDrawHost
{
// comma-separated times in milliseconds since the program started at which
// the presented frame is written as PNG (without times: once, at exit)
inline constexpr const char* kSwitchCapture = "QUOBBLE_CAPTURE";
inline constexpr const char* kSwitchCaptureAt = "QUOBBLE_CAPTURE_AT";

enum DesktopFormat
{
    DESKTOP_32 = 0,     // 8-8-8 in 32 bits
    DESKTOP_16_565 = 1, // 5-6-5
    DESKTOP_16_555 = 2, // 5-5-5
    DESKTOP_24 = 3,     // 8-8-8 in 24 bits: the display code refuses it
    DESKTOP_8 = 4       // palette: refused as well
};

struct Settings
{
    DesktopFormat mDesktopFormat = DESKTOP_32;
    bool mBlueHigh = false;        // channel order blue above red (BGR)
    int mRefreshRate = 60;         // 0: GetMonitorFrequency fails
    DWORD mVideoMemory = 64u << 20; // bytes of video memory in all
    bool mHasCreate = true;        // DirectDrawCreate exported
    bool mHasCreateEx = true;      // DirectDrawCreateEx exported
};

// Takes effect for DirectDraw objects created afterwards; the export
// choice re-registers "ddraw.dll", so change it only while no code holds
// the module loaded.
void Configure(const Settings& theSettings);
const Settings& CurrentSettings();
// Back to the defaults (also clears injected failures and lost surfaces,
// and frames are no longer kept for a reader).
void Reset();

// The next call of the named method (after theSkip successful ones) fails
// with theResult. Names are the method names: "DirectDrawCreateEx",
// "DirectDrawCreate", "QueryInterface", "SetCooperativeLevel",
// "SetDisplayMode", "CreateSurface", "GetAttachedSurface", "CreateClipper",
// "SetHWnd", "SetClipper", "Lock", "Blt", "Flip", "GetScanLine",
// "GetSurfaceDesc".
void FailCall(const std::string& theMethod, HRESULT theResult, int theSkip = 0);
// Used by the stand-in: the injected failure of the method, or DD_OK.
HRESULT InjectedFailure(const char* theMethod);

// While set, every Blt, BltFast and Flip fails with DDERR_SURFACELOST and
// IsLost reports it; Restore succeeds.
void SetSurfacesLost(bool lost);
bool SurfacesLost();

// The last frame pushed to the window: the visible part of the primary
// surface scaled to the window's client size (aspect kept, black bars), as
// 0xFFRRGGBB pixels.
struct Frame
{
    int mWidth = 0;
    int mHeight = 0;
    std::vector<uint32_t> mPixels;
    int mSerial = 0; // counts the pushes
};
// Reading a frame (or KeepFrames) makes every later present keep one; until
// then frames go straight to the window and only the serial counts them.
Frame LastFrame();
void KeepFrames();
// The serial of the last present, kept frame or not.
int LastFrameSerial();
// Writes a frame as an 8-bit RGBA PNG (through a temporary file).
bool WriteFramePng(const Frame& theFrame, const std::string& thePath);

// Where a device context from GetDC draws: the locked memory of its surface.
struct DeviceContextTarget
{
    void* mBits = nullptr;
    int mPitch = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mBitsPerPixel = 0;
    DWORD mRedMask = 0;
    DWORD mGreenMask = 0;
    DWORD mBlueMask = 0;
};
// False when the handle is not a surface's device context.
bool TargetOfDC(HDC theDC, DeviceContextTarget& theTarget);
}
