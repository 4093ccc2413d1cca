#include "framework/display/SysFont.h"

#include <algorithm>
#include <cstring>

#include "framework/display/D3DInterface.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/display/DisplayHost.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

namespace Vesk
{

namespace
{
HWND MainWindowOf(DisplayHost* theApp)
{
    return theApp ? theApp->MainWindow() : nullptr;
}
} // namespace

SysFont::SysFont(const std::string& theFace, int thePointSize, bool bold, bool italic, bool underline)
    : mGdiFont(nullptr), mHostApp(gDisplayHost), mDropShadow(false), mOverstrikeBold(false)
{
    MakeFont(theFace, MulDiv(thePointSize, 96, 72), bold, italic, underline, ANSI_CHARSET);
}

SysFont::SysFont(DisplayHost* theApp, const std::string& theFace, int thePointSize, int theCharSet)
    : mGdiFont(nullptr), mHostApp(theApp), mDropShadow(false), mOverstrikeBold(false)
{
    HWND window = MainWindowOf(theApp);
    HDC dc = GetDC(window);
    int resolution = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(window, dc);
    MakeFont(theFace, MulDiv(thePointSize, resolution, 72), false, false, false, theCharSet);
}

SysFont::SysFont(const SysFont& theOther)
    : Font(theOther), mGdiFont(nullptr), mHostApp(theOther.mHostApp), mDropShadow(false), mOverstrikeBold(false)
{
    LOGFONTA description;
    memset(&description, 0, sizeof(description));
    GetObjectA(theOther.mGdiFont, sizeof(LOGFONTA), &description);
    mGdiFont = CreateFontIndirectA(&description);
}

SysFont::~SysFont()
{
    DeleteObject(mGdiFont);
}

Font* SysFont::Clone()
{
    return new SysFont(*this);
}

void SysFont::MakeFont(const std::string& theFace, int thePixelHeight, bool bold, bool italic, bool underline,
                       int theCharSet)
{
    mGdiFont = CreateFontA(-thePixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, underline, FALSE,
                           static_cast<DWORD>(theCharSet), OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                           DEFAULT_PITCH | FF_DONTCARE, theFace.c_str());
    ReadMetrics();
}

void SysFont::ReadMetrics()
{
    HWND window = MainWindowOf(mHostApp);
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, mGdiFont);
    TEXTMETRICA metrics;
    memset(&metrics, 0, sizeof(metrics));
    GetTextMetricsA(dc, &metrics);
    mFontAscent = metrics.tmAscent;
    mFontHeight = metrics.tmHeight;
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
}

int SysFont::TextWidth(const std::string& theText)
{
    HWND window = MainWindowOf(mHostApp);
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, mGdiFont);
    RECT extent = {0, 0, 0, 0};
    std::string text = theText;
    DrawTextExA(dc, &text[0], static_cast<int>(text.size()), &extent, DT_NOPREFIX | DT_CALCRECT, nullptr);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return extent.right;
}

void SysFont::DrawStrings(HDC theDC, int theLeft, int theTop, const std::string& theText, const Color& theColor)
{
    int length = static_cast<int>(theText.size());
    if (mDropShadow)
    {
        SetTextColor(theDC, 0);
        TextOutA(theDC, theLeft + 1, theTop + 1, theText.c_str(), length);
        if (mOverstrikeBold)
            TextOutA(theDC, theLeft + 2, theTop + 1, theText.c_str(), length);
    }
    // GDI text takes only red, green and blue.
    SetTextColor(theDC, RGB(static_cast<BYTE>(theColor.mRed), static_cast<BYTE>(theColor.mGreen),
                            static_cast<BYTE>(theColor.mBlue)));
    TextOutA(theDC, theLeft, theTop, theText.c_str(), length);
    if (mOverstrikeBold)
        TextOutA(theDC, theLeft + 1, theTop, theText.c_str(), length);
}

void SysFont::DrawText(Graphics* theGraphics, int theX, int theY, const std::string& theText, const Color& theColor,
                       const Rect& theClip)
{
    if (!theGraphics)
        return;
    if (DDImage* surfaceImage = dynamic_cast<DDImage*>(theGraphics->mDestImage))
        DrawIntoSurface(surfaceImage, theGraphics, theX, theY, theText, theColor, theClip);
    else
        DrawIntoMemory(theGraphics, theX, theY, theText, theColor);
}

void SysFont::DrawIntoSurface(DDImage* theImage, Graphics* theGraphics, int theX, int theY,
                              const std::string& theText, const Color& theColor, const Rect& theClip)
{
    IDirectDrawSurface* surface = theImage->EnsureSurface();
    if (!surface)
        return;
    bool wasLocked = theImage->mLockCount > 0;
    if (wasLocked)
        surface->Unlock(nullptr);
    if (mHostApp && theImage == mHostApp->ScreenImage() && mHostApp->Is3DOn() && mHostApp->Display() &&
        mHostApp->Display()->mD3DInterface)
        mHostApp->Display()->mD3DInterface->FinishScene();

    HDC dc = nullptr;
    if (surface->GetDC(&dc) == DD_OK)
    {
        HGDIOBJ previous = SelectObject(dc, mGdiFont);
        SetBkMode(dc, TRANSPARENT);
        IntersectClipRect(dc, theClip.mX, theClip.mY, theClip.mX + theClip.mWidth, theClip.mY + theClip.mHeight);
        int left = static_cast<int>(theX + theGraphics->mTranslateX);
        int top = static_cast<int>(theY - mFontAscent + 1 + theGraphics->mTranslateY);
        DrawStrings(dc, left, top, theText, theColor);
        SelectObject(dc, previous);
        surface->ReleaseDC(dc);
        theImage->DiscardPixelCopies();
    }

    if (wasLocked)
        surface->Lock(nullptr, &theImage->mSurfaceDesc, DDLOCK_WAIT, nullptr);
}

uint32_t SysFont::CombineRenderings(uint32_t theOnWhite, uint32_t theOnBlack)
{
    uint32_t white = theOnWhite & 0xFFFFFF;
    uint32_t black = theOnBlack & 0xFFFFFF;
    if (white == black)
        return 0xFF000000 | white;
    if (white == 0xFFFFFF && black == 0)
        return 0;
    uint32_t result = 0;
    int alpha = 255;
    for (int shift = 16; shift >= 0; shift -= 8)
    {
        int onWhite = (white >> shift) & 0xFF;
        int onBlack = (black >> shift) & 0xFF;
        int coverage = onBlack - onWhite + 255;
        // A channel with no coverage has no colour to restore.
        int value = coverage > 0 ? std::min(255, onBlack * 255 / coverage) : 0;
        result |= static_cast<uint32_t>(value) << shift;
        alpha = std::min(alpha, std::max(0, coverage));
    }
    return result | static_cast<uint32_t>(std::min(255, alpha)) << 24;
}

void SysFont::DrawIntoMemory(Graphics* theGraphics, int theX, int theY, const std::string& theText,
                             const Color& theColor)
{
    if (theGraphics->mDestImage == &gNullImage || !theGraphics->mDestImage)
        return;
    int width = TextWidth(theText);
    int height = mFontHeight;
    if (width <= 0 || height <= 0)
        return;

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previousFont = SelectObject(dc, mGdiFont);
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    void* bits[2] = {nullptr, nullptr};
    HBITMAP sections[2];
    const int brushes[2] = {WHITE_BRUSH, BLACK_BRUSH};
    HGDIOBJ previousBitmap = nullptr;
    for (int n = 0; n < 2; ++n)
    {
        sections[n] = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits[n], nullptr, 0);
        if (!sections[n])
            continue;
        HGDIOBJ replaced = SelectObject(dc, sections[n]);
        if (n == 0)
            previousBitmap = replaced;
        RECT all = {0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(brushes[n])));
        SetBkMode(dc, TRANSPARENT);
        DrawStrings(dc, 0, 0, theText, theColor);
    }

    if (bits[0] && bits[1])
    {
        MemoryImage image(mHostApp);
        image.CreateEmpty(width, height);
        uint32_t* pixels = image.GetPixels();
        const uint32_t* onWhite = static_cast<const uint32_t*>(bits[0]);
        const uint32_t* onBlack = static_cast<const uint32_t*>(bits[1]);
        if (pixels)
        {
            for (int i = 0, n = width * height; i < n; ++i)
                pixels[i] = CombineRenderings(onWhite[i], onBlack[i]);
            image.MarkBitsChanged();
            theGraphics->DrawImageAt(&image, theX, theY - mFontAscent);
        }
    }

    if (previousBitmap)
        SelectObject(dc, previousBitmap);
    SelectObject(dc, previousFont);
    for (HBITMAP section : sections)
    {
        if (section)
            DeleteObject(section);
    }
    DeleteDC(dc);
}

} // namespace Vesk
