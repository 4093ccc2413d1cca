// Covers: showing the primary surface: on the thread that created DirectDraw
// every change of the primary is composed into a frame of the window's
// client size (the window's part of the desktop-sized primary when
// windowed, the whole display mode scaled with its aspect kept and black
// bars in full screen), kept as the last frame and copied to the SDL window
// when there is one; QUOBBLE_CAPTURE writes frames as PNG.
// Leaves out: vertical sync, partial updates, filtering when scaling.
#include "DDrawObjects.h"

#include <png.h>
#include <SDL.h>
#include <stdio.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "ddraw/DDrawHost.h"
#include "win32/HostFrameFit.h"
#include "win32/HostWindowSwitches.h"

namespace DDrawHost
{
namespace
{
std::mutex gFrameLock;
Frame gLastFrame;
std::vector<uint32_t> gSpareFrame;
const DWORD gStartTime = timeGetTime();

struct CapturePlan
{
    bool mParsed = false;
    std::string mFolder;
    std::vector<DWORD> mTimes;
    std::vector<bool> mDone;
    bool mAtExit = false;
};
CapturePlan gCapture;

int ShiftOf(DWORD theMask)
{
    int aShift = 0;
    while (theMask != 0 && !(theMask & 1))
    {
        theMask >>= 1;
        ++aShift;
    }
    return aShift;
}

int WidthOf(DWORD theMask)
{
    theMask >>= ShiftOf(theMask);
    int aWidth = 0;
    while (theMask & 1)
    {
        theMask >>= 1;
        ++aWidth;
    }
    return aWidth;
}

// One colour channel of a surface layout widened to 8 bits: value x 255 /
// the channel's largest value, looked up in a table made once per present.
class ChannelTable
{
public:
    explicit ChannelTable(DWORD theMask) : mMask(theMask), mShift(ShiftOf(theMask))
    {
        int aWidth = WidthOf(theMask);
        mMax = aWidth > 0 ? (1u << aWidth) - 1 : 0;
        if (aWidth <= 16)
        {
            mTable.resize(mMax + 1);
            for (uint32_t v = 0; v <= mMax && mMax > 0; ++v)
                mTable[v] = v * 255 / mMax;
        }
    }
    uint32_t Expand(DWORD thePixel) const
    {
        if (mMax == 0)
            return 0;
        uint32_t aValue = (thePixel & mMask) >> mShift;
        return mTable.empty() ? static_cast<uint32_t>(static_cast<uint64_t>(aValue) * 255 / mMax) : mTable[aValue];
    }
    // an 8-bit channel at the given shift, whose values pass unchanged
    bool IsByte(int theShift) const { return mMask == (0xFFu << theShift); }

private:
    DWORD mMask;
    int mShift;
    uint32_t mMax;
    std::vector<uint32_t> mTable;
};

void WriteAtExit()
{
    Frame aFrame = LastFrame();
    if (aFrame.mWidth > 0)
        WriteFramePng(aFrame, gCapture.mFolder + "/capture-last.png");
}

void ParseCapture()
{
    gCapture.mParsed = true;
    const char* aFolder = getenv(kSwitchCapture);
    if (aFolder == nullptr || aFolder[0] == '\0')
        return;
    gCapture.mFolder = aFolder;
    const char* aTimes = getenv(kSwitchCaptureAt);
    if (aTimes == nullptr || aTimes[0] == '\0')
    {
        gCapture.mAtExit = true;
        atexit(WriteAtExit);
        return;
    }
    std::string aText = aTimes;
    size_t aPos = 0;
    while (aPos < aText.size())
    {
        size_t aEnd = aText.find(',', aPos);
        if (aEnd == std::string::npos)
            aEnd = aText.size();
        std::string aItem = aText.substr(aPos, aEnd - aPos);
        char* aStop = nullptr;
        unsigned long aValue = strtoul(aItem.c_str(), &aStop, 10);
        if (!aItem.empty() && aStop != nullptr && *aStop == '\0')
            gCapture.mTimes.push_back(static_cast<DWORD>(aValue));
        aPos = aEnd + 1;
    }
    gCapture.mDone.assign(gCapture.mTimes.size(), false);
}

void CaptureDue(const Frame& theFrame)
{
    if (!gCapture.mParsed)
        ParseCapture();
    DWORD aNow = timeGetTime() - gStartTime;
    for (size_t i = 0; i < gCapture.mTimes.size(); ++i)
    {
        if (gCapture.mDone[i] || aNow < gCapture.mTimes[i])
            continue;
        gCapture.mDone[i] = true;
        WriteFramePng(theFrame, gCapture.mFolder + "/capture-" + std::to_string(gCapture.mTimes[i]) + ".png");
    }
    std::string aAsked = Win32Host::TakeScriptCapture();
    if (!aAsked.empty() && !gCapture.mFolder.empty())
        WriteFramePng(theFrame, gCapture.mFolder + "/capture-" + aAsked + ".png");
}

// The window that shows the primary and whether it is in full-screen mode.
HWND ShowingWindow(DirectDrawObject* theOwner, SurfaceObject* thePrimary, bool& fullScreen)
{
    fullScreen = (theOwner->mCooperativeFlags & DDSCL_EXCLUSIVE) != 0;
    if (thePrimary->mClipper != nullptr && thePrimary->mClipper->mWindow != nullptr)
        return thePrimary->mClipper->mWindow;
    return theOwner->mWindow;
}
}

void PresentPrimary(DirectDrawObject* theOwner, SurfaceObject* thePrimary)
{
    Frame aFrame;
    SDL_Window* aSdlWindow = nullptr;
    {
        std::lock_guard<std::recursive_mutex> aGuard(theOwner->mLock);
        bool aFullScreen = false;
        HWND aWindow = ShowingWindow(theOwner, thePrimary, aFullScreen);
        RECT aSource = {0, 0, thePrimary->mWidth, thePrimary->mHeight};
        int aOutWidth = thePrimary->mWidth;
        int aOutHeight = thePrimary->mHeight;
        if (aWindow != nullptr && IsWindow(aWindow))
        {
            RECT aClient;
            GetClientRect(aWindow, &aClient);
            if (!aFullScreen)
            {
                POINT aOrigin = {0, 0};
                ClientToScreen(aWindow, &aOrigin);
                aSource = {aOrigin.x, aOrigin.y, aOrigin.x + aClient.right, aOrigin.y + aClient.bottom};
                aOutWidth = aClient.right;
                aOutHeight = aClient.bottom;
            }
            aSdlWindow = Win32Host::SdlWindowOf(aWindow);
            if (aSdlWindow != nullptr)
            {
                SDL_Surface* aWindowSurface = SDL_GetWindowSurface(aSdlWindow);
                if (aWindowSurface != nullptr)
                {
                    aOutWidth = aWindowSurface->w;
                    aOutHeight = aWindowSurface->h;
                }
            }
        }
        int aSourceWidth = aSource.right - aSource.left;
        int aSourceHeight = aSource.bottom - aSource.top;
        if (aOutWidth <= 0 || aOutHeight <= 0 || aSourceWidth <= 0 || aSourceHeight <= 0 ||
            thePrimary->mLayout.mPalette)
            return;
        // the source keeps its aspect inside the output; the pointer is read
        // and warped through the same mapping
        RECT aShown = Win32Host::ShownFrameRect(aSourceWidth, aSourceHeight, aOutWidth, aOutHeight);
        int aShownWidth = aShown.right - aShown.left;
        int aShownHeight = aShown.bottom - aShown.top;
        int aLeft = aShown.left;
        int aTop = aShown.top;
        aFrame.mWidth = aOutWidth;
        aFrame.mHeight = aOutHeight;
        // the buffer of the frame shown before is reused: a fresh one would
        // be mapped and faulted in on every present
        {
            std::lock_guard<std::mutex> aSpareGuard(gFrameLock);
            aFrame.mPixels.swap(gSpareFrame);
        }
        aFrame.mPixels.assign(static_cast<size_t>(aOutWidth) * aOutHeight, 0xFF000000u);
        ChannelTable aRed(thePrimary->mLayout.mRedMask);
        ChannelTable aGreen(thePrimary->mLayout.mGreenMask);
        ChannelTable aBlue(thePrimary->mLayout.mBlueMask);
        int aBytes = thePrimary->BytesPerPixel();
        // the source column of every shown column, or -1 outside the surface
        std::vector<int> aColumns(static_cast<size_t>(aShownWidth));
        bool aStraight = aShownWidth == aSourceWidth;
        for (int x = 0; x < aShownWidth; ++x)
        {
            int aSourceX = aSource.left + static_cast<int>(static_cast<int64_t>(x) * aSourceWidth / aShownWidth);
            aColumns[x] = aSourceX >= 0 && aSourceX < thePrimary->mWidth ? aSourceX : -1;
            aStraight = aStraight && aColumns[x] >= 0;
        }
        bool aPlain32 = aStraight && aBytes == 4 && aRed.IsByte(16) && aGreen.IsByte(8) && aBlue.IsByte(0);
        for (int y = 0; y < aShownHeight; ++y)
        {
            int aSourceY = aSource.top + static_cast<int>(static_cast<int64_t>(y) * aSourceHeight / aShownHeight);
            if (aSourceY < 0 || aSourceY >= thePrimary->mHeight)
                continue;
            const unsigned char* aRow = thePrimary->Row(aSourceY);
            uint32_t* aOut = aFrame.mPixels.data() + static_cast<size_t>(aTop + y) * aOutWidth + aLeft;
            if (aPlain32)
            {
                const unsigned char* aFrom = aRow + static_cast<size_t>(aColumns[0]) * 4;
                for (int x = 0; x < aShownWidth; ++x)
                {
                    uint32_t aPixel;
                    std::memcpy(&aPixel, aFrom + static_cast<size_t>(x) * 4, 4);
                    aOut[x] = 0xFF000000u | (aPixel & 0xFFFFFFu);
                }
                continue;
            }
            for (int x = 0; x < aShownWidth; ++x)
            {
                if (aColumns[x] < 0)
                    continue;
                DWORD aPixel = 0;
                std::memcpy(&aPixel, aRow + static_cast<size_t>(aColumns[x]) * aBytes, aBytes);
                aOut[x] = 0xFF000000u | (aRed.Expand(aPixel) << 16) | (aGreen.Expand(aPixel) << 8) |
                          aBlue.Expand(aPixel);
            }
        }
    }
    if (aSdlWindow != nullptr)
    {
        SDL_Surface* aWindowSurface = SDL_GetWindowSurface(aSdlWindow);
        SDL_Surface* aSource = SDL_CreateRGBSurfaceWithFormatFrom(
            aFrame.mPixels.data(), aFrame.mWidth, aFrame.mHeight, 32, aFrame.mWidth * 4, SDL_PIXELFORMAT_ARGB8888);
        if (aWindowSurface != nullptr && aSource != nullptr)
        {
            SDL_BlitSurface(aSource, nullptr, aWindowSurface, nullptr);
            SDL_UpdateWindowSurface(aSdlWindow);
        }
        if (aSource != nullptr)
            SDL_FreeSurface(aSource);
    }
    CaptureDue(aFrame);
    {
        std::lock_guard<std::mutex> aGuard(gFrameLock);
        aFrame.mSerial = gLastFrame.mSerial + 1;
        std::swap(gLastFrame, aFrame);
        gSpareFrame.swap(aFrame.mPixels);
    }
}

Frame LastFrame()
{
    std::lock_guard<std::mutex> aGuard(gFrameLock);
    return gLastFrame;
}

bool WriteFramePng(const Frame& theFrame, const std::string& thePath)
{
    if (theFrame.mWidth <= 0 || theFrame.mHeight <= 0)
        return false;
    std::string aTemporary = thePath + ".tmp";
    FILE* aFile = fopen(aTemporary.c_str(), "wb");
    if (aFile == nullptr)
        return false;
    png_structp aPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop aInfo = aPng != nullptr ? png_create_info_struct(aPng) : nullptr;
    std::vector<unsigned char> aRow(static_cast<size_t>(theFrame.mWidth) * 4);
    volatile bool aDone = false;
    if (aInfo != nullptr && setjmp(png_jmpbuf(aPng)) == 0)
    {
        png_init_io(aPng, aFile);
        png_set_IHDR(aPng, aInfo, theFrame.mWidth, theFrame.mHeight, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(aPng, aInfo);
        for (int y = 0; y < theFrame.mHeight; ++y)
        {
            const uint32_t* aPixels = theFrame.mPixels.data() + static_cast<size_t>(y) * theFrame.mWidth;
            for (int x = 0; x < theFrame.mWidth; ++x)
            {
                aRow[x * 4 + 0] = static_cast<unsigned char>(aPixels[x] >> 16);
                aRow[x * 4 + 1] = static_cast<unsigned char>(aPixels[x] >> 8);
                aRow[x * 4 + 2] = static_cast<unsigned char>(aPixels[x]);
                aRow[x * 4 + 3] = static_cast<unsigned char>(aPixels[x] >> 24);
            }
            png_write_row(aPng, aRow.data());
        }
        png_write_end(aPng, aInfo);
        aDone = true;
    }
    png_destroy_write_struct(&aPng, aInfo != nullptr ? &aInfo : nullptr);
    if (fclose(aFile) != 0)
        aDone = false;
    if (!aDone || rename(aTemporary.c_str(), thePath.c_str()) != 0)
    {
        unlink(aTemporary.c_str());
        return false;
    }
    return true;
}
}
