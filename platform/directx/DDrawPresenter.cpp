// Covers: showing the primary surface: on the thread that created DirectDraw
// every change of the primary is composed into a frame of the window's
// client size (the window's part of the desktop-sized primary when
// windowed, the whole display mode scaled with its aspect kept and black
// bars in full screen), converted once straight into the SDL window's
// surface, or, while the frames have a reader (LastFrame, KeepFrames,
// QUOBBLE_CAPTURE), kept as the last frame and copied to the window;
// QUOBBLE_CAPTURE writes frames as PNG. MapFrame is the one mapping between
// the primary's pixels and the window's. A 32-bit frame shown pixel for
// pixel updates only the rows and columns that differ from what the window
// surface already holds (the whole frame at least once a second and after
// any change of the window surface or of the mapping); where the primary
// was changed only by plain copies, which record the columns they changed,
// and by flips, which bring the back buffer's record along, only those are
// converted, in any pixel layout.
// Leaves out: filtering when scaling.
#include "DDrawObjects.h"

#include <png.h>
#include <SDL.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

// Whether presents keep a copy of the frame for LastFrame and the captures;
// without a reader the frame goes straight into the window.
std::atomic<bool> gKeepFrames{false};

bool KeepingFrames()
{
    if (!gCapture.mParsed)
        ParseCapture();
    return gKeepFrames || !gCapture.mFolder.empty();
}

// The primary's pixels as 0xFFRRGGBB, with the channel tables made once.
class PixelConverter
{
public:
    explicit PixelConverter(SurfaceObject* thePrimary)
        : mRed(thePrimary->mLayout.mRedMask), mGreen(thePrimary->mLayout.mGreenMask),
          mBlue(thePrimary->mLayout.mBlueMask), mBytes(thePrimary->BytesPerPixel()),
          mPlain32(mBytes == 4 && mRed.IsByte(16) && mGreen.IsByte(8) && mBlue.IsByte(0))
    {
    }
    uint32_t Convert(const unsigned char* thePixel) const
    {
        DWORD aPixel = 0;
        std::memcpy(&aPixel, thePixel, static_cast<size_t>(mBytes));
        if (mPlain32)
            return 0xFF000000u | (aPixel & 0xFFFFFFu);
        return 0xFF000000u | (mRed.Expand(aPixel) << 16) | (mGreen.Expand(aPixel) << 8) | mBlue.Expand(aPixel);
    }
    // theCount neighbouring pixels from theFrom.
    void ConvertRun(const unsigned char* theFrom, uint32_t* theOut, int theCount) const
    {
        if (mPlain32)
        {
            // eight pixels a step in two vector registers of the baseline
            // instruction set, read and written as unaligned vectors (copies
            // through wider vectors or arrays of them pass through the
            // stack): the compiler cannot tell the output from the
            // converter's own members
            typedef uint32_t Four __attribute__((vector_size(16), aligned(1), may_alias));
            int x = 0;
            for (; x + 8 <= theCount; x += 8)
            {
                const Four* aFrom = reinterpret_cast<const Four*>(theFrom + static_cast<size_t>(x) * 4);
                Four* aTo = reinterpret_cast<Four*>(theOut + x);
                Four aLow = aFrom[0], aHigh = aFrom[1];
                aTo[0] = (aLow & 0xFFFFFFu) | 0xFF000000u;
                aTo[1] = (aHigh & 0xFFFFFFu) | 0xFF000000u;
            }
            for (; x < theCount; ++x)
            {
                uint32_t aPixel;
                std::memcpy(&aPixel, theFrom + static_cast<size_t>(x) * 4, 4);
                theOut[x] = 0xFF000000u | (aPixel & 0xFFFFFFu);
            }
            return;
        }
        for (int x = 0; x < theCount; ++x)
            theOut[x] = Convert(theFrom + static_cast<size_t>(x) * mBytes);
    }
    int Bytes() const { return mBytes; }

private:
    ChannelTable mRed;
    ChannelTable mGreen;
    ChannelTable mBlue;
    int mBytes;
    bool mPlain32;
};

// One frame's conversion of the primary's rows into 0xFFRRGGBB rows of the
// output (a window surface of that layout, or the kept frame).
void ConvertRows(const FrameMapping& theMapping, SurfaceObject* thePrimary, unsigned char* theOut,
                 size_t theOutPitch)
{
    PixelConverter aConverter(thePrimary);
    int aBytes = thePrimary->BytesPerPixel();
    const RECT& aSource = theMapping.mSource;
    int aSourceWidth = aSource.right - aSource.left;
    int aShownWidth = theMapping.mShown.right - theMapping.mShown.left;
    int aShownHeight = theMapping.mShown.bottom - theMapping.mShown.top;
    // the source column of every shown column, or -1 outside the surface
    std::vector<int> aColumns(static_cast<size_t>(aShownWidth));
    bool aStraight = aShownWidth == aSourceWidth;
    for (int x = 0; x < aShownWidth; ++x)
    {
        int aSourceX = theMapping.ToSource({theMapping.mShown.left + x, theMapping.mShown.top}).x;
        aColumns[x] = aSourceX >= 0 && aSourceX < thePrimary->mWidth ? aSourceX : -1;
        aStraight = aStraight && aColumns[x] >= 0;
    }
    for (int y = 0; y < aShownHeight; ++y)
    {
        uint32_t* aOut = reinterpret_cast<uint32_t*>(theOut + static_cast<size_t>(theMapping.mShown.top + y) *
                                                                  theOutPitch) +
                         theMapping.mShown.left;
        int aSourceY = theMapping.ToSource({theMapping.mShown.left, theMapping.mShown.top + y}).y;
        if (aSourceY < 0 || aSourceY >= thePrimary->mHeight)
        {
            std::fill(aOut, aOut + aShownWidth, 0xFF000000u);
            continue;
        }
        const unsigned char* aRow = thePrimary->Row(aSourceY);
        if (aStraight)
        {
            aConverter.ConvertRun(aRow + static_cast<size_t>(aColumns[0]) * aBytes, aOut, aShownWidth);
            continue;
        }
        for (int x = 0; x < aShownWidth; ++x)
            aOut[x] = aColumns[x] < 0 ? 0xFF000000u
                                      : aConverter.Convert(aRow + static_cast<size_t>(aColumns[x]) * aBytes);
    }
}

// Black where the output lies outside the shown rectangle.
void FillBars(const FrameMapping& theMapping, unsigned char* theOut, size_t theOutPitch)
{
    const RECT& aShown = theMapping.mShown;
    for (int y = 0; y < theMapping.mOutHeight; ++y)
    {
        uint32_t* aRow = reinterpret_cast<uint32_t*>(theOut + static_cast<size_t>(y) * theOutPitch);
        if (y < aShown.top || y >= aShown.bottom)
        {
            std::fill(aRow, aRow + theMapping.mOutWidth, 0xFF000000u);
            continue;
        }
        std::fill(aRow, aRow + aShown.left, 0xFF000000u);
        std::fill(aRow + aShown.right, aRow + theMapping.mOutWidth, 0xFF000000u);
    }
}

// Whether the frame is shown pixel for pixel from inside the primary.
bool Straight(const FrameMapping& theMapping, SurfaceObject* thePrimary)
{
    int aShownWidth = theMapping.mShown.right - theMapping.mShown.left;
    int aShownHeight = theMapping.mShown.bottom - theMapping.mShown.top;
    return aShownWidth == theMapping.mSource.right - theMapping.mSource.left &&
           aShownHeight == theMapping.mSource.bottom - theMapping.mSource.top && theMapping.mSource.left >= 0 &&
           theMapping.mSource.top >= 0 && theMapping.mSource.right <= thePrimary->mWidth &&
           theMapping.mSource.bottom <= thePrimary->mHeight;
}

// Whether a frame of this layout goes straight through pixel for pixel.
bool Plain32(const FrameMapping& theMapping, SurfaceObject* thePrimary)
{
    const PixelLayout& aLayout = thePrimary->mLayout;
    return thePrimary->BytesPerPixel() == 4 && aLayout.mRedMask == 0xFF0000u && aLayout.mGreenMask == 0xFF00u &&
           aLayout.mBlueMask == 0xFFu && Straight(theMapping, thePrimary);
}

// What the window surface was last given in full, so the next frames need
// only what differs from it.
struct ShownSurface
{
    const SDL_Surface* mSurface = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    FrameMapping mMapping;
    DWORD mWholeAt = 0;
};
ShownSurface gShown;
// The rectangles of the window the last present changed.
std::vector<SDL_Rect> gChangedRects;
// The longest a window surface goes without a whole update (a part of the
// window the desktop uncovered shows the frame again within it).
const DWORD kWholeEveryMs = 1000;

bool SameMapping(const FrameMapping& a, const FrameMapping& b)
{
    return std::memcmp(&a.mSource, &b.mSource, sizeof a.mSource) == 0 &&
           std::memcmp(&a.mShown, &b.mShown, sizeof a.mShown) == 0 && a.mOutWidth == b.mOutWidth &&
           a.mOutHeight == b.mOutHeight;
}

// The window pixel a plain 32-bit frame pixel shows as.
uint32_t ShownPixel(const unsigned char* theRow, int theX)
{
    uint32_t aPixel;
    std::memcpy(&aPixel, theRow + static_cast<size_t>(theX) * 4, 4);
    return 0xFF000000u | aPixel;
}

// Whether any of the theCount pixels from theX shows otherwise than theOut;
// one pass without branches the compiler can widen.
bool BlockDiffers(const uint32_t* theOut, const unsigned char* theRow, int theX, int theCount)
{
    uint32_t aDifference = 0;
    for (int k = 0; k < theCount; ++k)
        aDifference |= theOut[theX + k] ^ ShownPixel(theRow, theX + k);
    return aDifference != 0;
}

// Gathers the changed columns of the window row by row into rectangles: one
// per run of changed rows, from the leftmost to the rightmost column.
class ChangedRects
{
public:
    explicit ChangedRects(std::vector<SDL_Rect>& theRects) : mRects(theRects) { mRects.clear(); }
    ~ChangedRects()
    {
        if (mOpen.h > 0)
            mRects.push_back(mOpen);
    }
    void Add(int theRow, int theLeft, int theRight)
    {
        if (mOpen.h > 0 && mOpen.y + mOpen.h == theRow)
        {
            int aOpenRight = std::max(mOpen.x + mOpen.w, theRight);
            mOpen.x = std::min(mOpen.x, theLeft);
            mOpen.w = aOpenRight - mOpen.x;
            ++mOpen.h;
            return;
        }
        if (mOpen.h > 0)
            mRects.push_back(mOpen);
        mOpen = {theLeft, theRow, theRight - theLeft, 1};
    }

private:
    std::vector<SDL_Rect>& mRects;
    SDL_Rect mOpen = {0, 0, 0, 0};
};

// Converts the columns of a frame shown pixel for pixel that the primary
// recorded as changed since it was last shown (everything else already
// shows in theOut), and gives the rectangles that changed.
void ConvertKnownChanges(const FrameMapping& theMapping, SurfaceObject* thePrimary, unsigned char* theOut,
                         size_t theOutPitch, std::vector<SDL_Rect>& theRects)
{
    PixelConverter aConverter(thePrimary);
    ChangedRects aRects(theRects);
    int aShownHeight = theMapping.mShown.bottom - theMapping.mShown.top;
    for (int y = 0; y < aShownHeight; ++y)
    {
        size_t aSourceY = static_cast<size_t>(theMapping.mSource.top + y);
        int aFrom = std::max<int>(thePrimary->mChangedFrom[aSourceY], theMapping.mSource.left);
        int aTo = std::min<int>(thePrimary->mChangedTo[aSourceY], theMapping.mSource.right);
        if (aFrom >= aTo)
            continue;
        int aLeft = theMapping.mShown.left + aFrom - theMapping.mSource.left;
        int aRow = theMapping.mShown.top + y;
        uint32_t* aOut = reinterpret_cast<uint32_t*>(theOut + static_cast<size_t>(aRow) * theOutPitch) + aLeft;
        aConverter.ConvertRun(thePrimary->Row(static_cast<int>(aSourceY)) +
                                  static_cast<size_t>(aFrom) * static_cast<size_t>(aConverter.Bytes()),
                              aOut, aTo - aFrom);
        aRects.Add(aRow, aLeft, aLeft + aTo - aFrom);
    }
}

// Converts the pixels of a plain 32-bit frame that differ from theOut's into
// it, and gives the rectangles that changed: per run of changed rows, the
// columns from the first to the last that changed.
void ConvertChangedRows(const FrameMapping& theMapping, SurfaceObject* thePrimary, unsigned char* theOut,
                        size_t theOutPitch, std::vector<SDL_Rect>& theRects)
{
    const int kBlock = 32;
    ChangedRects aRects(theRects);
    int aShownWidth = theMapping.mShown.right - theMapping.mShown.left;
    int aShownHeight = theMapping.mShown.bottom - theMapping.mShown.top;
    for (int y = 0; y < aShownHeight; ++y)
    {
        uint32_t* aOut = reinterpret_cast<uint32_t*>(theOut + static_cast<size_t>(theMapping.mShown.top + y) *
                                                                  theOutPitch) +
                         theMapping.mShown.left;
        const unsigned char* aFrom =
            thePrimary->Row(theMapping.mSource.top + y) + static_cast<size_t>(theMapping.mSource.left) * 4;
        int aFirst = 0;
        while (aFirst + kBlock <= aShownWidth && !BlockDiffers(aOut, aFrom, aFirst, kBlock))
            aFirst += kBlock;
        while (aFirst < aShownWidth && aOut[aFirst] == ShownPixel(aFrom, aFirst))
            ++aFirst;
        if (aFirst == aShownWidth)
            continue;
        int aEnd = aShownWidth;
        while (aEnd - kBlock > aFirst && !BlockDiffers(aOut, aFrom, aEnd - kBlock, kBlock))
            aEnd -= kBlock;
        while (aEnd - 1 > aFirst && aOut[aEnd - 1] == ShownPixel(aFrom, aEnd - 1))
            --aEnd;
        for (int x = aFirst; x < aEnd; ++x)
            aOut[x] = ShownPixel(aFrom, x);
        aRects.Add(theMapping.mShown.top + y, theMapping.mShown.left + aFirst, theMapping.mShown.left + aEnd);
    }
}

// A window surface that takes 0xFFRRGGBB pixels as they are.
bool TakesFramePixels(const SDL_Surface* theSurface)
{
    const SDL_PixelFormat* aFormat = theSurface->format;
    return aFormat->BytesPerPixel == 4 && aFormat->Rmask == 0xFF0000u && aFormat->Gmask == 0xFF00u &&
           aFormat->Bmask == 0xFFu;
}
}

bool MapFrame(DirectDrawObject* theOwner, SurfaceObject* thePrimary, FrameMapping& theMapping,
              SDL_Window** theSdlWindow)
{
    bool aFullScreen = false;
    HWND aWindow = ShowingWindow(theOwner, thePrimary, aFullScreen);
    RECT aSource = {0, 0, thePrimary->mWidth, thePrimary->mHeight};
    int aOutWidth = thePrimary->mWidth;
    int aOutHeight = thePrimary->mHeight;
    SDL_Window* aSdlWindow = nullptr;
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
    if (theSdlWindow != nullptr)
        *theSdlWindow = aSdlWindow;
    int aSourceWidth = aSource.right - aSource.left;
    int aSourceHeight = aSource.bottom - aSource.top;
    if (aOutWidth <= 0 || aOutHeight <= 0 || aSourceWidth <= 0 || aSourceHeight <= 0)
        return false;
    // the source keeps its aspect inside the output; the pointer is read
    // and warped through the same fit
    theMapping.mSource = aSource;
    theMapping.mShown = Win32Host::ShownFrameRect(aSourceWidth, aSourceHeight, aOutWidth, aOutHeight);
    theMapping.mOutWidth = aOutWidth;
    theMapping.mOutHeight = aOutHeight;
    return true;
}

namespace
{
// theValue on the span [fromStart, fromEnd) placed on [toStart, toEnd).
LONG MapAxis(LONG theValue, LONG fromStart, LONG fromEnd, LONG toStart, LONG toEnd)
{
    return toStart + static_cast<LONG>(static_cast<int64_t>(theValue - fromStart) * (toEnd - toStart) /
                                       (fromEnd - fromStart));
}
}

POINT FrameMapping::ToSource(POINT theWindow) const
{
    return {MapAxis(theWindow.x, mShown.left, mShown.right, mSource.left, mSource.right),
            MapAxis(theWindow.y, mShown.top, mShown.bottom, mSource.top, mSource.bottom)};
}

void PresentPrimary(DirectDrawObject* theOwner, SurfaceObject* thePrimary)
{
    Frame aFrame;
    SDL_Window* aSdlWindow = nullptr;
    bool aKept = false;
    bool aPartial = false;
    {
        std::lock_guard<std::recursive_mutex> aGuard(theOwner->mLock);
        FrameMapping aMapping;
        if (thePrimary->mLayout.mPalette || !MapFrame(theOwner, thePrimary, aMapping, &aSdlWindow))
            return;
        SDL_Surface* aWindowSurface = aSdlWindow != nullptr ? SDL_GetWindowSurface(aSdlWindow) : nullptr;
        bool aDirect = aWindowSurface != nullptr && TakesFramePixels(aWindowSurface) && !KeepingFrames() &&
                       aWindowSurface->w == aMapping.mOutWidth && aWindowSurface->h == aMapping.mOutHeight;
        if (aDirect)
        {
            // the one conversion of the frame, straight into the window
            if (SDL_MUSTLOCK(aWindowSurface) && SDL_LockSurface(aWindowSurface) != 0)
                return;
            unsigned char* aPixels = static_cast<unsigned char*>(aWindowSurface->pixels);
            size_t aPitch = static_cast<size_t>(aWindowSurface->pitch);
            DWORD aNow = timeGetTime();
            // The window holds what the primary was when last shown: only
            // what changed since needs converting.
            bool aSame = gShown.mSurface == aWindowSurface && gShown.mWidth == aWindowSurface->w &&
                         gShown.mHeight == aWindowSurface->h && SameMapping(gShown.mMapping, aMapping) &&
                         aNow - gShown.mWholeAt < kWholeEveryMs;
            bool aKnown = aSame && thePrimary->ChangesKnown() && Straight(aMapping, thePrimary);
            aPartial = aKnown || (aSame && Plain32(aMapping, thePrimary));
            if (aKnown)
                ConvertKnownChanges(aMapping, thePrimary, aPixels, aPitch, gChangedRects);
            else if (aPartial)
                ConvertChangedRows(aMapping, thePrimary, aPixels, aPitch, gChangedRects);
            else
            {
                FillBars(aMapping, aPixels, aPitch);
                ConvertRows(aMapping, thePrimary, aPixels, aPitch);
                gShown = {aWindowSurface, aWindowSurface->w, aWindowSurface->h, aMapping, aNow};
            }
            if (SDL_MUSTLOCK(aWindowSurface))
                SDL_UnlockSurface(aWindowSurface);
            thePrimary->ForgetChanges();
        }
        else
        {
            aKept = true;
            gShown.mSurface = nullptr;
            aFrame.mWidth = aMapping.mOutWidth;
            aFrame.mHeight = aMapping.mOutHeight;
            // the buffer of the frame shown before is reused: a fresh one
            // would be mapped and faulted in on every present
            {
                std::lock_guard<std::mutex> aSpareGuard(gFrameLock);
                aFrame.mPixels.swap(gSpareFrame);
            }
            aFrame.mPixels.resize(static_cast<size_t>(aFrame.mWidth) * aFrame.mHeight);
            unsigned char* aPixels = reinterpret_cast<unsigned char*>(aFrame.mPixels.data());
            size_t aPitch = static_cast<size_t>(aFrame.mWidth) * 4;
            FillBars(aMapping, aPixels, aPitch);
            ConvertRows(aMapping, thePrimary, aPixels, aPitch);
            thePrimary->ForgetChanges();
        }
    }
    if (aSdlWindow != nullptr && aKept)
    {
        SDL_Surface* aWindowSurface = SDL_GetWindowSurface(aSdlWindow);
        SDL_Surface* aSource = SDL_CreateRGBSurfaceWithFormatFrom(
            aFrame.mPixels.data(), aFrame.mWidth, aFrame.mHeight, 32, aFrame.mWidth * 4, SDL_PIXELFORMAT_ARGB8888);
        if (aWindowSurface != nullptr && aSource != nullptr)
        {
            // the frame is opaque: copied, not blended
            SDL_SetSurfaceBlendMode(aSource, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(aSource, nullptr, aWindowSurface, nullptr);
        }
        if (aSource != nullptr)
            SDL_FreeSurface(aSource);
    }
    if (aSdlWindow != nullptr && aPartial && !gChangedRects.empty())
        SDL_UpdateWindowSurfaceRects(aSdlWindow, gChangedRects.data(), static_cast<int>(gChangedRects.size()));
    else if (aSdlWindow != nullptr && !aPartial)
        SDL_UpdateWindowSurface(aSdlWindow);
    if (!aKept)
    {
        std::lock_guard<std::mutex> aGuard(gFrameLock);
        ++gLastFrame.mSerial;
        return;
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
    gKeepFrames = true;
    return gLastFrame;
}

int LastFrameSerial()
{
    std::lock_guard<std::mutex> aGuard(gFrameLock);
    return gLastFrame.mSerial;
}

void StopKeepingFrames()
{
    std::lock_guard<std::mutex> aGuard(gFrameLock);
    gKeepFrames = false;
}

void KeepFrames()
{
    std::lock_guard<std::mutex> aGuard(gFrameLock);
    gKeepFrames = true;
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
