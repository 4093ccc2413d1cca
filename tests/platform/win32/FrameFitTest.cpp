// The one mapping between a client frame and the SDL window showing it: the
// presenter's letterbox, pointer positions read through it and warps made
// through it land on the pixel the player sees.
#include <gtest/gtest.h>

#include "win32/HostFrameFit.h"

namespace
{
struct Size
{
    int w, h;
};
} // namespace

TEST(FrameFit, ShownRectKeepsTheAspectAndCentres)
{
    struct Case
    {
        Size frame, out;
        RECT shown;
    } cases[] = {
        {{800, 600}, {1280, 800}, {107, 0, 1173, 800}}, // bars left and right
        {{1280, 800}, {1280, 800}, {0, 0, 1280, 800}},  // the same size
        {{800, 600}, {1024, 768}, {0, 0, 1024, 768}},   // the same shape
        {{1280, 800}, {1024, 768}, {0, 64, 1024, 704}}, // bars above and below
        {{0, 600}, {1280, 800}, {0, 0, 1280, 800}},     // no frame: the whole output
    };
    for (const Case& c : cases)
    {
        RECT r = Win32Host::ShownFrameRect(c.frame.w, c.frame.h, c.out.w, c.out.h);
        EXPECT_EQ(r.left, c.shown.left) << c.frame.w << "x" << c.frame.h << " in " << c.out.w;
        EXPECT_EQ(r.top, c.shown.top);
        EXPECT_EQ(r.right, c.shown.right);
        EXPECT_EQ(r.bottom, c.shown.bottom);
    }
}

TEST(FrameFit, OutputPixelsReadAsTheFramePixelShownThere)
{
    struct Case
    {
        POINT out, frame;
    } cases[] = {
        {{107, 0}, {0, 0}},       // the picture's first column
        {{639, 400}, {399, 300}}, // the middle
        {{1172, 799}, {799, 599}}, // and its last
        {{20, 300}, {0, 225}},   // on the left bar: pulled to the edge
        {{1270, 300}, {799, 225}},
    };
    for (const Case& c : cases)
    {
        POINT p = Win32Host::OutputToFramePixel(c.out, 800, 600, 1280, 800);
        EXPECT_EQ(p.x, c.frame.x) << c.out.x;
        EXPECT_EQ(p.y, c.frame.y) << c.out.y;
    }
}

// A warp to a frame pixel reads back as that pixel: a rope shot that puts the
// pointer where it is leaves it there.
TEST(FrameFit, AWarpReadsBackAsTheSamePixel)
{
    const Size sizes[][2] = {{{800, 600}, {1280, 800}}, {{800, 600}, {1024, 768}}, {{1024, 768}, {1280, 800}},
                             {{640, 480}, {1920, 1200}}, {{800, 600}, {800, 600}}};
    for (const auto& pair : sizes)
    {
        const Size frame = pair[0], out = pair[1];
        int mismatches = 0;
        for (int x = 0; x < frame.w; ++x)
            for (int y = 0; y < frame.h; y += 7)
            {
                POINT shown = Win32Host::FrameToOutputPixel(POINT{x, y}, frame.w, frame.h, out.w, out.h);
                POINT back = Win32Host::OutputToFramePixel(shown, frame.w, frame.h, out.w, out.h);
                mismatches += back.x != x || back.y != y;
            }
        EXPECT_EQ(mismatches, 0) << frame.w << "x" << frame.h << " in " << out.w << "x" << out.h;
    }
}
