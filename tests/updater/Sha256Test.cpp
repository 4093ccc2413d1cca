#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "updater/Sha256.h"

using namespace Nimbrel;
using TestSupport::Utf8;

namespace
{
std::string DigestOf(const std::string& message, size_t piece)
{
    Sha256Context context;
    Sha256Init(context);
    for (size_t at = 0; at < message.size(); at += piece)
        Sha256Update(message.data() + at, uint32_t(std::min(piece, message.size() - at)), context);
    Sha256Update("", 0, context);
    uint8_t digest[kSha256DigestSize];
    Sha256Final(digest, context);
    return Utf8(DigestHexText(digest));
}
} // namespace

TEST(Sha256, StandardVectorsInAnyPieces)
{
    struct Case
    {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        {"abc", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
        {std::string(1000000, 'a'), "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
    };
    for (const Case& c : cases)
    {
        for (size_t piece : {size_t(1), size_t(55), size_t(56), size_t(64), size_t(65), size_t(1 << 20)})
        {
            if (piece == 1 && c.message.size() > 100000)
                continue;
            EXPECT_EQ(DigestOf(c.message, piece), c.digest) << c.message.size() << " in " << piece;
        }
    }
}

TEST(Sha256, BlockEndingsAgreeForEveryFeed)
{
    // 55 and 56 bytes sit on the one- and two-block padding edge.
    for (size_t length : {55, 56, 63, 64, 65, 119, 120})
    {
        std::string message(length, 'x');
        std::string whole = DigestOf(message, length);
        for (size_t piece : {1, 55, 56, 64, 65})
            EXPECT_EQ(DigestOf(message, piece), whole) << length << " in " << piece;
    }
    EXPECT_EQ(DigestOf(std::string(56, 'a'), 56),
              "B35439A4AC6F0948B6D6F9E3C6AF0F5F590CE20F1BDE7090EF7970686EC6738A");
}

TEST(Sha256, FileDigestMatchesMemory)
{
    TestSupport::ScratchFolder scratch;
    std::string block(16384, '\0');
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = char(i * 7);
    TestSupport::WriteFile(scratch.Path() / "block", block);
    TestSupport::WriteFile(scratch.Path() / "empty", "");
    std::u16string text;
    ASSERT_TRUE(FileDigestText(scratch.Wide("block"), text));
    EXPECT_EQ(Utf8(text), DigestOf(block, block.size()));
    ASSERT_TRUE(FileDigestText(scratch.Wide("empty"), text));
    EXPECT_EQ(Utf8(text), DigestOf("", 1));
    EXPECT_FALSE(FileDigestText(scratch.Wide("missing"), text));
    EXPECT_FALSE(FileDigestText(scratch.Wide(), text)); // a folder cannot be read
}

TEST(Sha256, BothCompressionPathsAgree)
{
    std::vector<uint8_t> data(64 * 37);
    uint32_t x = 12345;
    for (uint8_t& b : data)
    {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    uint32_t portable[8] = {1, 2, 3, 4, 5, 6, 7, 8}, used[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    Sha256CompressPortable(portable, data.data(), 37);
    Sha256CompressBlocks(used, data.data(), 37);
    EXPECT_EQ(std::vector<uint32_t>(portable, portable + 8), std::vector<uint32_t>(used, used + 8));
}
