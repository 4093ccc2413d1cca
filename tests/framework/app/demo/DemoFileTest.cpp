// Demo files: what the loader refuses and with which text, what a saved
// recording holds, and how a save treats the file it would replace.
#include "DemoTestSupport.h"

using namespace Vesk;

namespace
{
class DemoFiles : public DemoEnvironment
{
};

// A file of the given parts, each a little-endian field or raw bytes.
struct FileWriter
{
    Buffer mBytes;
    FileWriter& U32(uint32_t theValue)
    {
        mBytes.PutInt32(theValue);
        return *this;
    }
    FileWriter& U16(uint16_t theValue)
    {
        mBytes.PutInt16(theValue);
        return *this;
    }
    FileWriter& Bytes(const std::string& theBytes)
    {
        mBytes.PutBytes(theBytes.data(), (int)theBytes.size());
        return *this;
    }
    std::string Text() const { return std::string((const char*)mBytes.DataPointer(), mBytes.ByteLength()); }
};

std::string Markers(const std::vector<std::pair<std::string, uint32_t>>& theMarkers, uint32_t theCount)
{
    Buffer block;
    block.PutInt32(theCount);
    for (auto& marker : theMarkers)
    {
        block.PutText(marker.first);
        block.PutInt32(marker.second);
    }
    return std::string((const char*)block.DataPointer(), block.ByteLength());
}

FileWriter Header(uint32_t theVersion, const std::string& theProduct = "1.0.test")
{
    FileWriter file;
    file.U32(kDemoMagic).U32(theVersion).U32(1234).U16((uint16_t)theProduct.size()).Bytes(theProduct);
    return file;
}
} // namespace

TEST_F(DemoFiles, LoaderRefusals)
{
    std::string goodMarkers = Markers({{"start", 10}, {"boss", 900}}, 2);
    std::string twoOfThree = Markers({{"start", 10}, {"boss", 900}}, 3);
    struct Case
    {
        const char* mName;
        std::string mBytes;
        std::string mError; // empty: the file loads
    } cases[] = {
        {"bad magic", FileWriter().U32(0x12345678).U32(2).Text(), "Invalid demo file."},
        {"empty file", "", "Invalid demo file."},
        {"header cut in the seed", FileWriter().U32(kDemoMagic).U32(2).U16(5).Text(), "Invalid demo file."},
        {"version text cut short", FileWriter().U32(kDemoMagic).U32(2).U32(1).U16(8).Bytes("1.0").Text(),
         "Invalid demo file."},
        {"other product version", Header(2, "2.5").U32(4).Bytes(Markers({}, 0)).U32(100).Bytes("\x01").Text(),
         "This demo file appears to be for '2.5'"},
        {"version text ends at a zero",
         Header(2, std::string("1.0.test\0junk", 13))
             .U32(4)
             .Bytes(Markers({}, 0))
             .U32(1)
             .Bytes("\x01")
             .Text(),
         ""},
        {"300-byte version field",
         Header(2, std::string(300, 'v')).U32(4).Bytes(Markers({}, 0)).U32(1).Text(), "Invalid demo file."},
        {"markers",
         Header(2).U32((uint32_t)goodMarkers.size()).Bytes(goodMarkers).U32(1000).Bytes("\x05").Text(), ""},
        {"empty marker block", Header(2).U32(4).Bytes(Markers({}, 0)).U32(10).Bytes("\x05").Text(), ""},
        {"fewer markers than counted",
         Header(2).U32((uint32_t)twoOfThree.size()).Bytes(twoOfThree).U32(1000).Bytes("\x05").Text(),
         "Invalid demo file."},
        {"negative marker block", Header(2).U32(0xFFFFFFF0).U32(0).U32(0).Text(), "Invalid demo file."},
        {"marker block past the end", Header(2).U32(400).Bytes(Markers({}, 0)).U32(1).Text(),
         "Invalid demo file."},
        {"ends after the length", Header(2).U32(4).Bytes(Markers({}, 0)).U32(10).Text(),
         "Invalid demo file."},
        {"version 1 has no marker block", Header(1).U32(10).Bytes("\x05\x06").Text(), ""},
    };
    for (const Case& c : cases)
    {
        mScratch.Write("work/case.dmo", c.mBytes);
        DemoApp app;
        app.mDemoFileName = mScratch.Path("work/case.dmo");
        std::string error;
        bool loaded = app.LoadDemoFile(error);
        EXPECT_EQ(loaded, c.mError.empty()) << c.mName;
        if (!c.mError.empty())
        {
            EXPECT_EQ(error, c.mError) << c.mName;
            EXPECT_EQ(app.mDemoBuffer->ByteLength(), 0) << c.mName;
            EXPECT_TRUE(app.mDemoMarkers.empty()) << c.mName;
        }
    }

    DemoApp app;
    app.mDemoFileName = mScratch.Path("work/none.dmo");
    std::string error;
    EXPECT_FALSE(app.LoadDemoFile(error));
    EXPECT_EQ(error, "Demo file not found: " + mScratch.Path("work/none.dmo"));
}

TEST_F(DemoFiles, LoadedFileGivesSeedMarkersLengthAndStream)
{
    std::string markers = Markers({{"start", 10}, {"boss", 900}}, 2);
    mScratch.Write("work/m.dmo",
                   Header(2).U32((uint32_t)markers.size()).Bytes(markers).U32(1000).Bytes("\x05\x06").Text());
    DemoApp app;
    app.mDemoFileName = mScratch.Path("work/m.dmo");
    std::string error;
    ASSERT_TRUE(app.LoadDemoFile(error)) << error;
    EXPECT_EQ(app.mRandomSeed, 1234u);
    EXPECT_EQ(app.mDemoLength, 1000);
    ASSERT_EQ(app.mDemoMarkers.size(), 2u);
    EXPECT_EQ(app.mDemoMarkers[1].mName, "boss");
    EXPECT_EQ(app.mDemoMarkers[1].mUpdate, 900);
    EXPECT_EQ(app.mDemoBuffer->ByteLength(), 2);
    EXPECT_EQ(app.mDemoBuffer->mReadBitPos, 0);
}

TEST_F(DemoFiles, SavedRecordingLoadsBack)
{
    std::string path = mScratch.Path("work/rec.dmo");
    {
        DemoApp app;
        app.mRecordingDemo = true;
        app.mDemoFileName = path;
        app.mRandomSeed = 777;
        app.mUpdateCount = 52;
        app.DemoWriteRecordStart(REC_LOADED);
        app.SaveDemoFile();
        app.mRecordingDemo = false; // the destructor saves no second time
    }
    EXPECT_FALSE(mScratch.Exists("work/rec.dmo.tmp"));
    DemoApp player;
    player.mDemoFileName = path;
    std::string error;
    ASSERT_TRUE(player.LoadDemoFile(error)) << error;
    EXPECT_EQ(player.mRandomSeed, 777u);
    EXPECT_EQ(player.mDemoLength, 52);
    EXPECT_EQ(Describe(DecodeStream(player.Stream())),
              (std::vector<std::string>{"15  nop", "30  nop", "45  nop", "52  loaded"}));
}

TEST_F(DemoFiles, SaveNeverReplacesAFileThatIsNoDemo)
{
    mScratch.Write("work/notes.txt", "precious");
    DemoApp app;
    app.mRecordingDemo = true;
    app.mDemoFileName = mScratch.Path("work/notes.txt");
    testing::internal::CaptureStderr();
    app.SaveDemoFile();
    std::string report = testing::internal::GetCapturedStderr();
    app.mRecordingDemo = false;
    EXPECT_EQ(mScratch.Read("work/notes.txt"), "precious");
    EXPECT_NE(report.find("The demo was not saved"), std::string::npos) << report;

    // An older demo is replaced; missing folders are made for this user
    // only; a folder that cannot be made is reported.
    mScratch.Write("work/old.dmo", FileWriter().U32(kDemoMagic).Text());
    app.mRecordingDemo = true;
    app.mDemoFileName = mScratch.Path("work/old.dmo");
    app.SaveDemoFile();
    EXPECT_GT(mScratch.Read("work/old.dmo").size(), 4u);
    app.mDemoFileName = mScratch.Path("work/fresh/data/x.dmo");
    app.SaveDemoFile();
    EXPECT_GT(mScratch.Read("work/fresh/data/x.dmo").size(), 4u);
    struct stat folder;
    ASSERT_EQ(stat(mScratch.Path("work/fresh").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    app.mDemoFileName = mScratch.Path("work/notes.txt/x.dmo");
    testing::internal::CaptureStderr();
    app.SaveDemoFile();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be written"), std::string::npos);
    app.mRecordingDemo = false;
}

TEST_F(DemoFiles, DemoFileOptionTakesALinuxPathAsItIs)
{
    struct Case
    {
        const char* mValue;
        bool mAbsolute;
    } cases[] = {{"/tmp/x.dmo", true},
                 {"C:\\x.dmo", true},
                 {"ab\\c.dmo", true},
                 {"x.dmo", false},
                 {"sub/x.dmo", false}};
    for (const Case& c : cases)
    {
        DemoApp app;
        app.ApplyCommandLineOption("-demofile", c.mValue);
        if (c.mAbsolute)
            EXPECT_EQ(app.mDemoFileName, c.mValue);
        else
            EXPECT_EQ(app.mDemoFileName, GetWritableDataFolder() + c.mValue);
    }
}
