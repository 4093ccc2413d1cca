// GDI objects and device contexts: fonts, stock brushes, 32-bit DIB
// sections, window and memory device contexts, and the device contexts of
// DirectDraw surfaces; text measuring and drawing with their font.
// Covers and leaves out: see win32/WinGdi.h. A surface's device context
// keeps its state (font, colour, clip) from the surface's GetDC until its
// starting font is selected back, which is where a user ends its drawing:
// the stand-in does not see the surface's ReleaseDC.
#include "platform/gdi/GdiHost.h"

#include <ddraw/DDrawHost.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "win32/HostSwitches.h"

namespace GdiHost
{
std::recursive_mutex& GdiLock()
{
    static std::recursive_mutex lock;
    return lock;
}
}

namespace
{
using GdiHost::DrawTarget;
using GdiHost::FaceInstance;

enum ObjectKind
{
    KIND_FONT,
    KIND_BRUSH,
    KIND_BITMAP
};

struct GdiObject
{
    ObjectKind mKind;
    bool mStock = false;
    // fonts
    LOGFONTA mLogFont = {};
    std::unique_ptr<FaceInstance> mFace;
    // brushes
    COLORREF mColor = 0;
    // DIB sections
    int mWidth = 0;
    int mHeight = 0;
    bool mTopDown = true;
    std::vector<uint32_t> mPixels;
};

enum DCKind
{
    DC_WINDOW,
    DC_MEMORY,
    DC_SURFACE
};

struct DeviceContext
{
    DCKind mKind = DC_WINDOW;
    HGDIOBJ mFont = nullptr;
    HGDIOBJ mBrush = nullptr;
    HGDIOBJ mBitmap = nullptr;
    COLORREF mTextColor = 0;
    int mBackgroundMode = OPAQUE;
    bool mHasClip = false;
    RECT mClip = {0, 0, 0, 0};
};

// Handle values count up from a base above every user-space address, so
// they never equal a pointer (a surface's device context is one) and are
// never reused.
const uintptr_t kHandleBase = uintptr_t(1) << 47;
uintptr_t gNextHandle = kHandleBase;
std::map<uintptr_t, std::unique_ptr<GdiObject>> gObjects;
std::map<uintptr_t, std::unique_ptr<DeviceContext>> gContexts;
std::map<HDC, DeviceContext> gSurfaceContexts;

uintptr_t NewHandle()
{
    gNextHandle += 8;
    return gNextHandle;
}

GdiObject* FindObject(HGDIOBJ theHandle)
{
    auto found = gObjects.find(reinterpret_cast<uintptr_t>(theHandle));
    return found == gObjects.end() ? nullptr : found->second.get();
}

HGDIOBJ AddObject(std::unique_ptr<GdiObject> theObject)
{
    uintptr_t handle = NewHandle();
    gObjects[handle] = std::move(theObject);
    return reinterpret_cast<HGDIOBJ>(handle);
}

HGDIOBJ MakeFont(const LOGFONTA& theLogFont)
{
    auto font = std::make_unique<GdiObject>();
    font->mKind = KIND_FONT;
    font->mLogFont = theLogFont;
    font->mLogFont.lfFaceName[LF_FACESIZE - 1] = 0;
    font->mFace = GdiHost::OpenFace(font->mLogFont);
    return AddObject(std::move(font));
}

struct StockObjects
{
    HGDIOBJ mWhiteBrush;
    HGDIOBJ mBlackBrush;
    HGDIOBJ mDefaultFont;
    HGDIOBJ mDefaultBitmap;
};

HGDIOBJ MakeStock(std::unique_ptr<GdiObject> theObject)
{
    theObject->mStock = true;
    return AddObject(std::move(theObject));
}

const StockObjects& Stock()
{
    static StockObjects stock = [] {
        StockObjects made;
        auto white = std::make_unique<GdiObject>();
        white->mKind = KIND_BRUSH;
        white->mColor = RGB(255, 255, 255);
        made.mWhiteBrush = MakeStock(std::move(white));
        auto black = std::make_unique<GdiObject>();
        black->mKind = KIND_BRUSH;
        black->mColor = 0;
        made.mBlackBrush = MakeStock(std::move(black));
        LOGFONTA system = {};
        system.lfHeight = 16;
        system.lfWeight = FW_NORMAL;
        strcpy(system.lfFaceName, "Tahoma");
        made.mDefaultFont = MakeFont(system);
        gObjects[reinterpret_cast<uintptr_t>(made.mDefaultFont)]->mStock = true;
        auto bitmap = std::make_unique<GdiObject>();
        bitmap->mKind = KIND_BITMAP;
        bitmap->mWidth = 1;
        bitmap->mHeight = 1;
        bitmap->mPixels.assign(1, 0);
        made.mDefaultBitmap = MakeStock(std::move(bitmap));
        return made;
    }();
    return stock;
}

HDC AddContext(DCKind theKind)
{
    auto context = std::make_unique<DeviceContext>();
    context->mKind = theKind;
    context->mFont = Stock().mDefaultFont;
    context->mBrush = Stock().mWhiteBrush;
    context->mBitmap = Stock().mDefaultBitmap;
    uintptr_t handle = NewHandle();
    gContexts[handle] = std::move(context);
    return reinterpret_cast<HDC>(handle);
}

// The state of a device context of ours or of a surface, or null.
DeviceContext* FindContext(HDC theDC, DrawTarget* theTarget = nullptr)
{
    auto found = gContexts.find(reinterpret_cast<uintptr_t>(theDC));
    if (found != gContexts.end())
    {
        DeviceContext* context = found->second.get();
        if (theTarget && context->mKind == DC_MEMORY)
        {
            GdiObject* bitmap = FindObject(context->mBitmap);
            if (bitmap && !bitmap->mPixels.empty())
            {
                theTarget->mWidth = bitmap->mWidth;
                theTarget->mHeight = bitmap->mHeight;
                theTarget->mBitsPerPixel = 32;
                theTarget->mRedMask = 0xFF0000;
                theTarget->mGreenMask = 0xFF00;
                theTarget->mBlueMask = 0xFF;
                uint8_t* bits = reinterpret_cast<uint8_t*>(bitmap->mPixels.data());
                int pitch = bitmap->mWidth * 4;
                if (bitmap->mTopDown)
                {
                    theTarget->mBits = bits;
                    theTarget->mPitch = pitch;
                }
                else
                {
                    theTarget->mBits = bits + static_cast<size_t>(pitch) * (bitmap->mHeight - 1);
                    theTarget->mPitch = -pitch;
                }
            }
        }
        return context;
    }
    DDrawHost::DeviceContextTarget surface;
    if (!DDrawHost::TargetOfDC(theDC, surface))
        return nullptr;
    auto inserted = gSurfaceContexts.insert(std::make_pair(theDC, DeviceContext()));
    DeviceContext* context = &inserted.first->second;
    if (inserted.second)
    {
        context->mKind = DC_SURFACE;
        context->mFont = Stock().mDefaultFont;
        context->mBrush = Stock().mWhiteBrush;
    }
    if (theTarget)
    {
        theTarget->mBits = static_cast<uint8_t*>(surface.mBits);
        theTarget->mPitch = surface.mPitch;
        theTarget->mWidth = surface.mWidth;
        theTarget->mHeight = surface.mHeight;
        theTarget->mBitsPerPixel = surface.mBitsPerPixel;
        theTarget->mRedMask = surface.mRedMask;
        theTarget->mGreenMask = surface.mGreenMask;
        theTarget->mBlueMask = surface.mBlueMask;
    }
    return context;
}

// The area of the target a call may draw in: the target, narrowed by the clip.
RECT DrawableArea(const DeviceContext& theContext, const DrawTarget& theTarget)
{
    RECT area = {0, 0, theTarget.mWidth, theTarget.mHeight};
    if (theContext.mHasClip)
    {
        area.left = std::max(area.left, theContext.mClip.left);
        area.top = std::max(area.top, theContext.mClip.top);
        area.right = std::min(area.right, theContext.mClip.right);
        area.bottom = std::min(area.bottom, theContext.mClip.bottom);
    }
    return area;
}

FaceInstance* FaceOf(const DeviceContext& theContext)
{
    GdiObject* font = FindObject(theContext.mFont);
    if (!font || font->mKind != KIND_FONT)
        font = FindObject(Stock().mDefaultFont);
    return font ? font->mFace.get() : nullptr;
}

int LineWidth(FaceInstance* theFace, const char* theText, int theLength)
{
    long long width = 0;
    for (int i = 0; i < theLength; ++i)
        width += theFace->Advance(static_cast<unsigned char>(theText[i]));
    return static_cast<int>(std::min<long long>(width, 0x7FFFFFFF));
}

void DrawLine(const DeviceContext& theContext, const DrawTarget& theTarget, FaceInstance* theFace, int theX,
              int theY, const char* theText, int theLength)
{
    RECT area = DrawableArea(theContext, theTarget);
    if (area.left >= area.right || area.top >= area.bottom)
        return;
    long long pen = theX;
    long long baseline = static_cast<long long>(theY) + theFace->mAscent;
    std::vector<unsigned char> coverage;
    for (int i = 0; i < theLength && pen < area.right; ++i)
    {
        unsigned char c = static_cast<unsigned char>(theText[i]);
        int width, height, left, top;
        if (theFace->Render(c, coverage, width, height, left, top))
        {
            for (int row = 0; row < height; ++row)
            {
                long long y = baseline - top + row;
                if (y < area.top || y >= area.bottom)
                    continue;
                for (int column = 0; column < width; ++column)
                {
                    long long x = pen + left + column;
                    int value = coverage[static_cast<size_t>(row) * width + column];
                    if (value > 0 && x >= area.left && x < area.right)
                        GdiHost::BlendPixel(theTarget, static_cast<int>(x), static_cast<int>(y), theContext.mTextColor,
                                            value);
                }
            }
        }
        pen += theFace->Advance(c);
    }
    GdiObject* font = FindObject(theContext.mFont);
    if (font && font->mLogFont.lfUnderline)
    {
        for (int t = 0; t < theFace->mUnderlineThickness; ++t)
        {
            long long y = baseline + theFace->mUnderlinePosition + t;
            if (y < area.top || y >= area.bottom)
                continue;
            for (long long x = std::max<long long>(theX, area.left); x < std::min<long long>(pen, area.right); ++x)
                GdiHost::BlendPixel(theTarget, static_cast<int>(x), static_cast<int>(y), theContext.mTextColor, 255);
        }
    }
}
} // namespace

namespace GdiHost
{
void BlendPixel(const DrawTarget& theTarget, int x, int y, COLORREF theColor, int theCoverage)
{
    uint8_t* row = theTarget.mBits + static_cast<ptrdiff_t>(theTarget.mPitch) * y;
    uint32_t pixel;
    if (theTarget.mBitsPerPixel == 32)
        memcpy(&pixel, row + x * 4, 4);
    else if (theTarget.mBitsPerPixel == 16)
    {
        uint16_t half;
        memcpy(&half, row + x * 2, 2);
        pixel = half;
    }
    else
        return;
    const uint32_t masks[3] = {theTarget.mRedMask, theTarget.mGreenMask, theTarget.mBlueMask};
    const int wanted[3] = {GetRValue(theColor), GetGValue(theColor), GetBValue(theColor)};
    uint32_t result = pixel & ~(masks[0] | masks[1] | masks[2]);
    for (int n = 0; n < 3; ++n)
    {
        uint32_t mask = masks[n];
        if (mask == 0)
            continue;
        int shift = __builtin_ctz(mask);
        uint32_t top = mask >> shift;
        int value = static_cast<int>(((pixel & mask) >> shift) * 255 / top);
        int blended = (value * (255 - theCoverage) + wanted[n] * theCoverage + 127) / 255;
        result |= ((static_cast<uint32_t>(blended) * top + 127) / 255) << shift;
    }
    if (theTarget.mBitsPerPixel == 32)
        memcpy(row + x * 4, &result, 4);
    else
    {
        uint16_t half = static_cast<uint16_t>(result);
        memcpy(row + x * 2, &half, 2);
    }
}
}

using GdiHost::GdiLock;

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName)
{
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = static_cast<BYTE>(italic);
    font.lfUnderline = static_cast<BYTE>(underline);
    font.lfStrikeOut = static_cast<BYTE>(strikeOut);
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName)
        strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont)
{
    if (!logFont)
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    Stock();
    return static_cast<HFONT>(MakeFont(*logFont));
}

int GetObjectA(HGDIOBJ object, int size, void* out)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    GdiObject* found = FindObject(object);
    if (!found || found->mKind != KIND_FONT)
        return 0;
    if (!out)
        return sizeof(LOGFONTA);
    int count = std::min<int>(std::max(size, 0), sizeof(LOGFONTA));
    memcpy(out, &found->mLogFont, count);
    return count;
}

BOOL DeleteObject(HGDIOBJ object)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    auto found = gObjects.find(reinterpret_cast<uintptr_t>(object));
    if (found == gObjects.end())
        return FALSE;
    if (!found->second->mStock)
        gObjects.erase(found);
    return TRUE;
}

HGDIOBJ GetStockObject(int kind)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    if (kind == WHITE_BRUSH)
        return Stock().mWhiteBrush;
    if (kind == BLACK_BRUSH)
        return Stock().mBlackBrush;
    return nullptr;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    DeviceContext* context = FindContext(dc);
    GdiObject* found = FindObject(object);
    if (!context || !found)
        return nullptr;
    HGDIOBJ previous = nullptr;
    switch (found->mKind)
    {
    case KIND_FONT:
        previous = context->mFont;
        context->mFont = object;
        if (context->mKind == DC_SURFACE && object == Stock().mDefaultFont)
            gSurfaceContexts.erase(dc);
        break;
    case KIND_BRUSH:
        previous = context->mBrush;
        context->mBrush = object;
        break;
    case KIND_BITMAP:
        if (context->mKind != DC_MEMORY)
            return nullptr;
        previous = context->mBitmap;
        context->mBitmap = object;
        break;
    }
    return previous;
}

HDC GetDC(HWND)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    return AddContext(DC_WINDOW);
}

int ReleaseDC(HWND, HDC dc)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    auto found = gContexts.find(reinterpret_cast<uintptr_t>(dc));
    if (found == gContexts.end() || found->second->mKind != DC_WINDOW)
        return 0;
    gContexts.erase(found);
    return 1;
}

HDC CreateCompatibleDC(HDC)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    return AddContext(DC_MEMORY);
}

BOOL DeleteDC(HDC dc)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    auto found = gContexts.find(reinterpret_cast<uintptr_t>(dc));
    if (found == gContexts.end())
        return FALSE;
    gContexts.erase(found);
    return TRUE;
}

int GetDeviceCaps(HDC, int index)
{
    if (index != LOGPIXELSX && index != LOGPIXELSY)
        return 0;
    const char* value = Win32Host::SwitchValue(GdiHost::kSwitchScreenDpi);
    int dpi = value ? atoi(value) : 0;
    return dpi > 0 && dpi <= 1200 ? dpi : 96;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    DeviceContext* context = FindContext(dc);
    if (!context || !metrics)
        return FALSE;
    FaceInstance* face = FaceOf(*context);
    GdiObject* font = FindObject(context->mFont);
    *metrics = TEXTMETRICA();
    if (!face)
        return FALSE;
    metrics->tmAscent = face->mAscent;
    metrics->tmDescent = face->mDescent;
    metrics->tmHeight = face->mAscent + face->mDescent;
    metrics->tmInternalLeading = face->mInternalLeading;
    metrics->tmAveCharWidth = face->mAverageWidth;
    metrics->tmMaxCharWidth = face->mMaxWidth;
    metrics->tmDigitizedAspectX = 96;
    metrics->tmDigitizedAspectY = 96;
    metrics->tmFirstChar = 32;
    metrics->tmLastChar = 255;
    metrics->tmDefaultChar = '?';
    metrics->tmBreakChar = ' ';
    if (font)
    {
        metrics->tmWeight = font->mLogFont.lfWeight ? font->mLogFont.lfWeight : FW_NORMAL;
        metrics->tmItalic = font->mLogFont.lfItalic;
        metrics->tmUnderlined = font->mLogFont.lfUnderline;
        metrics->tmCharSet = font->mLogFont.lfCharSet;
    }
    return TRUE;
}

int DrawTextExA(HDC dc, LPSTR text, int length, RECT* rect, UINT format, DRAWTEXTPARAMS*)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    DrawTarget target;
    DeviceContext* context = FindContext(dc, &target);
    if (!context || !rect || !text)
        return 0;
    FaceInstance* face = FaceOf(*context);
    if (!face)
        return 0;
    if (length < 0)
        length = static_cast<int>(strlen(text));
    int lineHeight = face->mAscent + face->mDescent;
    int widest = 0;
    int lines = 0;
    int start = 0;
    for (int i = 0; i <= length; ++i)
    {
        if (i < length && text[i] != '\n')
            continue;
        int end = i > start && text[i - 1] == '\r' ? i - 1 : i;
        widest = std::max(widest, LineWidth(face, text + start, end - start));
        if (!(format & DT_CALCRECT) && target.mBits)
            DrawLine(*context, target, face, rect->left, rect->top + lines * lineHeight, text + start, end - start);
        ++lines;
        start = i + 1;
    }
    if (format & DT_CALCRECT)
    {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + lines * lineHeight;
    }
    return lines * lineHeight;
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    DrawTarget target;
    DeviceContext* context = FindContext(dc, &target);
    if (!context || !text || length < 0)
        return FALSE;
    FaceInstance* face = FaceOf(*context);
    if (!face)
        return FALSE;
    if (target.mBits)
        DrawLine(*context, target, face, x, y, text, length);
    return TRUE;
}

int SetBkMode(HDC dc, int mode)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    DeviceContext* context = FindContext(dc);
    if (!context || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int previous = context->mBackgroundMode;
    context->mBackgroundMode = mode;
    return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    DeviceContext* context = FindContext(dc);
    if (!context)
        return CLR_INVALID;
    COLORREF previous = context->mTextColor;
    context->mTextColor = color & 0xFFFFFF;
    return previous;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    DeviceContext* context = FindContext(dc);
    if (!context)
        return 0;
    RECT clip = {left, top, right, bottom};
    if (context->mHasClip)
    {
        clip.left = std::max(clip.left, context->mClip.left);
        clip.top = std::max(clip.top, context->mClip.top);
        clip.right = std::min(clip.right, context->mClip.right);
        clip.bottom = std::min(clip.bottom, context->mClip.bottom);
    }
    context->mHasClip = true;
    context->mClip = clip;
    return clip.left < clip.right && clip.top < clip.bottom ? SIMPLEREGION : NULLREGION;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD)
{
    if (bits)
        *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    long long width = header.biWidth;
    long long height = header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
    if (header.biBitCount != 32 || header.biCompression != BI_RGB || width <= 0 || height <= 0 ||
        width * height > (1LL << 26))
        return nullptr;
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    auto bitmap = std::make_unique<GdiObject>();
    bitmap->mKind = KIND_BITMAP;
    bitmap->mWidth = static_cast<int>(width);
    bitmap->mHeight = static_cast<int>(height);
    bitmap->mTopDown = header.biHeight < 0;
    bitmap->mPixels.assign(static_cast<size_t>(width * height), 0);
    void* pixels = bitmap->mPixels.data();
    HGDIOBJ handle = AddObject(std::move(bitmap));
    if (bits)
        *bits = pixels;
    return handle;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    std::lock_guard<std::recursive_mutex> guard(GdiLock());
    DrawTarget target;
    DeviceContext* context = FindContext(dc, &target);
    GdiObject* fill = FindObject(brush);
    if (!context || !rect || !fill || fill->mKind != KIND_BRUSH)
        return 0;
    if (!target.mBits)
        return 1;
    RECT area = DrawableArea(*context, target);
    for (int y = std::max(rect->top, area.top); y < std::min(rect->bottom, area.bottom); ++y)
        for (int x = std::max(rect->left, area.left); x < std::min(rect->right, area.right); ++x)
            GdiHost::BlendPixel(target, x, y, fill->mColor, 255);
    return 1;
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    long long product = static_cast<long long>(number) * numerator;
    long long divisor = denominator;
    bool negative = (product < 0) != (divisor < 0);
    long long magnitude = (std::llabs(product) + std::llabs(divisor) / 2) / std::llabs(divisor);
    // Rounded half away from zero, as the Windows call rounds.
    long long result = negative ? -magnitude : magnitude;
    if (result > 0x7FFFFFFF || result < -0x7FFFFFFFLL - 1)
        return -1;
    return static_cast<int>(result);
}
