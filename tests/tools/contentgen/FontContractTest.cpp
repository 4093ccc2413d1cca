// The two bitmap fonts: descriptors that the descriptor parser reads, and
// glyph sheets laid out the way the game's font strips scan them.
#include "ContentFixture.h"

#include "framework/graphics/DataElement.h"
#include "framework/graphics/DescParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
struct GlyphRect
{
    int x, y, w, h;
};

// Keeps the first layer's picture and glyph rectangles; other commands are
// accepted as they are.
class DescriptorReader : public Vesk::DescParser
{
public:
    std::string mImage;
    std::map<int, GlyphRect> mGlyphs;
    std::vector<std::string> mCommands;

    bool RunCommand(Vesk::ListDataElement& theWords) override
    {
        std::string command = ElementToText(theWords.mItems[0]);
        mCommands.push_back(command);
        if (command == "LayerSetImage" && theWords.mItems.size() == 3)
            return ElementToString(theWords.mItems[2], mImage);
        if (command == "LayerSetImageMap" && theWords.mItems.size() == 4)
        {
            std::vector<std::string> chars;
            Vesk::ListDataElement rects;
            if (!ElementToStrings(theWords.mItems[2], chars) || !ElementToList(theWords.mItems[3], rects) ||
                chars.size() != rects.mItems.size())
                return ReportError("bad image map");
            for (size_t i = 0; i < chars.size(); ++i)
            {
                std::vector<int> r;
                if (chars[i].size() != 1 || !ElementToInts(rects.mItems[i], r) || r.size() != 4)
                    return ReportError("bad glyph entry " + chars[i]);
                mGlyphs[static_cast<unsigned char>(chars[i][0])] = {r[0], r[1], r[2], r[3]};
            }
        }
        return true;
    }
};

struct FontCase
{
    const char* mDescriptor;
    bool mRed;
};

void PrintTo(const FontCase& f, std::ostream* os)
{
    *os << f.mDescriptor;
}

class FontContract : public ::testing::TestWithParam<FontCase>
{
};

TEST_P(FontContract, SheetFollowsTheGlyphRules)
{
    const FontCase& font = GetParam();
    ASSERT_TRUE(ContentFixture::OpenArchive());
    DescriptorReader reader;
    ASSERT_TRUE(reader.LoadFile(font.mDescriptor)) << reader.mErrorText;
    for (const char* needed : {"SetDefaultPointSize", "CreateLayer", "LayerSetImage", "LayerSetImageMap"})
        EXPECT_NE(std::find(reader.mCommands.begin(), reader.mCommands.end(), needed), reader.mCommands.end())
            << needed;
    // Printable ASCII all mapped, 'O' among them (the space copies it).
    for (int c = 33; c <= 126; ++c)
        EXPECT_TRUE(reader.mGlyphs.count(c)) << "no glyph for " << char(c);

    // The picture is resolved against the descriptor's folder.
    auto sheet = ContentFixture::Picture("fonts/" + reader.mImage);
    ASSERT_NE(sheet, nullptr) << reader.mImage;
    int W = sheet->mWidth, H = sheet->mHeight;
    auto px = [&](int x, int y) { return sheet->mBits[y * W + x]; };
    auto columnInk = [&](int x) {
        for (int y = 0; y < H; ++y)
            if (px(x, y) != 0)
                return true;
        return false;
    };
    int top = -1, bottom = -1, fill = 0, edge = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            uint32_t p = px(x, y);
            // Ink is any non-zero pixel: the ground must be exactly zero.
            if ((p >> 24) == 0)
            {
                ASSERT_EQ(p, 0u) << "transparent pixel with colour at " << x << "," << y;
            }
            if (p != 0)
            {
                if (top < 0)
                    top = y;
                bottom = y;
                if ((p >> 24) == 255)
                {
                    int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                    // The plain font is white inside a dark brown ring, and
                    // blends between the two: a tint keeps the ring dark.
                    bool white = r >= 200 && g >= 200 && b >= 200, dark = r <= 60 && g <= 40 && b <= 20;
                    bool colourRight = font.mRed ? r > g + b : r >= g && g >= b && r - b <= 40;
                    EXPECT_TRUE(colourRight) << "glyph colour " << std::hex << p << " at " << x << "," << y;
                    fill += white ? 1 : 0;
                    edge += dark ? 1 : 0;
                }
            }
        }
    int inkHeight = bottom - top + 1;
    EXPECT_NEAR(inkHeight, 52, 3);
    if (!font.mRed)
    {
        EXPECT_GT(fill, 0) << "no white fill";
        EXPECT_GT(edge, fill / 4) << "no dark outline around the fill";
    }
    EXPECT_FALSE(columnInk(0));
    EXPECT_FALSE(columnInk(W - 1));
    for (const auto& [code, r] : reader.mGlyphs)
    {
        ASSERT_LE(r.x + r.w, W - 1) << char(code);
        // Blank column right after the glyph, no blank column inside it.
        EXPECT_FALSE(columnInk(r.x + r.w)) << "glyph " << char(code) << " runs into the next";
        int first = r.x, last = r.x + r.w - 1;
        while (first <= last && !columnInk(first))
            ++first;
        while (last >= first && !columnInk(last))
            --last;
        ASSERT_LE(first, last) << "glyph " << char(code) << " has no ink";
        for (int x = first; x <= last; ++x)
            EXPECT_TRUE(columnInk(x)) << "glyph " << char(code) << " has a gap at column " << x - r.x;
        // A glyph cell is square: no glyph is wider than the ink height.
        EXPECT_LE(last - first + 1, inkHeight) << char(code);
    }
}

INSTANTIATE_TEST_SUITE_P(Content, FontContract,
                         ::testing::Values(FontCase{"fonts/DerodOzoduRivizeviri52.txt", false},
                                           FontCase{"fonts/DerodOzoduRivizeviri52_red.txt", true}),
                         [](const ::testing::TestParamInfo<FontCase>& info) {
                             return std::string(info.param.mRed ? "Red" : "Plain");
                         });
} // namespace
