#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/services/FloatMatrix3.h"

using namespace Vesk;

namespace
{

// Records what Graphics asks of its destination.
class RecordingImage : public Image
{
public:
    std::vector<std::string> mCalls;

    RecordingImage(int theWidth, int theHeight)
    {
        mWidth = theWidth;
        mHeight = theHeight;
    }
    static std::string Text(const Rect& r)
    {
        return std::to_string(r.mX) + "," + std::to_string(r.mY) + "," +
               std::to_string(r.mWidth) + "," + std::to_string(r.mHeight);
    }
    void FillRectangle(const Rect& r, const Color& c, int m) override
    {
        mCalls.push_back("fill " + Text(r) + " " + std::to_string(c.ToInt()) + " " +
                         std::to_string(m));
    }
    void OutlineRectangle(const Rect& r, const Color&, int) override
    {
        mCalls.push_back("outline " + Text(r));
    }
    void DrawImageAt(Image*, int x, int y, const Rect& s, const Color& c, int) override
    {
        mCalls.push_back("image " + std::to_string(x) + "," + std::to_string(y) + " from " +
                         Text(s) + (c.IsWhite() ? "" : " tinted"));
    }
    void DrawImageTransformed(Image*, float x, float y, const FloatMatrix3&, const Rect& clip, const Color&, int,
                              const Rect&, bool, const Rect* scissor) override
    {
        mCalls.push_back("transformed " + std::to_string((int)x) + "," + std::to_string((int)y));
        mClips.push_back(Text(clip) + (scissor != nullptr ? " cut " + Text(*scissor) : ""));
    }
    std::vector<std::string> mClips;
    void DrawImageStretched(Image*, const Rect& d, const Rect& s, const Rect& clip, const Color&,
                            int, bool quick) override
    {
        mCalls.push_back("stretch " + Text(d) + " from " + Text(s) + " clip " + Text(clip) +
                         (quick ? " quick" : ""));
    }
};

// Ten pixels per character; records each drawn string.
class FixedFont : public Font
{
public:
    std::vector<std::string> mDrawn;

    FixedFont()
    {
        mFontAscent = 8;
        mFontAscentPadding = 2;
        mFontHeight = 12;
    }
    int TextWidth(const std::string& theText) override
    {
        return 10 * static_cast<int>(theText.size());
    }
    void DrawText(Graphics* theGraphics, int x, int y, const std::string& theText,
                  const Color& theColor, const Rect&) override
    {
        (void)theGraphics;
        char aColor[16];
        snprintf(aColor, sizeof(aColor), "%06X", theColor.ToInt() & 0xFFFFFF);
        mDrawn.push_back(theText + "@" + std::to_string(x) + "," + std::to_string(y) + " " +
                         aColor);
    }
    Font* Clone() override { return new FixedFont(*this); }
};

TEST(GraphicsTest, FillsTranslateTruncateAndClip)
{
    struct Case
    {
        float mTx, mTy;
        Rect mClip;
        Color mColor;
        std::vector<std::string> mExpected;
    };
    const Case aCases[] = {
        {0.7f, 0.7f, Rect(0, 0, 20, 20), Color(1, 2, 3), {"fill 1,1,2,2 4278256131 0"}},
        {-0.7f, 0, Rect(0, 0, 20, 20), Color(1, 2, 3), {"fill 0,1,2,2 4278256131 0"}},
        {0, 0, Rect(2, 2, 1, 1), Color(1, 2, 3), {"fill 2,2,1,1 4278256131 0"}},
        // An empty clip still makes the call, with an empty rectangle.
        {0, 0, Rect(10, 10, 0, 0), Color(1, 2, 3), {"fill 0,0,0,0 4278256131 0"}},
        {0, 0, Rect(0, 0, 20, 20), Color(1, 2, 3, 0), {}},
    };
    for (const Case& c : aCases)
    {
        RecordingImage anImage(20, 20);
        Graphics g(&anImage);
        g.mTranslateX = c.mTx;
        g.mTranslateY = c.mTy;
        g.mClipRect = c.mClip;
        g.SetColor(c.mColor);
        g.FillRectangle(1, 1, 2, 2);
        EXPECT_EQ(anImage.mCalls, c.mExpected);
    }
}

TEST(GraphicsTest, OutlineInsideIsOneCallElseFourFills)
{
    RecordingImage anImage(20, 20);
    Graphics g(&anImage);
    g.Translate(2, 3);
    g.OutlineRectangle(1, 1, 4, 4);
    EXPECT_EQ(anImage.mCalls, (std::vector<std::string>{"outline 3,4,4,4"}));
    anImage.mCalls.clear();
    g.IntersectClip(0, 0, 5, 20); // clip x 2..6: the right edge x = 7 falls outside
    g.OutlineRectangle(1, 1, 4, 4);
    EXPECT_EQ(anImage.mCalls,
              (std::vector<std::string>{"fill 3,4,4,1 4278190080 0", "fill 3,8,4,1 4278190080 0",
                                        "fill 3,5,1,3 4278190080 0", "fill 7,5,0,3 4278190080 0"}));
}

TEST(GraphicsTest, ImageDrawsClipSourceAndPickColour)
{
    MemoryImage aSource;
    TestPictures::FillSolid(aSource, 10, 8, 0xFFFFFFFF);
    RecordingImage anImage(20, 20);
    Graphics g(&anImage);
    g.IntersectClip(5, 5, 100, 100);
    g.DrawImageAt(&aSource, 2, 3);
    g.DrawImagePart(&aSource, 10, 10, Rect(1, 2, 9, 6));
    g.DrawImagePart(&aSource, 10, 10, Rect(1, 2, 10, 6)); // one pixel too wide: nothing
    g.SetTintImages(true);
    g.SetColor(Color(1, 2, 3));
    g.DrawImageAt(&aSource, 5, 5);
    g.DrawImageAt(&aSource, 30, 30); // wholly outside the clip: nothing
    g.SetQuickStretch(true);
    g.DrawImageStretched(&aSource, Rect(1, 1, 40, 40), Rect(0, 0, 10, 8));
    EXPECT_EQ(anImage.mCalls,
              (std::vector<std::string>{"image 5,5 from 3,2,7,6", "image 10,10 from 1,2,9,6",
                                        "image 5,5 from 0,0,10,8 tinted",
                                        "stretch 1,1,40,40 from 0,0,10,8 clip 5,5,15,15 quick"}));
}

// A transformed picture that cannot show is not drawn: a tint of alpha 0
// (which would still round the pixels under it down) or corners wholly
// outside the clip; anything that may touch a pixel is drawn.
TEST(GraphicsTest, TransformedDrawsOnlyWhatCanShow)
{
    struct Case
    {
        const char* name;
        bool tint;
        int alpha;
        float x, y;     // centre of a 10 x 10 picture, in a 100 x 80 image
        float rotation; // radians
        bool drawn;
    } aCases[] = {
        {"inside, opaque tint", true, 255, 50, 40, 0, true},
        {"inside, tint alpha 1", true, 1, 50, 40, 0, true},
        {"inside, tint alpha 0", true, 0, 50, 40, 0, false},
        {"untinted: the colour's alpha is not used", false, 0, 50, 40, 0, true},
        {"left of the clip", true, 255, -7, 40, 0, false},
        {"right of the clip", true, 255, 107, 40, 0, false},
        {"above the clip", true, 255, 50, -7, 0, false},
        {"below the clip", true, 255, 50, 87, 0, false},
        {"overlapping the left edge", true, 255, -4, 40, 0, true},
        {"overlapping the bottom edge", true, 255, 50, 84, 0, true},
        {"turned so a corner reaches in", true, 255, -6, 40, 0.7853982f, true},
    };
    for (const Case& c : aCases)
    {
        RecordingImage anImage(100, 80);
        MemoryImage aPicture(nullptr);
        aPicture.CreateEmpty(10, 10);
        Graphics g(&anImage);
        g.SetTintImages(c.tint);
        g.SetColor(Color(255, 255, 255, c.alpha));
        PlaneTransform aTransform;
        aTransform.RotateBy(c.rotation);
        g.DrawImageTransformed(&aPicture, aTransform, Rect(0, 0, 10, 10), c.x, c.y);
        EXPECT_EQ(anImage.mCalls.size(), c.drawn ? 1u : 0u) << c.name;
    }
}

// A context given the clip of the whole drawing walks transformed pictures
// within it and cuts them at its own clip; a narrowed clip narrows both.
TEST(GraphicsTest, TransformedDrawsWalkTheWholeClipAndCutAtTheClip)
{
    RecordingImage anImage(100, 80);
    MemoryImage aPicture(nullptr);
    aPicture.CreateEmpty(10, 10);
    PlaneTransform anIdentity;
    Graphics g(&anImage);
    g.DrawImageTransformed(&aPicture, anIdentity, Rect(0, 0, 10, 10), 50, 40);
    g.mWholeClipRect = Rect(0, 0, 90, 70);
    g.mClipRect = Rect(40, 30, 20, 20);
    g.DrawImageTransformed(&aPicture, anIdentity, Rect(0, 0, 10, 10), 50, 40);
    g.Translate(5, 5);
    g.IntersectClip(40, 20, 50, 50);
    g.DrawImageTransformed(&aPicture, anIdentity, Rect(0, 0, 10, 10), 45, 35);
    g.IntersectClip(0, 0, 1, 1);
    g.DrawImageTransformed(&aPicture, anIdentity, Rect(0, 0, 10, 10), 45, 35);
    std::vector<std::string> anExpected = {"0,0,100,80", "0,0,90,70 cut 40,30,20,20",
                                           "45,25,45,45 cut 45,30,15,20"};
    EXPECT_EQ(anImage.mClips, anExpected);
}

TEST(GraphicsTest, StateStackAndCopies)
{
    RecordingImage anImage(20, 20);
    Graphics g(&anImage);
    g.RestoreState(); // empty stack: nothing changes
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 20, 20));
    g.SaveState();
    g.Translate(3, 4);
    g.SetColor(Color(9, 9, 9));
    g.IntersectClip(0, 0, 5, 5);
    Graphics* aCopy = g.NewCopy();
    EXPECT_EQ(aCopy->mClipRect, Rect(3, 4, 5, 5));
    EXPECT_TRUE(aCopy->mSavedStates.empty());
    delete aCopy;
    g.RestoreState();
    EXPECT_EQ(g.mTranslateX, 0);
    EXPECT_EQ(g.mClipRect, Rect(0, 0, 20, 20));
    EXPECT_EQ(g.GetColor(), Color());

    Graphics aNull(nullptr);
    EXPECT_EQ(aNull.mDestImage, &gNullImage);
    EXPECT_EQ(aNull.mClipRect, Rect(0, 0, 0, 0));
    aNull.FillRectangle(0, 0, 5, 5);
}

TEST(GraphicsTest, NineSliceCornersEdgesAndTiles)
{
    MemoryImage aSource;
    TestPictures::FillSolid(aSource, 9, 6, 0xFFFFFFFF);
    RecordingImage anImage(100, 100);
    Graphics g(&anImage);
    // cw 3, ch 2, mw 3, mh 2 into 11 x 7: edges of 5 x 3 take two tiles
    // across (the second cut by the clip) and two down.
    g.DrawNineSlice(&aSource, Rect(10, 20, 11, 7));
    const std::vector<std::string> anExpected = {
        "image 10,20 from 0,0,3,2", "image 18,20 from 6,0,3,2", "image 10,25 from 0,4,3,2",
        "image 18,25 from 6,4,3,2",
        // top and bottom
        "image 13,20 from 3,0,3,2", "image 13,25 from 3,4,3,2", "image 16,20 from 3,0,2,2",
        "image 16,25 from 3,4,2,2",
        // left and right
        "image 10,22 from 0,2,3,2", "image 18,22 from 6,2,3,2", "image 10,24 from 0,2,3,1",
        "image 18,24 from 6,2,3,1",
        // centre, columns outer
        "image 13,22 from 3,2,3,2", "image 13,24 from 3,2,3,1", "image 16,22 from 3,2,2,2",
        "image 16,24 from 3,2,2,1"};
    EXPECT_EQ(anImage.mCalls, anExpected);
    anImage.mCalls.clear();
    g.DrawNineSlicePart(&aSource, Rect(0, 0, 50, 50), Rect(0, 0, 0, 5));
    EXPECT_TRUE(anImage.mCalls.empty());
}

TEST(GraphicsTest, TaggedText)
{
    RecordingImage anImage(200, 50);
    FixedFont aFont;
    Graphics g(&anImage);
    g.SetFont(&aFont);
    g.SetColor(Color(0x11, 0x22, 0x33));
    struct Case
    {
        const char* mText;
        bool mTagged;
        int mWidth;
        std::vector<std::string> mDrawn;
        uint32_t mColorAfter;
    };
    const Case aCases[] = {
        {"AB^FF0000^CD", true, 40, {"AB@5,7 112233", "CD@25,7 FF0000"}, 0xFFFF0000},
        {"AB^FF00", true, 20, {"AB@5,7 112233"}, 0xFF112233},
        {"A^^B", true, 30, {"A^B@5,7 112233"}, 0xFF112233},
        {"^FF0000^", false, 80, {"^FF0000^@5,7 112233"}, 0xFF112233},
        {"x^oldclr^y^o0000z^w^zz00ff^v", true, 40,
         {"x@5,7 112233", "y@15,7 ABCDEF", "w@25,7 000000", "v@35,7 0000FF"}, 0xFF0000FF},
    };
    for (const Case& c : aCases)
    {
        aFont.mDrawn.clear();
        g.SetColor(Color(0x11, 0x22, 0x33));
        g.mTaggedText = c.mTagged;
        int aWidth = g.WriteTaggedText(c.mText, 5, 7, 100, JUSTIFY_LEFT, true, 0, -1, 0xABCDEF);
        EXPECT_EQ(aWidth, c.mWidth) << c.mText;
        EXPECT_EQ(aFont.mDrawn, c.mDrawn) << c.mText;
        EXPECT_EQ(g.GetColor().ToInt(), c.mColorAfter) << c.mText;
    }
    g.mTaggedText = true;
    g.SetColor(Color(0x11, 0x22, 0x33));
    aFont.mDrawn.clear();
    // Centred and right-justified, with a start and a length.
    g.WriteTaggedText("xxABCyy", 0, 0, 100, JUSTIFY_CENTER, true, 2, 3, -1);
    g.WriteTaggedText("ABC", 0, 0, 100, JUSTIFY_RIGHT, true, 0, 99, -1);
    EXPECT_EQ(aFont.mDrawn, (std::vector<std::string>{"ABC@35,0 112233", "ABC@70,0 112233"}));
}

TEST(GraphicsTest, WrappedTextLinesAndHeight)
{
    RecordingImage anImage(200, 200);
    FixedFont aFont;
    Graphics g(&anImage);
    g.SetFont(&aFont);
    // y0 = ascent 8 - padding 2 = 6; spacing 12; descent 4.
    struct Case
    {
        const char* mText;
        int mWidth;
        std::vector<std::string> mDrawn;
        int mHeight;
    };
    const Case aCases[] = {
        {"aaa bbb", 40, {"aaa@0,6 000000", "bbb@0,18 000000"}, 6 + 12 + 4},
        // The last blank before the overflow breaks: the first keeps the line.
        {"aaa  bbb", 40, {"aaa @0,6 000000", "bbb@0,18 000000"}, 6 + 12 + 4},
        {"abcdefg", 30, {"abc@0,6 000000", "def@0,18 000000", "g@0,30 000000"}, 6 + 24 + 4},
        {"abc", 5, {"a@0,6 000000", "b@0,18 000000", "c@0,30 000000"}, 6 + 24 + 4},
        {"a\n", 100, {"a@0,6 000000"}, 6 + 12 + 4},
        {"a\n\nb", 100, {"a@0,6 000000", "@0,18 000000", "b@0,30 000000"}, 6 + 24 + 4},
        {"ab", 100, {"ab@0,6 000000"}, 6 + 4},
    };
    for (const Case& c : aCases)
    {
        aFont.mDrawn.clear();
        int aHeight = g.WriteWrappedText(Rect(0, 0, c.mWidth, 100), c.mText, -1, JUSTIFY_LEFT);
        EXPECT_EQ(aFont.mDrawn, c.mDrawn) << c.mText;
        EXPECT_EQ(aHeight, c.mHeight) << c.mText;
        EXPECT_EQ(Graphics::MeasureWrappedHeight(g, c.mText, c.mWidth, -1), c.mHeight) << c.mText;
    }
    // A tag is skipped unmeasured and its colour carries over to the next
    // line; the context's colour comes back afterwards.
    aFont.mDrawn.clear();
    g.SetColor(Color(1, 2, 3));
    g.WriteWrappedText(Rect(0, 0, 40, 100), "a^FF0000^bc dd", -1, JUSTIFY_LEFT);
    EXPECT_EQ(aFont.mDrawn, (std::vector<std::string>{"a@0,6 010203", "bc@10,6 FF0000",
                                                      "dd@0,18 FF0000"}));
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3));
    // Lines whose baseline lies outside the clip are not drawn.
    aFont.mDrawn.clear();
    g.IntersectClip(0, 15, 200, 5);
    g.WriteWrappedText(Rect(0, 0, 30, 100), "aa bb cc dd ee", -1, JUSTIFY_LEFT);
    EXPECT_EQ(aFont.mDrawn, (std::vector<std::string>{"bb@0,18 010203", "cc@0,30 010203",
                                                      "ee@0,54 010203"}));
}

} // namespace
