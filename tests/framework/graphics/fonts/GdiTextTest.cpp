// The GDI text stand-in: the rules the system font relies on.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cstring>

namespace
{

TEST(GdiText, MulDivRoundsHalfAwayFromZero)
{
    const int cases[][4] = {
        {12, 96, 72, 16}, {12, 120, 72, 20}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {7, 1, 3, 2},
        {1, 1, 0, -1},    {INT_MAX, 2, 1, -1}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c[0], c[1], c[2]), c[3]) << c[0] << " " << c[1] << " " << c[2];
}

HFONT Arial(int thePixels)
{
    return CreateFontA(-thePixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
}

TEST(GdiText, ExtentsOfLines)
{
    HDC dc = GetDC(nullptr);
    HFONT font = Arial(16);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics;
    ASSERT_TRUE(GetTextMetricsA(dc, &metrics));
    EXPECT_EQ(metrics.tmHeight, 16);
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, 16);

    char one[] = "Hello";
    char two[] = "Hi\nHello there";
    RECT first = {5, 7, 5, 7};
    EXPECT_EQ(DrawTextExA(dc, one, -1, &first, DT_CALCRECT | DT_NOPREFIX, nullptr), 16);
    EXPECT_EQ(first.left, 5);
    EXPECT_EQ(first.bottom, 7 + 16);
    EXPECT_GT(first.right, 5 + 20);
    RECT second = {0, 0, 0, 0};
    EXPECT_EQ(DrawTextExA(dc, two, static_cast<int>(strlen(two)), &second, DT_CALCRECT, nullptr), 32);
    EXPECT_GT(second.right, first.right - 5);

    SelectObject(dc, previous);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
}

// Draws "I" in white at the top left of a 16 x 20 DIB section and gives the
// first and last row with ink, as rows of memory.
void InkRows(LONG theHeight, int& theFirst, int& theLast)
{
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    info.bmiHeader.biHeight = theHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    HGDIOBJ previousBitmap = SelectObject(dc, section);
    HFONT font = Arial(16);
    HGDIOBJ previousFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    ASSERT_TRUE(TextOutA(dc, 2, 0, "I", 1));
    theFirst = -1;
    theLast = -1;
    const uint32_t* pixels = static_cast<const uint32_t*>(bits);
    for (int row = 0; row < 20; ++row)
        for (int x = 0; x < 16; ++x)
            if (pixels[row * 16 + x] & 0xFFFFFF)
            {
                if (theFirst < 0)
                    theFirst = row;
                theLast = row;
            }
    SelectObject(dc, previousFont);
    SelectObject(dc, previousBitmap);
    DeleteObject(font);
    DeleteObject(section);
    DeleteDC(dc);
}

TEST(GdiText, SectionsTopDownAndBottomUp)
{
    int first, last;
    InkRows(-20, first, last);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 6);
    EXPECT_LT(last, 16);
    // Bottom-up, the top row of the picture is the last row of memory.
    int mirroredFirst, mirroredLast;
    InkRows(20, mirroredFirst, mirroredLast);
    EXPECT_EQ(mirroredFirst, 19 - last);
    EXPECT_EQ(mirroredLast, 19 - first);
}

TEST(GdiText, RefusesWhatItCannotDraw)
{
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 16;
    info.bmiHeader.biHeight = 16;
    info.bmiHeader.biBitCount = 8;
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biWidth = 1 << 20;
    info.bmiHeader.biHeight = 1 << 20;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_FALSE(TextOutA(reinterpret_cast<HDC>(0x1234), 0, 0, "x", 1));
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(0x1234), GetStockObject(WHITE_BRUSH)), nullptr);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 96);
}

} // namespace
