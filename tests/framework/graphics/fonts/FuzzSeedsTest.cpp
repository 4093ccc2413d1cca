// The descriptor fuzz target's seeds are kept here, beside the descriptors
// the tests use, so they stay valid inputs. A mismatch fails;
// QUOBBLE_UPDATE_SEEDS=1 writes them again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Seed
{
    const char* mName;
    std::string mText;
};

const std::vector<Seed>& Seeds()
{
    static const std::vector<Seed> seeds = {
        {"one-layer.txt",
         "CreateLayer Main; LayerSetImage Main 'sheet.png';\n"
         "LayerSetImageMap Main ('A' 'V' 'x') ((0 0 8 12) (8 0 8 12) (16 0 4 6));\n"
         "LayerSetAscent Main 10; LayerSetHeight Main 14;\n"
         "LayerSetCharWidths Main ('A' 'V' 'x') (10 9 5);\n"
         "LayerSetKerningPairs Main ('AV') (-2); LayerSetSpacing Main 1;\n"},
        {"two-layers.txt",
         "# Letters over a shadow, scaled from 14 points.\n"
         "SetDefaultPointSize 14;\n"
         "Define Letters ('A' 'V' 'a' 'b' ' ');\n"
         "CreateHorzSpanRectList Cells (0 0 0 14) (10 10 10 10 4);\n"
         "CreateLayer Main; LayerSetImage Main 'sheet.png'; LayerSetPointSize Main 14;\n"
         "LayerSetImageMap Main Letters Cells; LayerSetCharWidths Main Letters (10 10 9 9 4);\n"
         "LayerSetCharOffsets Main ('a') ((1 2)); LayerSetCharOrders Main ('b') (3);\n"
         "LayerSetColorMult Main (1, 0.8, 0.2, 1); LayerSetColorAdd Main 0x10203040;\n"
         "CreateLayerFrom Shadow Main; LayerSetOffset Shadow (2 2); LayerSetBaseOrder Shadow -1;\n"
         "LayerRequireTags Shadow ('bold'); LayerExcludeTags Main ('thin'); LayerPointRange Shadow 8 -1;\n"
         "LayerSetDrawMode Shadow 1; SetCharMap ('q') ('a');\n"},
        {"syntax.txt",
         "Define Word 'it''s \\'quoted\\'';\n"
         "Define List (1, (2 3), \"x;y\", Word);\n"
         "CreateLayer L\n"
         "  # a comment inside a command\n"
         "  ; LayerSetHeight L 0x10; LayerSetAscentPadding L -3;;\n"
         "Cmd a=(b c) d = e\n"},
        {"errors.txt", "CreateLayer A; CreateLayer A; LayerSetImageMap A ('a') ((0 0 1 1)); Foo (1"},
    };
    return seeds;
}

TEST(FuzzSeeds, DescriptorSeedsAreCurrent)
{
    std::string folder = std::string(QUOBBLE_SOURCE_DIR) + "/fuzz/descparser/seeds/";
    bool update = std::getenv("QUOBBLE_UPDATE_SEEDS") != nullptr;
    for (const Seed& seed : Seeds())
    {
        std::string path = folder + seed.mName;
        if (update)
            std::ofstream(path, std::ios::binary) << seed.mText;
        std::ifstream in(path, std::ios::binary);
        std::stringstream stored;
        stored << in.rdbuf();
        EXPECT_EQ(stored.str(), seed.mText) << path;
    }
}
} // namespace
