// Screenshots, the picture dump, shared pictures asked for by two threads at
// once, and the program's own product version.
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/display/DisplayFixture.h"

#include <chrono>
#include <future>
#include <thread>

#include "framework/display/D3DInterface.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/SharedImageHandle.h"
#include "framework/services/Common.h"

using namespace Vesk;

namespace
{
typedef std::unique_ptr<ImageLib::Image> Picture;

class PictureServices : public AppEnvironment
{
protected:
    void SetUp() override
    {
        AppEnvironment::SetUp();
        mkdir(mScratch.Path("data/user").c_str(), 0700);
        SetWritableDataFolder(mScratch.Path("data/user"));
    }
    void TearDown() override
    {
        SetWritableDataFolder("");
        AppEnvironment::TearDown();
    }
    std::string Data(const std::string& theName) { return mScratch.Path("data/user/" + theName); }
};

// A 64 x 48 frame: red on the left half, blue on the right.
void OpenDisplay(TestBaseApp& theApp, HWND& theWindow)
{
    DDrawHost::Reset();
    theApp.mWidth = 64;
    theApp.mHeight = 48;
    theApp.mFullScreenBitDepth = 32;
    theWindow = DisplayTest::MakeWindow(100, 50, 64, 48);
    ASSERT_NE(theWindow, nullptr);
    theApp.mDisplay = new DDInterface(&theApp);
    ASSERT_EQ(theApp.mDisplay->Initialise(theWindow, true), RESULT_OK) << theApp.mDisplay->mErrorText;
    Graphics aGraphics(theApp.mDisplay->GetFrameImage());
    aGraphics.SetColor(Color(230, 40, 40));
    aGraphics.FillRectangle(0, 0, 32, 48);
    aGraphics.SetColor(Color(50, 80, 230));
    aGraphics.FillRectangle(32, 0, 32, 48);
}
} // namespace

TEST_F(PictureServices, ScreenshotsTakeTheNumberAfterTheLargest)
{
    TestBaseApp app;
    app.SaveScreenshot(); // no display: nothing
    EXPECT_FALSE(mScratch.Exists("data/user/_screenshots"));

    HWND aWindow = nullptr;
    OpenDisplay(app, aWindow);
    _mkdir(Data("_screenshots").c_str());
    for (const char* aName : {"image3.png", "image12.png", "shot.png"})
        mScratch.Write("data/user/_screenshots/" + std::string(aName), "old");
    app.SaveScreenshot();
    app.SaveScreenshot();

    Picture aShot(ImageLib::GetPNGImage(Data("_screenshots/image13.png")));
    ASSERT_NE(aShot, nullptr);
    ASSERT_EQ(aShot->mWidth, 64);
    ASSERT_EQ(aShot->mHeight, 48);
    // opaque fills of a 32-bit surface store each channel c as c x 255 / 256
    EXPECT_EQ(aShot->mBits[0], 0xFFE52727u);
    EXPECT_EQ(aShot->mBits[47 * 64 + 63], 0xFF314FE5u);
    EXPECT_TRUE(mScratch.Exists("data/user/_screenshots/image14.png"));
    EXPECT_FALSE(mScratch.Exists("data/user/_screenshots/image15.png"));
    // the display has its drawing surface back
    EXPECT_NE(app.mDisplay->mDrawSurface, nullptr);
    DestroyWindow(aWindow);
}

TEST_F(PictureServices, DumpListsEveryPictureByCostWithItsFiles)
{
    TestBaseApp app;
    ASSERT_TRUE(app.mImageSet.empty());
    _mkdir(Data("_dump").c_str());
    mScratch.Write("data/user/_dump/stale.txt", "from an older dump");

    // 100 x 50 in palette form only: 5000 + 1024 bytes
    MemoryImage aPalette(&app);
    std::vector<uint32_t> aTwoColours(100 * 50, 0xFF00FF00);
    aTwoColours[7] = 0xFF0000FF;
    aPalette.SetPixels(aTwoColours.data(), 100, 50, true);
    ASSERT_TRUE(aPalette.Palletize());
    ASSERT_EQ(aPalette.mBits, nullptr);
    // 10 x 10 of alternating white and black columns, 32-bit pixels only
    MemoryImage aStripes(&app);
    std::vector<uint32_t> aColumns(10 * 10);
    for (int i = 0; i < 100; ++i)
        aColumns[i] = (i % 10) % 2 == 0 ? 0xFFFFFFFF : 0xFF000000;
    aStripes.SetPixels(aColumns.data(), 10, 10, true);
    aStripes.mFilePath = "images\\stripes";
    // two of equal cost: they keep the set's order
    MemoryImage aWide(&app);
    MemoryImage aTall(&app);
    std::vector<uint32_t> aTwenty(20, 0xFF808080);
    aWide.SetPixels(aTwenty.data(), 5, 4, true);
    aTall.SetPixels(aTwenty.data(), 4, 5, true);
    ASSERT_EQ(app.mImageSet.size(), 4u);
    MemoryImage* aFirstEqual = *app.mImageSet.begin() == &aWide || *app.mImageSet.rbegin() == &aTall ? &aWide : &aTall;
    for (MemoryImage* anImage : app.mImageSet)
    {
        if (anImage == &aWide || anImage == &aTall)
        {
            aFirstEqual = anImage;
            break;
        }
    }

    app.DumpImages();
    EXPECT_FALSE(mScratch.Exists("data/user/_dump/stale.txt"));
    std::string aList = mScratch.Read("data/user/_dump/imagelist.html");
    EXPECT_EQ(aList.rfind("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>", 0), 0u);
    EXPECT_NE(aList.find("\n</B></FONT><BR>\nTotal Image Allocation: 6,584 bytes<BR>"
                         "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4><TR>\n"
                         "<TD><A HREF=img0000.png><IMG SRC=thumb0000.jpg WIDTH=64 HEIGHT=64></A></TD>\n"
                         "<TD ALIGN=RIGHT>100 x 50<BR>6,024 bytes</TD>\n"
                         "<TD>&nbsp;</TD>\n<TD>Palletized<BR>6,024</TD>\n<TD>&nbsp;</TD>\n"),
              std::string::npos)
        << aList;
    EXPECT_NE(aList.find("<TD ALIGN=RIGHT>10 x 10<BR>400 bytes</TD>\n<TD>mBits<BR>400</TD>\n"), std::string::npos);
    EXPECT_NE(aList.find("<TD>images\\stripes</TD>\n</TR>\n<TR>\n<TD><A HREF=img0002.png>"), std::string::npos);
    std::string aFirstSize = aFirstEqual == &aWide ? "5 x 4" : "4 x 5";
    EXPECT_NE(aList.find("thumb0002.jpg WIDTH=64 HEIGHT=64></A></TD>\n<TD ALIGN=RIGHT>" + aFirstSize),
              std::string::npos);
    EXPECT_NE(aList.find("<TR>\n<TD>Totals</TD>\n<TD>6,584</TD>\n<TD>560</TD>\n<TD>6,024</TD>\n<TD>0</TD>\n"
                         "<TD>0</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
                         "<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n<TD>&nbsp;</TD>\n</TR>\n"
                         "</TABLE></CENTER></BODY></HTML>\n"),
              std::string::npos)
        << aList;

    // the whole picture as PNG, and a thumbnail sampled at pixel centres
    Picture aWhole(ImageLib::GetPNGImage(Data("_dump/img0001.png")));
    ASSERT_NE(aWhole, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(aWhole->mBits, aWhole->mBits + 100), aColumns);
    for (int n = 0; n < 4; ++n)
    {
        char aName[48];
        std::snprintf(aName, sizeof aName, "data/user/_dump/thumb%04d.jpg", n);
        EXPECT_TRUE(mScratch.Exists(aName)) << aName;
    }
    Picture aThumb(ImageLib::GetJPEGImage(Data("_dump/thumb0001.jpg")));
    ASSERT_NE(aThumb, nullptr);
    ASSERT_EQ(aThumb->mWidth, 64);
    for (int aColumn = 0; aColumn < 10; ++aColumn)
    {
        // thumbnail columns whose centre falls in this source column: 6 or 7
        std::vector<int> aRun;
        for (int x = 0; x < 64; ++x)
            if (static_cast<int>((x + 0.5) * 10) / 64 == aColumn)
                aRun.push_back(x);
        ASSERT_TRUE(aRun.size() == 6 || aRun.size() == 7) << aColumn;
        uint32_t aMiddle = aThumb->mBits[32 * 64 + aRun[aRun.size() / 2]] & 0xFF;
        if (aColumn % 2 == 0)
            EXPECT_GT(aMiddle, 0xC0u) << aColumn;
        else
            EXPECT_LT(aMiddle, 0x40u) << aColumn;
    }
}

TEST_F(PictureServices, DumpShowsTextureRecords)
{
    TestBaseApp app;
    MemoryImage aTextured(&app);
    std::vector<uint32_t> aFour(4, 0xFF102030);
    aTextured.SetPixels(aFour.data(), 2, 2, true);
    TextureData* aTexture = new TextureData();
    aTexture->mTextureMemory = 4096;
    aTexture->mFormat = TEXFMT_R5G6B5;
    aTextured.mTextureData = aTexture;
    app.DumpImages();
    aTextured.mTextureData = nullptr;
    delete aTexture;
    std::string aList = mScratch.Read("data/user/_dump/imagelist.html");
    EXPECT_NE(aList.find("<TD ALIGN=RIGHT>2 x 2<BR>4,112 bytes</TD>\n<TD>mBits<BR>16</TD>\n<TD>&nbsp;</TD>\n"
                         "<TD>&nbsp;</TD>\n<TD>Texture<BR>R5G6B5<BR>4,096</TD>\n"),
              std::string::npos)
        << aList;
    EXPECT_NE(aList.find("<TD>Totals</TD>\n<TD>4,112</TD>\n<TD>16</TD>\n<TD>0</TD>\n<TD>0</TD>\n<TD>4,096</TD>\n"),
              std::string::npos);
}

// Two threads ask for one new shared picture: the second waits for the
// first one's read instead of taking an entry without a picture.
TEST_F(PictureServices, SecondAskerWaitsForTheSharedPictureBeingRead)
{
    class SlowReader : public TestBaseApp
    {
    public:
        std::promise<void> mReading;
        std::promise<void> mRelease;
        std::atomic<int> mReads{0};
        DDImage* ReadImageFile(const std::string&, bool) override
        {
            ++mReads;
            mReading.set_value();
            mRelease.get_future().wait();
            DDImage* anImage = new DDImage(mDisplay);
            anImage->CreateEmpty(3, 2);
            return anImage;
        }
    };
    SlowReader app;
    SharedImageHandle aFirst;
    SharedImageHandle aSecond;
    SharedImageHandle aPut;
    bool aSecondNew = true;
    bool aPutNew = true;
    std::atomic<bool> aSecondDone{false};
    std::thread aLoader([&] { aFirst = app.FindSharedImage("images/ball", "", nullptr); });
    app.mReading.get_future().wait();
    std::thread aWaiter([&] {
        aSecond = app.FindSharedImage("IMAGES/BALL", "", &aSecondNew);
        aSecondDone = true;
    });
    DDImage* anOffered = new DDImage(nullptr);
    std::thread aPutter([&] { aPut = app.PutSharedImage("images/ball", "", anOffered, &aPutNew); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(aSecondDone);
    app.mRelease.set_value();
    aLoader.join();
    aWaiter.join();
    aPutter.join();
    EXPECT_EQ(app.mReads, 1);
    ASSERT_NE(aFirst.GetImage(), nullptr);
    EXPECT_EQ(aFirst.GetImage()->mWidth, 3);
    EXPECT_FALSE(aSecondNew);
    EXPECT_EQ(aSecond.GetImage(), aFirst.GetImage());
    EXPECT_FALSE(aPutNew);
    EXPECT_EQ(aPut.GetImage(), aFirst.GetImage());
    delete anOffered; // not taken: the entry had its picture
}

TEST_F(PictureServices, ProgramReadsItsOwnProductVersion)
{
    TestBaseApp app;
    EXPECT_EQ(app.mProductVersion, "1.0");
    char aPath[MAX_PATH];
    DWORD aLength = GetModuleFileNameA(nullptr, aPath, MAX_PATH);
    EXPECT_EQ(app.ReadProductVersion(std::string(aPath, aLength)), "1.0");
    mScratch.Write("plain.txt", "no version here");
    EXPECT_EQ(app.ReadProductVersion(mScratch.Path("plain.txt")), "");
    EXPECT_EQ(app.ReadProductVersion(mScratch.Path("missing.exe")), "");
}
