// The pictures the game reads as data: the level and section layouts give a
// playable field, the motion paths trace as one line from their start, the
// morph pictures offer points to pieces with and without a pipe.
#include "ContentFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const int kCols = 40, kRows = 32;

struct Field
{
    // Kinds as the level classifies them: 0 outside, -1 interior, 1..3
    // border shapes, +10 when the square of the point is in the field.
    int mKind[kCols][kRows] = {};
    int mFillable = 0;

    int At(int c, int r) const { return c < 0 || r < 0 || c >= kCols || r >= kRows ? 0 : mKind[c][r]; }
};

Field Classify(const ImageLib::Image& picture)
{
    Field f;
    for (int r = 0; r < kRows && r < picture.mHeight; ++r)
        for (int c = 0; c < kCols && c < picture.mWidth; ++c)
            if (((picture.mBits[r * picture.mWidth + c] >> 8) & 255) > 0)
                f.mKind[c][r] = 1;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
        {
            bool interior = f.mKind[c][r] != 0;
            for (int dc = -1; dc <= 1 && interior; ++dc)
                for (int dr = -1; dr <= 1 && interior; ++dr)
                    interior = f.At(c + dc, r + dr) != 0;
            if (interior)
                f.mKind[c][r] = -1;
        }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
        {
            int k = f.mKind[c][r];
            if (k < 0)
                ++f.mFillable;
            if (k <= 0)
                continue;
            bool up = f.At(c, r - 1) > 0, down = f.At(c, r + 1) > 0, right = f.At(c + 1, r) > 0,
                 left = f.At(c - 1, r) > 0;
            int shape = up && down && !right && !left ? 3 : !up && !down && right && left ? 2 : 1;
            bool inside = shape == 1   ? f.At(c, r + 1) && f.At(c + 1, r + 1) && f.At(c + 1, r)
                          : shape == 2 ? f.At(c, r + 1) != 0
                                       : f.At(c + 1, r) != 0;
            f.mKind[c][r] = shape + (inside ? 10 : 0);
            if (inside)
                ++f.mFillable;
        }
    return f;
}

bool HasClearBlock5(const Field& f)
{
    for (int c = 2; c <= 37; ++c)
        for (int r = 2; r <= 29; ++r)
        {
            bool clear = true;
            for (int dc = -2; dc <= 2 && clear; ++dc)
                for (int dr = -2; dr <= 2 && clear; ++dr)
                    clear = f.At(c + dc, r + dr) != 0;
            if (clear)
                return true;
        }
    return false;
}

std::vector<std::string> LayoutNames()
{
    std::vector<std::string> names;
    char name[64];
    for (int i = 1; i <= 5; ++i)
    {
        std::snprintf(name, sizeof(name), "images/levels/level_%02d", i);
        names.push_back(name);
    }
    for (int i = 1; i <= 18; ++i)
    {
        std::snprintf(name, sizeof(name), "images/levels/lsection_%02d", i);
        names.push_back(name);
    }
    return names;
}

TEST(Layouts, EveryLayoutIsAPlayableField)
{
    for (const std::string& name : LayoutNames())
    {
        auto picture = ContentFixture::Picture(name);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_EQ(picture->mWidth, kCols) << name;
        EXPECT_EQ(picture->mHeight, kRows) << name;
        Field f = Classify(*picture);
        // A field worth playing: hundreds of squares to fill, room for the
        // bonus coin's 5 x 5 block.
        EXPECT_GE(f.mFillable, 200) << name;
        EXPECT_TRUE(HasClearBlock5(f)) << name;
    }
}

TEST(Layouts, LevelsDifferFromEachOther)
{
    std::vector<std::string> seen;
    for (const std::string& name : LayoutNames())
    {
        auto picture = ContentFixture::Picture(name);
        ASSERT_NE(picture, nullptr) << name;
        std::string mask;
        for (int i = 0; i < kCols * kRows; ++i)
            mask += ((picture->mBits[i] >> 8) & 255) ? '1' : '0';
        seen.push_back(mask);
    }
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_TRUE(seen[i] != seen[j]) << LayoutNames()[i] << " and " << LayoutNames()[j] << " are the same";
}

// The path tracer's collection and chaining: the last white pixel in row
// order starts, each next point is the first unused 8-neighbour in list
// order. Returns the chain.
std::vector<std::pair<int, int>> Trace(const ImageLib::Image& picture, size_t& theCollected)
{
    std::vector<std::pair<int, int>> list;
    for (int y = 0; y < picture.mHeight; ++y)
        for (int x = 0; x < picture.mWidth; ++x)
        {
            uint32_t p = picture.mBits[y * picture.mWidth + x] & 0xFFFFFF;
            if (p == 0)
                continue;
            list.push_back({x, y});
            if (p == 0xFFFFFF && list.size() > 1)
                std::swap(list.front(), list.back());
        }
    theCollected = list.size();
    std::vector<bool> used(list.size(), false);
    std::vector<std::pair<int, int>> chain;
    if (list.empty())
        return chain;
    used[0] = true;
    chain.push_back(list[0]);
    for (bool found = true; found;)
    {
        found = false;
        for (size_t i = 0; i < list.size(); ++i)
            if (!used[i] && std::abs(list[i].first - chain.back().first) <= 1 &&
                std::abs(list[i].second - chain.back().second) <= 1)
            {
                used[i] = true;
                chain.push_back(list[i]);
                found = true;
                break;
            }
    }
    return chain;
}

TEST(MotionPaths, TraceAsOneLineFromAWhiteStart)
{
    struct Case
    {
        const char* mName;
        bool mClosed;
    };
    for (const Case& c : {Case{"images/path_fly", true}, Case{"images/path_moth", true},
                          Case{"images/meta/meta_livespath", false}})
    {
        auto picture = ContentFixture::Picture(c.mName);
        ASSERT_NE(picture, nullptr) << c.mName;
        size_t collected = 0;
        auto chain = Trace(*picture, collected);
        ASSERT_FALSE(chain.empty()) << c.mName;
        auto [sx, sy] = chain.front();
        EXPECT_EQ(picture->mBits[sy * picture->mWidth + sx] & 0xFFFFFF, 0xFFFFFFu) << c.mName << " starts on white";
        EXPECT_LE(collected, 5040u) << c.mName;
        EXPECT_EQ(chain.size(), collected) << c.mName << ": pixels left out of the chain";
        if (c.mClosed)
        {
            // A loop back to the start, long enough for a flight of about a
            // second or two.
            EXPECT_LE(std::abs(chain.back().first - sx), 1) << c.mName;
            EXPECT_LE(std::abs(chain.back().second - sy), 1) << c.mName;
            EXPECT_GE(chain.size(), 400u) << c.mName;
            EXPECT_LE(chain.size(), 1200u) << c.mName;
        }
    }
}

TEST(MorphPictures, OfferPointsForPiecesWithAndWithoutPipe)
{
    for (const char* name : {"images/morph01", "images/morph_stats"})
    {
        auto picture = ContentFixture::Picture(name);
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_LE(picture->mWidth, 28) << name;
        EXPECT_LE(picture->mHeight, 28) << name;
        int withPipe = 0, withoutPipe = 0;
        for (int i = 0; i < picture->mWidth * picture->mHeight; ++i)
        {
            uint32_t p = picture->mBits[i];
            double lum = (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / (3.0 * 255);
            if (lum > 0.3 && lum < 0.7)
                ++withPipe;
            else if (lum > 0)
                ++withoutPipe;
        }
        EXPECT_GE(withPipe, 100) << name;
        EXPECT_GE(withoutPipe, 100) << name;
    }
}
} // namespace
