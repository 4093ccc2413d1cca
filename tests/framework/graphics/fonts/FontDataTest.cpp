#include <gtest/gtest.h>

#include "FontTestSupport.h"
#include "framework/graphics/FontData.h"

using namespace Vesk;

namespace
{

// Keeps every error text the descriptor reports, besides showing it.
class RecordingFontData : public FontData
{
public:
    std::vector<std::string> mErrors;

    bool ReportError(const std::string& theText) override
    {
        mErrors.push_back(theText);
        return FontData::ReportError(theText);
    }
    FontLayer* Layer(const std::string& theKey)
    {
        auto found = mLayersByName.find(theKey);
        return found == mLayersByName.end() ? nullptr : found->second;
    }
};

struct CommandCase
{
    const char* mName;
    std::string mDescriptor; // after a layer Main on a 25 x 50 picture
    bool mReady;
    std::vector<std::string> mErrors;
};

class FontDataCommands : public testing::TestWithParam<CommandCase>
{
};

const char* kPreamble = "CreateLayer Main; LayerSetImage Main 'sheet.png';\n";

TEST_P(FontDataCommands, ReportTheirErrors)
{
    const CommandCase& c = GetParam();
    std::string folder = FontTests::ScratchFolder(std::string("cmd_") + c.mName);
    FontTests::WriteSolidPicture(folder, "sheet.png", 25, 50);
    std::string path = FontTests::WriteText(folder, "font.txt", kPreamble + c.mDescriptor);
    FontTests::BoxLog boxes;
    RecordingFontData data;
    EXPECT_TRUE(data.Load(FontTests::TestApp(), path));
    EXPECT_EQ(data.mReady, c.mReady);
    EXPECT_EQ(data.mErrors, c.mErrors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FontDataCommands,
    testing::Values(
        CommandCase{"names_ignore_case", "createlayer A; CREATELAYER B; layersetheight main 3", true, {}},
        CommandCase{"unknown", "Foo 1", false, {"Unknown Command"}},
        CommandCase{"too_few", "LayerSetHeight Main", false, {"Invalid Number of Parameters"}},
        CommandCase{"too_many", "CreateLayer A B", false, {"Invalid Number of Parameters"}},
        CommandCase{"duplicate_layer_goes_on", "CreateLayer Main; LayerSetHeight Main 4", true,
                    {"Layer Already Exists"}},
        CommandCase{"quoted_layer_name", "CreateLayer 'Other'; LayerSetHeight Other 20", false,
                    {"Undefined Layer", "Invalid Paramater Type"}},
        CommandCase{"quoted_int_word", "SetDefaultPointSize '12'", false, {"Invalid Paramater Type"}},
        CommandCase{"draw_mode_two", "LayerSetDrawMode Main 2", false, {"Invalid Paramater Type"}},
        CommandCase{"draw_mode_negative", "LayerSetDrawMode Main -1", false, {"Invalid Paramater Type"}},
        CommandCase{"define_self", "Define X 1; Define X (X 1)", false, {"Unable to Dereference \"X\""}},
        CommandCase{"define_literal_name", "Define 1 2", false, {"Invalid Paramater Type"}},
        CommandCase{"char_map_sizes", "SetCharMap ('a' 'b') ('x')", false, {"List Size Mismatch"}},
        CommandCase{"char_map_entry", "SetCharMap ('a' 'bc') ('x' 'y')", false, {"Invalid Paramater Type"}},
        CommandCase{"image_map_sizes",
                    "CreateHorzSpanRectList R (10 20 0 30) (4 5 6); LayerSetImageMap Main ('a' 'b') R", false,
                    {"List Size Mismatch"}},
        CommandCase{"image_map_bare_chars",
                    "CreateHorzSpanRectList R (10 20 0 30) (4 5 6); LayerSetImageMap Main (a b c) R", false,
                    {"Unable to Dereference \"a\"", "Invalid Paramater Type"}},
        CommandCase{"image_map_bounds", "LayerSetImageMap Main ('a') ((20 0 6 10))", false,
                    {"Image rectangle out of bounds"}},
        CommandCase{"image_map_negative", "LayerSetImageMap Main ('a') ((0 -1 6 10))", false,
                    {"Image rectangle out of bounds"}},
        CommandCase{"image_not_set", "CreateLayer B; LayerSetImageMap B ('a') ((0 0 1 1))", false,
                    {"Layer image not set"}},
        CommandCase{"missing_picture", "LayerSetImage Main 'none.png'", false, {"Failed to Load Image"}},
        CommandCase{"kerning_entry", "LayerSetKerningPairs Main ('AV' 'B') (1 2)", false,
                    {"Invalid Paramater Type"}},
        CommandCase{"offset_count", "LayerSetOffset Main (1 2 3)", false, {"Invalid Paramater Type"}},
        CommandCase{"color_list_count", "LayerSetColorMult Main (1 1 1)", false, {"Invalid Paramater Type"}},
        CommandCase{"stops_at_first_failure", "Foo; Bar", false, {"Unknown Command"}}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.mName); });

// Runs a descriptor with a layer Main on a picture of the given size.
class FontDataEffects : public testing::Test
{
protected:
    RecordingFontData mData;
    FontTests::BoxLog* mBoxes = nullptr;

    void Run(const std::string& theCommands, int thePictureWidth = 25, int thePictureHeight = 50)
    {
        std::string folder = FontTests::ScratchFolder(
            testing::UnitTest::GetInstance()->current_test_info()->name());
        FontTests::WriteSolidPicture(folder, "sheet.png", thePictureWidth, thePictureHeight);
        std::string path = FontTests::WriteText(folder, "font.txt", kPreamble + theCommands);
        FontTests::BoxLog boxes;
        mData.Load(FontTests::TestApp(), path);
    }
    FontLayer& Main() { return *mData.Layer("MAIN"); }
};

TEST_F(FontDataEffects, DuplicateLayerNameKeepsTheFirst)
{
    Run("CreateLayer Main; LayerSetHeight Main 20");
    ASSERT_EQ(mData.mLayers.size(), 2u);
    EXPECT_EQ(&Main(), &mData.mLayers.front());
    EXPECT_EQ(mData.mLayers.front().mHeightValue, 20);
    EXPECT_EQ(mData.mLayers.back().mHeightValue, 0);
    EXPECT_EQ(mData.mLayers.back().mNameKey, "MAIN");
}

TEST_F(FontDataEffects, DefinedCharListSetsWidths)
{
    Run("Define Chars ('a' 'b'); LayerSetCharWidths Main Chars (5 6)");
    EXPECT_TRUE(mData.mReady);
    EXPECT_EQ(Main().mGlyphs['a'].mAdvance, 5);
    EXPECT_EQ(Main().mGlyphs['b'].mAdvance, 6);
}

TEST_F(FontDataEffects, HorizontalSpansMapGlyphs)
{
    Run("CreateHorzSpanRectList R (10 20 0 30) (4 5 6);"
        "LayerSetCharOffsets Main ('b') ((1 7));"
        "LayerSetImageMap Main ('a' 'b' 'c') R");
    EXPECT_TRUE(mData.mReady);
    EXPECT_EQ(mData.ElementToText(mData.LookupDefine("r")), "((10, 20, 4, 30), (14, 20, 5, 30), (19, 20, 6, 30))");
    EXPECT_EQ(Main().mGlyphs['a'].mSheetRect, Rect(10, 20, 4, 30));
    EXPECT_EQ(Main().mGlyphs['b'].mSheetRect, Rect(14, 20, 5, 30));
    EXPECT_EQ(Main().mGlyphs['c'].mSheetRect, Rect(19, 20, 6, 30));
    EXPECT_EQ(Main().mMapHeight, 37);
}

TEST_F(FontDataEffects, OutOfBoundsKeepsEarlierRects)
{
    Run("CreateHorzSpanRectList R (10 20 0 30) (4 5 6); LayerSetImageMap Main ('a' 'b' 'c') R", 18, 50);
    EXPECT_FALSE(mData.mReady);
    EXPECT_EQ(mData.mErrors, std::vector<std::string>{"Image rectangle out of bounds"});
    EXPECT_EQ(Main().mGlyphs['a'].mSheetRect, Rect(10, 20, 4, 30));
    EXPECT_EQ(Main().mGlyphs['b'].mSheetRect, Rect());
}

TEST_F(FontDataEffects, CharMapAppliesGoodEntriesBeforeFailing)
{
    Run("SetCharMap ('a' 'bc') ('x' 'y')");
    EXPECT_EQ(mData.mCharRemap['a'], 'x');
    EXPECT_EQ(mData.mCharRemap['b'], 'b');
}

TEST_F(FontDataEffects, KerningTakesTheLowByte)
{
    Run("LayerSetKerningPairs Main ('AV' 'To') (300 -2)");
    EXPECT_EQ(Main().mGlyphs['A'].mPairAdjust['V'], 44);
    EXPECT_EQ(Main().mGlyphs['T'].mPairAdjust['o'], -2);
}

TEST_F(FontDataEffects, Colours)
{
    Run("LayerSetColorMult Main (1, 0.5, 0, 1); LayerSetColorAdd Main 255;"
        "CreateLayer B; LayerSetColorMult B 0x80102030");
    EXPECT_TRUE(mData.mReady);
    EXPECT_EQ(Main().mTintMultiply, Color(255, 127, 0, 255));
    EXPECT_EQ(Main().mTintAdd, Color(0, 0, 255, 255));
    EXPECT_EQ(mData.Layer("B")->mTintMultiply, Color(0x10, 0x20, 0x30, 0x80));
}

TEST_F(FontDataEffects, LayerSettings)
{
    Run("SetDefaultPointSize 12; LayerPointRange Main 10 -1; LayerSetPointSize Main 14;"
        "LayerRequireTags Main ('bold'); LayerExcludeTags Main ('Thin' 'x');"
        "LayerSetDrawMode Main 1; LayerSetAscent Main 9; LayerSetAscentPadding Main 2;"
        "LayerSetLineSpacingOffset Main -1; LayerSetOffset Main (3 -4); LayerSetSpacing Main 1;"
        "LayerSetBaseOrder Main -1; LayerSetCharOrders Main ('a') (5);"
        "CreateLayerFrom Copy Main");
    ASSERT_TRUE(mData.mReady);
    FontLayer& main = Main();
    EXPECT_EQ(mData.mDescriptorPointSize, 12);
    EXPECT_EQ(main.mSizeFrom, 10);
    EXPECT_EQ(main.mSizeTo, -1);
    EXPECT_EQ(main.mDesignSize, 14);
    EXPECT_EQ(main.mNeedTags, std::vector<std::string>{"BOLD"});
    EXPECT_EQ(main.mRefuseTags, (std::vector<std::string>{"THIN", "X"}));
    EXPECT_EQ(main.mBlendMode, 1);
    EXPECT_EQ(main.mAscentValue, 9);
    EXPECT_EQ(main.mAscentPaddingValue, 2);
    EXPECT_EQ(main.mLineGapValue, -1);
    EXPECT_EQ(main.mShiftX, 3);
    EXPECT_EQ(main.mShiftY, -4);
    EXPECT_EQ(main.mExtraAdvance, 1);
    EXPECT_EQ(main.mLayerOrder, -1);
    EXPECT_EQ(main.mGlyphs['a'].mDrawOrder, 5);

    FontLayer* copy = mData.Layer("COPY");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->mDesignSize, 14);
    EXPECT_EQ(copy->mNeedTags, main.mNeedTags);
    EXPECT_TRUE(copy->mSheetPath.empty());
    EXPECT_EQ(copy->mSheet.GetImage(), main.mSheet.GetImage());
}

TEST_F(FontDataEffects, SheetIsSharedAndPalettized)
{
    Run("CreateLayer B; LayerSetImage B 'sheet.png'");
    ASSERT_TRUE(mData.mReady);
    MemoryImage* sheet = Main().mSheet.GetImage();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet, mData.Layer("B")->mSheet.GetImage());
    EXPECT_NE(sheet->mPaletteIndices, nullptr);
    EXPECT_NE(Main().mSheetPath.find("sheet.png"), std::string::npos);
}

TEST(FontDataErrorBox, ShowsHeadingLineAndCommand)
{
    std::string folder = FontTests::ScratchFolder("error_box");
    std::string path = FontTests::WriteText(folder, "font.txt", "CreateLayer A;\n\n\n\n\n\nFoo 1;");
    FontTests::BoxLog boxes;
    FontData data;
    data.Load(FontTests::TestApp(), path);
    EXPECT_FALSE(data.mReady);
    EXPECT_NE(boxes.Text().find("Font Descriptor Error in " + path + "\r\nUnknown Command on Line 7:\r\n\r\nFoo 1"),
              std::string::npos)
        << boxes.Text();
}

TEST(FontDataErrorBox, OpenFailureHasNoLine)
{
    FontTests::BoxLog boxes;
    FontData data;
    data.Load(FontTests::TestApp(), "no_such_font.txt");
    EXPECT_NE(boxes.Text().find("Font Descriptor Error in no_such_font.txt\r\nUnable to open file: no_such_font.txt"),
              std::string::npos)
        << boxes.Text();
    EXPECT_EQ(boxes.Count(" on Line "), 0);
}

TEST(FontDataLoad, SecondLoadIsRefused)
{
    std::string folder = FontTests::ScratchFolder("second_load");
    std::string path = FontTests::WriteText(folder, "font.txt", "SetDefaultPointSize 9");
    FontData data;
    EXPECT_TRUE(data.Load(FontTests::TestApp(), path));
    EXPECT_TRUE(data.mReady);
    EXPECT_FALSE(data.Load(FontTests::TestApp(), path));
}

TEST(FontDataLegacy, MetricsFile)
{
    std::string folder = FontTests::ScratchFolder("legacy");
    std::string path = FontTests::WriteText(folder, "font.txt", "4 10\na 5\r\nb 6");
    MemoryImage picture;
    picture.CreateEmpty(11, 12);
    FontData data;
    ASSERT_TRUE(data.LoadLegacyMetrics(&picture, path));
    EXPECT_TRUE(data.mReady);
    ASSERT_EQ(data.mLayers.size(), 1u);
    FontLayer& layer = data.mLayers.front();
    EXPECT_EQ(data.mLayersByName[""], &layer);
    EXPECT_EQ(layer.mGlyphs[' '].mAdvance, 4);
    EXPECT_EQ(layer.mAscentValue, 10);
    EXPECT_EQ(layer.mMapHeight, 12);
    EXPECT_EQ(layer.mGlyphs['a'].mSheetRect, Rect(0, 0, 5, 12));
    EXPECT_EQ(layer.mGlyphs['b'].mSheetRect, Rect(5, 0, 6, 12));
    EXPECT_EQ(layer.mGlyphs['b'].mAdvance, 6);
    EXPECT_EQ(data.mCharRemap['A'], 'a');
    EXPECT_EQ(data.mCharRemap['B'], 'b');
    EXPECT_EQ(data.mCharRemap['C'], 'C');
    EXPECT_EQ(layer.mSheet.GetImage(), &picture);
    EXPECT_FALSE(data.LoadLegacyMetrics(&picture, path));
}

TEST(FontDataLegacy, AGlyphBeyondThePictureRefusesTheFile)
{
    // The picture is 11 pixels wide; a glyph may end at its edge, not past it.
    struct Case
    {
        const char* mText;
        bool mRead;
    } cases[] = {
        {"4 10 a 5 b 6", true},
        {"4 10 a 5 b 7", false},
        {"0 0\na 621000\n", false},
        {"4 10 a 12", false},
        {"4 10 a 5 b -6 c 1", false}, // c would start left of the picture
    };
    std::string folder = FontTests::ScratchFolder("legacy_bounds");
    MemoryImage picture;
    picture.CreateEmpty(11, 12);
    for (const Case& c : cases)
    {
        FontData data;
        std::string path = FontTests::WriteText(folder, "m.txt", c.mText);
        EXPECT_EQ(data.LoadLegacyMetrics(&picture, path), c.mRead) << c.mText;
        EXPECT_EQ(data.mReady, c.mRead) << c.mText;
    }
}

TEST(FontDataLegacy, MissingOrBrokenFile)
{
    MemoryImage picture;
    picture.CreateEmpty(4, 4);
    FontData missing;
    EXPECT_FALSE(missing.LoadLegacyMetrics(&picture, "no_such_metrics.txt"));
    EXPECT_FALSE(missing.mReady);

    std::string folder = FontTests::ScratchFolder("legacy_broken");
    FontData broken;
    EXPECT_FALSE(broken.LoadLegacyMetrics(&picture, FontTests::WriteText(folder, "m.txt", "x y")));
    EXPECT_FALSE(broken.mReady);
}

} // namespace
