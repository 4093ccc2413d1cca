// GDI text calls, implemented in platform/gdi over FreeType and fontconfig.
// Covers: CreateFontA, CreateFontIndirectA, GetObjectA (fonts), DeleteObject,
// GetStockObject (WHITE_BRUSH, BLACK_BRUSH), SelectObject (fonts, brushes,
// DIB sections), GetDC/ReleaseDC of a window, CreateCompatibleDC, DeleteDC,
// GetDeviceCaps (LOGPIXELSX/Y), GetTextMetricsA, DrawTextExA, TextOutA,
// SetBkMode, SetTextColor, IntersectClipRect, CreateDIBSection (32-bit),
// FillRect, MulDiv; the device contexts of DirectDraw surfaces are drawn on.
// Leaves out: palettes, regions beyond one clip rectangle, pens, text
// alignment modes other than top-left, opaque text backgrounds, '&' prefix
// processing, escapement and orientation, strike-out, device-independent
// bitmaps other than 32-bit BI_RGB.
#pragma once

#include "win32/WinTypes.h"

typedef DWORD COLORREF;

constexpr COLORREF RGB(BYTE theRed, BYTE theGreen, BYTE theBlue)
{
    return static_cast<COLORREF>(theRed) | static_cast<COLORREF>(theGreen) << 8 |
           static_cast<COLORREF>(theBlue) << 16;
}
constexpr BYTE GetRValue(COLORREF theColor) { return static_cast<BYTE>(theColor); }
constexpr BYTE GetGValue(COLORREF theColor) { return static_cast<BYTE>(theColor >> 8); }
constexpr BYTE GetBValue(COLORREF theColor) { return static_cast<BYTE>(theColor >> 16); }

constexpr int LF_FACESIZE = 32;

struct LOGFONTA
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is 60 bytes on Windows");

struct TEXTMETRICA
{
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

struct BITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // negative: top row first
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO
{
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct DRAWTEXTPARAMS
{
    UINT cbSize;
    int iTabLength;
    int iLeftMargin;
    int iRightMargin;
    UINT uiLengthDrawn;
};

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE OUT_TT_PRECIS = 4;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FF_DONTCARE = 0;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr int WHITE_BRUSH = 0;
constexpr int BLACK_BRUSH = 4;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD BI_RGB = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirectA(const LOGFONTA* logFont);
int GetObjectA(HGDIOBJ object, int size, void* out);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int kind);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
int DrawTextExA(HDC dc, LPSTR text, int length, RECT* rect, UINT format, DRAWTEXTPARAMS* params);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
int SetBkMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF color);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

int MulDiv(int number, int numerator, int denominator);
