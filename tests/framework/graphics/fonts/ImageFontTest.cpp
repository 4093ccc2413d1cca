#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

#include <cstring>
#include <map>
#include <memory>

#include "FontTestSupport.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageFont.h"
#include "framework/services/AssetCacheLink.h"

using namespace Vesk;

namespace
{

// A font from descriptor commands over a white 64 x 16 glyph sheet.
std::unique_ptr<ImageFont> MakeFont(const std::string& theCommands, const std::string& theFolderName)
{
    std::string folder = FontTests::ScratchFolder(theFolderName);
    FontTests::WriteSolidPicture(folder, "sheet.png", 64, 16);
    std::string path = FontTests::WriteText(folder, "font.txt", theCommands);
    FontTests::BoxLog boxes;
    return std::make_unique<ImageFont>(FontTests::TestApp(), path);
}

std::string TestName()
{
    return testing::UnitTest::GetInstance()->current_test_info()->name();
}

const char* kOneLayer = "CreateLayer Main; LayerSetImage Main 'sheet.png';"
                        "LayerSetImageMap Main ('A' 'V' 'x') ((0 0 8 12) (8 0 8 12) (16 0 4 6));"
                        "LayerSetAscent Main 10; LayerSetHeight Main 14;"
                        "LayerSetCharWidths Main ('A' 'V' 'x') (10 9 5);"
                        "LayerSetKerningPairs Main ('AV') (-2); LayerSetSpacing Main 1;";

TEST(ImageFont, KernedWidthsMatchDrawnWidth)
{
    auto font = MakeFont(kOneLayer, TestName());
    ASSERT_TRUE(font->mDescriptor->mReady);
    EXPECT_EQ(font->CharWidth('A'), 10);
    EXPECT_EQ(font->CharWidthKerned('V', 'A'), 8);
    EXPECT_EQ(font->TextWidth("AV"), 18);
    EXPECT_EQ(font->TextWidth("VA"), 20);
    EXPECT_EQ(font->GetAscent(), 10);
    EXPECT_EQ(font->GetHeight(), 14);

    MemoryImage canvas;
    canvas.CreateEmpty(40, 20);
    Graphics g(&canvas);
    int width = -1;
    std::list<Rect> rects;
    font->DrawTextCore(&g, 3, 12, "AV", Color(255, 255, 255), Rect(), &rects, &width);
    EXPECT_EQ(width, 18);
    EXPECT_EQ(rects, (std::list<Rect>{Rect(3, 2, 8, 12), Rect(12, 2, 8, 12)}));
}

TEST(ImageFont, DesignSizeRescalesSheetsAndAdvances)
{
    auto font = MakeFont(std::string(kOneLayer) + "LayerSetPointSize Main 12; SetDefaultPointSize 12", TestName());
    ASSERT_TRUE(font->mDescriptor->mReady);
    EXPECT_EQ(font->CharWidth('x'), 5);
    MemoryImage* ownSheet = font->mLiveLayers.front().mGlyphSheet;

    font->SetPointSize(18);
    EXPECT_EQ(font->GetHeight(), 14) << "metrics change only when the layers are rebuilt";
    EXPECT_EQ(font->CharWidth('x'), 7);
    EXPECT_EQ(font->CharWidth('A'), 15);
    EXPECT_EQ(font->GetHeight(), 21);
    EXPECT_EQ(font->GetAscent(), 15);
    ActiveFontLayer& active = font->mLiveLayers.front();
    EXPECT_TRUE(active.mOwnsSheet);
    EXPECT_NE(active.mGlyphSheet, ownSheet);
    EXPECT_EQ(active.mSheetRects['x'].mWidth, 6);
    EXPECT_EQ(active.mSheetRects['x'].mHeight, 9);
    EXPECT_EQ(active.mSheetRects['A'].mWidth, 12);
    EXPECT_EQ(active.mGlyphSheet->mHeight, 18);
}

TEST(ImageFont, RescaledSheetsHaveABudget)
{
    // Each layer's glyph grows to 6400 x 1600 pixels at 100 points: only the
    // first fits the font's budget; the others measure but draw nothing.
    auto font = MakeFont("CreateLayer A; LayerSetImage A 'sheet.png'; LayerSetPointSize A 1;"
                         "LayerSetImageMap A ('a') ((0 0 64 16)); LayerSetCharWidths A ('a') (3);"
                         "CreateLayerFrom B A; CreateLayerFrom C A",
                         TestName());
    font->SetPointSize(100);
    EXPECT_EQ(font->CharWidth('a'), 300);
    ASSERT_EQ(font->mLiveLayers.size(), 3u);
    auto layer = font->mLiveLayers.begin();
    ASSERT_NE(layer->mGlyphSheet, nullptr);
    EXPECT_EQ(layer->mGlyphSheet->mWidth, 6400);
    EXPECT_EQ((++layer)->mGlyphSheet, nullptr);
    EXPECT_EQ((++layer)->mGlyphSheet, nullptr);
    MemoryImage canvas;
    canvas.CreateEmpty(8, 8);
    Graphics g(&canvas);
    font->DrawText(&g, 0, 4, "aa", Color(255, 255, 255), Rect());
}

TEST(ImageFont, PointRangeSelectsLayers)
{
    auto font = MakeFont("CreateLayer Mid; LayerPointRange Mid 10 20; LayerSetCharWidths Mid ('a') (3);"
                         "CreateLayer Up; LayerPointRange Up 10 -1; LayerSetCharWidths Up ('a') (2)",
                         TestName());
    const std::pair<int, size_t> cases[] = {{9, 0}, {10, 2}, {20, 2}, {21, 1}, {500, 1}};
    for (const auto& c : cases)
    {
        font->SetPointSize(c.first);
        font->EnsureActiveLayers();
        EXPECT_EQ(font->mLiveLayers.size(), c.second) << "point size " << c.first;
    }
}

TEST(ImageFont, TagsSelectLayers)
{
    auto font = MakeFont("CreateLayer Plain; LayerExcludeTags Plain ('bold'); LayerSetCharWidths Plain ('a') (3);"
                         "CreateLayer Heavy; LayerRequireTags Heavy ('Bold'); LayerSetCharWidths Heavy ('a') (5)",
                         TestName());
    EXPECT_EQ(font->CharWidth('a'), 3);
    EXPECT_TRUE(font->AddTag("bold"));
    EXPECT_FALSE(font->AddTag("bold"));
    EXPECT_EQ(font->mFontTags, std::vector<std::string>{"BOLD"});
    EXPECT_FALSE(font->HasTag("bold"));
    EXPECT_TRUE(font->HasTag("BOLD"));
    EXPECT_EQ(font->CharWidth('a'), 5);
    EXPECT_EQ(font->mLiveLayers.size(), 1u);
    EXPECT_TRUE(font->RemoveTag("Bold"));
    EXPECT_FALSE(font->RemoveTag("Bold"));
    EXPECT_EQ(font->CharWidth('a'), 3);
}

TEST(ImageFont, LongTextStopsAtTheRecordTable)
{
    auto font = MakeFont(kOneLayer, TestName());
    std::string text(5000, 'x');
    // Each character after the first adds the layer's spacing of 1.
    EXPECT_EQ(font->TextWidth(text), 5000 * 5 + 4999);
    MemoryImage canvas;
    canvas.CreateEmpty(8, 8);
    Graphics g(&canvas);
    int width = 0;
    std::list<Rect> rects;
    font->DrawTextCore(&g, 0, 10, text, Color(255, 255, 255), Rect(), &rects, &width);
    EXPECT_EQ(width, kFontDrawRecordCount * 6);
    EXPECT_EQ(rects.size(), static_cast<size_t>(kFontDrawRecordCount));
}

TEST(ImageFont, FailedDescriptorMeasuresAndDrawsNothing)
{
    auto font = MakeFont("CreateLayer Main; LayerSetCharWidths Main ('a') (3); LayerSetImage Main 'missing.png'",
                         TestName());
    EXPECT_FALSE(font->mDescriptor->mReady);
    EXPECT_EQ(font->TextWidth("aaa"), 0);
    EXPECT_EQ(font->GetHeight(), 0);
    MemoryImage canvas;
    canvas.CreateEmpty(8, 8);
    Graphics g(&canvas);
    int width = -1;
    font->DrawTextCore(&g, 0, 4, "aaa", Color(255, 255, 255), Rect(), nullptr, &width);
    EXPECT_EQ(width, 0);
}

TEST(ImageFont, CopiesShareTheDescriptor)
{
    auto font = MakeFont(std::string(kOneLayer) + "LayerSetPointSize Main 10; SetDefaultPointSize 20", TestName());
    FontData* data = font->mDescriptor;
    ASSERT_TRUE(font->mLiveLayers.front().mOwnsSheet);
    std::unique_ptr<Font> copy(font->Clone());
    ImageFont* imageCopy = static_cast<ImageFont*>(copy.get());
    EXPECT_EQ(imageCopy->mDescriptor, data);
    EXPECT_EQ(data->mUseCount, 2);
    ASSERT_EQ(imageCopy->mLiveLayers.size(), 1u);
    EXPECT_NE(imageCopy->mLiveLayers.front().mGlyphSheet, font->mLiveLayers.front().mGlyphSheet);
    font.reset();
    EXPECT_EQ(data->mUseCount, 1);
    EXPECT_EQ(copy->TextWidth("AV"), 36);
    EXPECT_EQ(imageCopy->GetDefine("nothing"), "");
}

TEST(ImageFont, DefinesReadBack)
{
    auto font = MakeFont("Define Letters ('a' \"b\" 7); Define Word 'x y'", TestName());
    EXPECT_EQ(font->GetDefine("letters"), "(a, b, 7)");
    EXPECT_EQ(font->GetDefine("WORD"), "'x y'");
}

// Shadows (base order -1) go under every main glyph, whatever the character.
TEST(ImageFont, BucketsDrawLowerOrdersFirst)
{
    auto font = MakeFont("CreateLayer Shadow; LayerSetImage Shadow 'sheet.png';"
                         "LayerSetImageMap Shadow ('A') ((0 0 4 4)); LayerSetCharWidths Shadow ('A') (2);"
                         "LayerSetOffset Shadow (-2 0); LayerSetColorMult Shadow (1 0 0 1); LayerSetBaseOrder Shadow -1;"
                         "CreateLayer Main; LayerSetImage Main 'sheet.png';"
                         "LayerSetImageMap Main ('A') ((0 0 4 4)); LayerSetCharWidths Main ('A') (2);"
                         "LayerSetColorMult Main (0 1 0 1)",
                         TestName());
    ASSERT_TRUE(font->mDescriptor->mReady);
    MemoryImage canvas;
    canvas.CreateEmpty(12, 4);
    Graphics g(&canvas);
    g.Translate(4, 0);
    g.SetColor(Color(1, 2, 3));
    font->DrawText(&g, 0, 0, "AA", Color(255, 255, 255), Rect());
    uint32_t* pixels = canvas.GetPixels();
    // Main glyphs cover x 4..9, shadows x 2..7: every pixel of a main glyph is green.
    auto red = [&](int x) { return (pixels[x] >> 16) & 0xFF; };
    auto green = [&](int x) { return (pixels[x] >> 8) & 0xFF; };
    for (int x = 4; x < 10; ++x)
    {
        EXPECT_GT(green(x), 240u) << "x " << x;
        EXPECT_EQ(red(x), 0u) << "x " << x;
    }
    EXPECT_GT(red(2), 240u);
    EXPECT_EQ(green(2), 0u);
    EXPECT_EQ(pixels[1], 0u);
    EXPECT_EQ(g.GetColor(), Color(1, 2, 3));
    EXPECT_FALSE(g.GetTintImages());
}

TEST(ImageFont, LegacyMetricsFont)
{
    std::string folder = FontTests::ScratchFolder(TestName());
    std::string path = FontTests::WriteText(folder, "metrics.txt", "4 10 a 5 b 6");
    MemoryImage picture;
    picture.CreateEmpty(11, 12);
    ImageFont font(&picture, path);
    EXPECT_EQ(font.TextWidth("ab AB"), 5 + 6 + 4 + 5 + 6);
    EXPECT_EQ(font.GetAscent(), 10);
    EXPECT_EQ(font.GetHeight(), 12);
}

// Holds committed records in memory, as a cache server would.
class MemoryCacheLink : public AssetCacheLink
{
public:
    std::map<std::pair<std::string, std::string>, std::vector<unsigned char>> mEntries;
    std::map<void*, std::pair<std::string, std::string>> mPrepared;
    std::vector<std::unique_ptr<std::vector<unsigned char>>> mAreas;
    std::vector<std::string> mTexts;
    int mOpenViews = 0;

    bool IsConnected() override { return true; }
    bool Get(const std::string& theGroup, const std::string& theKey, void*& theData, uint32_t& theSize) override
    {
        auto found = mEntries.find({theGroup, theKey});
        if (found == mEntries.end())
            return false;
        theData = found->second.data();
        theSize = static_cast<uint32_t>(found->second.size());
        ++mOpenViews;
        return true;
    }
    void Release(void*) override { --mOpenViews; }
    void* Prepare(const std::string& theGroup, const std::string& theKey, uint32_t theSize) override
    {
        mAreas.push_back(std::make_unique<std::vector<unsigned char>>(theSize));
        void* area = mAreas.back()->data();
        mPrepared[area] = {theGroup, theKey};
        return area;
    }
    bool Commit(void* thePayload) override
    {
        for (auto& area : mAreas)
            if (area->data() == thePayload)
                mEntries[mPrepared[thePayload]] = *area;
        return true;
    }
    void ReleasePrepared(void* thePayload) override { mPrepared.erase(thePayload); }
    void StoreText(const std::string& theText, const std::string& theKey, const std::string& theGroup) override
    {
        mTexts.push_back(theGroup + "|" + theKey + "|" + theText);
    }
};

// With QUOBBLE_UPDATE_SEEDS set, a record is kept as a seed of the cache
// record fuzz target, behind the byte that picks its reader there.
void WriteCacheRecordSeed(const std::string& theName, unsigned char theReader,
                          const std::vector<unsigned char>& theRecord)
{
    if (!std::getenv("QUOBBLE_UPDATE_SEEDS"))
        return;
    std::ofstream out(std::string(QUOBBLE_SOURCE_DIR) + "/fuzz/cache_records/seeds/" + theName, std::ios::binary);
    out.put(static_cast<char>(theReader));
    out.write(reinterpret_cast<const char*>(theRecord.data()), static_cast<std::streamsize>(theRecord.size()));
}

class ImageFontCache : public testing::Test
{
protected:
    MemoryCacheLink mLink;
    void SetUp() override { AssetCacheLink::Use(&mLink); }
    void TearDown() override { AssetCacheLink::Use(nullptr); }
};

TEST_F(ImageFontCache, RecordRoundTrips)
{
    auto font = MakeFont(std::string(kOneLayer) +
                             "LayerRequireTags Main ('big'); CreateLayer Other; LayerExcludeTags Other ('big' 'x');"
                             "SetCharMap ('q') ('x'); SetDefaultPointSize 11",
                         TestName());
    font->AddTag("big");
    font->EnsureActiveLayers();
    font->WriteToCache("C:\\fonts\\font.txt", "ResMan");
    ASSERT_EQ(mLink.mEntries.size(), 1u);
    const auto& entry = *mLink.mEntries.begin();
    EXPECT_EQ(entry.first.first, "ImageFont2:ResMan");
    EXPECT_EQ(entry.first.second, "C:\\fonts\\font.txt");
    EXPECT_EQ(mLink.mTexts, std::vector<std::string>{"ImageFont2:ResMan|C:\\fonts\\font.txt|C:\\fonts\\font.txt"});
    EXPECT_TRUE(mLink.mPrepared.empty());

    WriteCacheRecordSeed("font-two-layers", 0, entry.second);

    std::unique_ptr<ImageFont> read(ImageFont::ReadFromCache("C:\\fonts\\font.txt", "ResMan"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(mLink.mOpenViews, 0);
    EXPECT_FALSE(read->mLayersCurrent);
    EXPECT_EQ(read->GetAscent(), 10);
    EXPECT_EQ(read->GetPointSize(), 11);
    EXPECT_EQ(read->mFontTags, std::vector<std::string>{"BIG"});
    EXPECT_EQ(read->TextWidth("AVq"), font->TextWidth("AVq"));
    ASSERT_EQ(read->mDescriptor->mLayers.size(), 2u);
    const FontLayer& main = read->mDescriptor->mLayers.front();
    EXPECT_EQ(read->mDescriptor->mLayersByName["MAIN"], &main);
    EXPECT_EQ(main.mGlyphs['A'].mPairAdjust['V'], -2);
    EXPECT_EQ(main.mGlyphs['V'].mSheetRect, Rect(8, 0, 8, 12));
    EXPECT_EQ(main.mSheet.GetImage(), font->mDescriptor->mLayers.front().mSheet.GetImage());
    EXPECT_EQ(read->mDescriptor->mLayers.back().mRefuseTags, (std::vector<std::string>{"BIG", "X"}));
    EXPECT_EQ(read->mDescriptor->mErrorHeading, font->mDescriptor->mErrorHeading);
}

TEST_F(ImageFontCache, ShortRecordIsRefused)
{
    auto font = MakeFont(kOneLayer, TestName());
    font->WriteToCache("font.txt", "ResMan");
    std::vector<unsigned char>& bytes = mLink.mEntries.begin()->second;
    for (size_t keep : {size_t(0), size_t(100), bytes.size() / 2, bytes.size() - 1})
    {
        std::vector<unsigned char> whole = bytes;
        bytes.resize(keep);
        EXPECT_EQ(ImageFont::ReadFromCache("font.txt", "ResMan"), nullptr) << keep << " bytes";
        bytes = whole;
    }
    // A layer count far beyond the bytes that follow.
    bytes[277] = 0xFF;
    EXPECT_EQ(ImageFont::ReadFromCache("font.txt", "ResMan"), nullptr);
    EXPECT_EQ(mLink.mOpenViews, 0);
}

TEST_F(ImageFontCache, RecordsTheFontCouldNotHaveAreRefused)
{
    auto font = MakeFont(kOneLayer, TestName());
    font->WriteToCache("font.txt", "ResMan");
    std::vector<unsigned char>& bytes = mLink.mEntries.begin()->second;
    const std::vector<unsigned char> whole = bytes;
    auto putInt = [&bytes](size_t theAt, int32_t theValue) { std::memcpy(&bytes[theAt], &theValue, 4); };
    auto putScale = [&bytes](double theValue) { std::memcpy(&bytes[bytes.size() - 10], &theValue, 8); };
    // 'V' sits at (8, 0, 8, 12) on the 20-pixel sheet.
    const int32_t rect[4] = {8, 0, 8, 12};
    auto found = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const unsigned char*>(rect),
                             reinterpret_cast<const unsigned char*>(rect) + 16);
    ASSERT_NE(found, bytes.end());
    size_t at = found - bytes.begin();

    struct Case
    {
        const char* mWhat;
        std::function<void()> mDamage;
    } cases[] = {
        {"scale 1e9", [&] { putScale(1e9); }},
        {"scale 0", [&] { putScale(0); }},
        {"scale not a number", [&] { putScale(std::nan("")); }},
        {"glyph wider than the sheet", [&] { putInt(at + 8, 0x7FFFFFFF); }},
        {"glyph left of the sheet", [&] { putInt(at, -8); }},
        {"glyph below the sheet", [&] { putInt(at + 4, 10); }},
        {"negative height", [&] { putInt(at + 12, -1); }},
    };
    for (const Case& c : cases)
    {
        bytes = whole;
        c.mDamage();
        EXPECT_EQ(ImageFont::ReadFromCache("font.txt", "ResMan"), nullptr) << c.mWhat;
    }
    bytes = whole;
    std::unique_ptr<ImageFont> read(ImageFont::ReadFromCache("font.txt", "ResMan"));
    EXPECT_NE(read, nullptr);
    EXPECT_EQ(mLink.mOpenViews, 0);
}

TEST(ImageFont, HugeScaleMakesNoSheetAndNoOverflow)
{
    auto font = MakeFont(kOneLayer, TestName());
    font->SetScale(1e9);
    font->EnsureActiveLayers();
    ASSERT_FALSE(font->mLiveLayers.empty());
    EXPECT_EQ(font->mLiveLayers.front().mGlyphSheet, nullptr);
    EXPECT_EQ(font->TextWidth("AV"), 2147483647);
}

TEST(ImageFontCacheOff, NothingWithoutAServer)
{
    auto font = MakeFont(kOneLayer, TestName());
    font->WriteToCache("font.txt", "ResMan");
    EXPECT_EQ(ImageFont::ReadFromCache("font.txt", "ResMan"), nullptr);
}

} // namespace
