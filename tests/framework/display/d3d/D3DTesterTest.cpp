// The 3D capability test on the software device: its render tests, the
// verdict cached under Test3D and when it is reused, the card lists, and
// the failing steps.
#include "D3DFixture.h"

#include <cstring>

#include "framework/display/D3DTester.h"
#include "framework/display/DirectXErrorText.h"

using namespace Vesk;

namespace
{
class Tester : public D3DTest::D3DFixture
{
protected:
    // A fresh tester run with the given limits; the verdict stays in it.
    std::unique_ptr<D3DTester> Run(int theMinimum = 6, int theRecommended = 14)
    {
        auto aTester = std::make_unique<D3DTester>();
        aTester->SetVideoMemoryLimits(theMinimum, theRecommended);
        aTester->TestD3D(mApp.get(), nullptr, mWindow);
        return aTester;
    }

    HKEY Key()
    {
        HKEY aKey = nullptr;
        RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Kelvex\\D3DTest\\Test3D", 0, KEY_ALL_ACCESS, &aKey);
        return aKey;
    }

    bool ReadValue(const char* theName, DWORD& theType, std::string& theBytes)
    {
        HKEY aKey = Key();
        if (aKey == nullptr)
            return false;
        char aData[8192];
        DWORD aSize = sizeof aData;
        LONG aResult = RegQueryValueExA(aKey, theName, nullptr, &theType, reinterpret_cast<BYTE*>(aData), &aSize);
        RegCloseKey(aKey);
        theBytes.assign(aData, aResult == ERROR_SUCCESS ? aSize : 0);
        return aResult == ERROR_SUCCESS;
    }

    void WriteValue(const char* theName, DWORD theType, const std::string& theBytes)
    {
        HKEY aKey = Key();
        ASSERT_NE(aKey, nullptr);
        RegSetValueExA(aKey, theName, 0, theType, reinterpret_cast<const BYTE*>(theBytes.data()),
                       static_cast<DWORD>(theBytes.size()));
        RegCloseKey(aKey);
    }

    void SetFormats(int theFormats)
    {
        D3DHost::Settings aSettings;
        aSettings.mFormats = theFormats;
        D3DHost::Configure(aSettings);
    }
};

TEST_F(Tester, PassesOnTheSoftwareDeviceAndStoresTheVerdict)
{
    auto aTester = Run();
    EXPECT_EQ(aTester->mFailureReason, "");
    EXPECT_EQ(aTester->mWarning, "");
    EXPECT_TRUE(aTester->RanAfresh());
    EXPECT_TRUE(gTest8888);

    DWORD aType = 0;
    std::string aBytes;
    ASSERT_TRUE(ReadValue("Version", aType, aBytes));
    EXPECT_EQ(aType, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(aBytes, std::string("\x02\0\0\0", 4));
    ASSERT_TRUE(ReadValue("MinVidMemory", aType, aBytes));
    EXPECT_EQ(aBytes, std::string("\x06\0\0\0", 4));
    ASSERT_TRUE(ReadValue("RecVidMemory", aType, aBytes));
    EXPECT_EQ(aBytes, std::string("\x0E\0\0\0", 4));
    ASSERT_TRUE(ReadValue("DisplayGUID", aType, aBytes));
    EXPECT_EQ(aType, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(aBytes.size(), 16u);
    EXPECT_EQ(std::memcmp(aBytes.data(), &aTester->mDeviceGUID, 16), 0);
    for (const char* aText : {"FailureReason", "Warning"})
    {
        ASSERT_TRUE(ReadValue(aText, aType, aBytes));
        EXPECT_EQ(aType, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(aBytes, std::string(1, '\0')) << aText;
    }
    // the identity names no maker and a driver file that exists
    EXPECT_EQ(aTester->mDescription, "Quobble software 3D device");
    EXPECT_GE(aTester->mDriverYear, 2002);
}

TEST_F(Tester, A4R4G4B4TexturesPassToo)
{
    SetFormats(D3DHost::FORMAT_A4R4G4B4);
    auto aTester = Run();
    EXPECT_EQ(aTester->mFailureReason, "");
    EXPECT_EQ(aTester->mWarning, "A8R8G8B8 texture format not supported.");
    EXPECT_FALSE(gTest8888);
}

TEST_F(Tester, CachedSuccessIsReusedUntilCardOrLimitsChange)
{
    ASSERT_EQ(Run()->mFailureReason, "");
    // a device without usable formats would fail: a cache hit never sees it
    SetFormats(0);
    auto aCached = Run();
    EXPECT_EQ(aCached->mFailureReason, "");
    EXPECT_FALSE(aCached->RanAfresh());

    auto aOtherLimits = Run(6, 15);
    EXPECT_EQ(aOtherLimits->mFailureReason, "A4R4G4B4 and A8R8G8B8 texture formats not supported.");
    EXPECT_TRUE(aOtherLimits->RanAfresh());

    // a stored failure is tested again
    SetFormats(D3DHost::FORMAT_A8R8G8B8);
    auto aRetested = Run(6, 15);
    EXPECT_EQ(aRetested->mFailureReason, "");
    // the stored values were read whole: the verdict counts as known
    EXPECT_FALSE(aRetested->RanAfresh());
    SetFormats(0);
    EXPECT_EQ(Run(6, 15)->mFailureReason, "");

    // another card
    SetFormats(0);
    WriteValue("DisplayGUID", REG_BINARY, std::string(16, 'x'));
    EXPECT_EQ(Run(6, 15)->mFailureReason, "A4R4G4B4 and A8R8G8B8 texture formats not supported.");
}

TEST_F(Tester, CachedTextsAreAlwaysTerminated)
{
    ASSERT_EQ(Run()->mFailureReason, "");
    WriteValue("Warning", REG_SZ, std::string(4096, 'W'));
    auto aLong = Run();
    EXPECT_FALSE(aLong->RanAfresh());
    EXPECT_EQ(aLong->mWarning, std::string(4096, 'W'));
    WriteValue("Warning", REG_SZ, "abc"); // no terminator stored
    EXPECT_EQ(Run()->mWarning, "abc");
}

// A cached verdict whose values are damaged (another type, another size, a
// number at the ends of its type, missing) is no cache hit: the device is
// tested again, and a stored failure text of another type never becomes the
// verdict.
TEST_F(Tester, DamagedCachedValuesAreTestedAgain)
{
    const std::string kMaxInt("\xFF\xFF\xFF\x7F", 4);
    const struct Case
    {
        const char* mName;
        DWORD mType;
        std::string mBytes;
    } kCases[] = {
        {"Version", REG_SZ, std::string("\x02\0\0\0", 4)},
        {"Version", REG_DWORD, std::string("\x02\0", 2)},
        {"Version", REG_DWORD, std::string("\x02\0\0\0\0\0\0\0", 8)},
        {"Version", REG_DWORD, kMaxInt},
        {"MinVidMemory", REG_DWORD, std::string("\0\0\0\x80", 4)},
        {"RecVidMemory", REG_DWORD, std::string("\xFF\xFF\xFF\xFF", 4)},
        {"DisplayGUID", REG_BINARY, std::string(15, 'x')},
        {"FailureReason", REG_DWORD, kMaxInt},
        {"Warning", REG_BINARY, std::string("odd", 3)},
    };
    for (const Case& c : kCases)
    {
        ASSERT_EQ(Run()->mFailureReason, "") << c.mName;
        WriteValue(c.mName, c.mType, c.mBytes);
        auto aTester = Run();
        EXPECT_EQ(aTester->mFailureReason, "") << c.mName;
        EXPECT_EQ(aTester->mWarning, "") << c.mName;
        EXPECT_TRUE(aTester->RanAfresh()) << c.mName;
        // and stored again whole
        EXPECT_FALSE(Run()->RanAfresh()) << c.mName;
    }
}

TEST_F(Tester, TooLittleVideoMemoryFailsBeforeTheCache)
{
    auto aTester = Run(4096, 8192);
    EXPECT_EQ(aTester->mFailureReason, "Not enough video memory.");
    EXPECT_TRUE(aTester->RanAfresh());
    DWORD aType = 0;
    std::string aBytes;
    ASSERT_TRUE(ReadValue("FailureReason", aType, aBytes));
    EXPECT_EQ(aBytes, std::string("Not enough video memory.", 25));
    // the key now holds a verdict: the same failure is no longer fresh
    EXPECT_FALSE(Run(4096, 8192)->RanAfresh());
}

TEST_F(Tester, FailingStepBecomesTheFailureReason)
{
    struct Case
    {
        const char* mMethod;
        int mSkip;
        const char* mStep;
    } aCases[] = {
        {"CreateDevice", 0, "CreateDevice"},
        {"CreateSurface", 0, "CreateSurface (Primary)"},
        {"CreateSurface", 2, "CreateSurface (TextureSurfacd2)"},
        {"Lock", 0, "Lock Texture"},
        {"SetTexture", 0, "SetTexture theTexture"},
        {"DrawPrimitive", 0, "DrawPrimitive"},
        {"Clear", 0, "Clear"},
        {"EnumTextureFormats", 0, "EnumTextureFormats"},
    };
    for (const Case& c : aCases)
    {
        DDrawHost::Reset();
        DDrawHost::FailCall(c.mMethod, DDERR_GENERIC, c.mSkip);
        auto aTester = Run();
        EXPECT_EQ(aTester->mFailureReason, std::string("DXError - ") + c.mStep + ": " + DirectXErrorText(DDERR_GENERIC))
            << c.mMethod;
    }
}

TEST_F(Tester, TwentyFourBitTargetCannotBeTested)
{
    DDrawHost::Settings aSettings;
    aSettings.mDesktopFormat = DDrawHost::DESKTOP_24;
    DDrawHost::Configure(aSettings);
    EXPECT_EQ(Run()->mFailureReason, "Can't test 24-bit mode.");
}

TEST_F(Tester, SixteenBitTargetPasses)
{
    DDrawHost::Settings aSettings;
    aSettings.mDesktopFormat = DDrawHost::DESKTOP_16_565;
    DDrawHost::Configure(aSettings);
    auto aTester = Run();
    EXPECT_EQ(aTester->mFailureReason, "");
}

TEST_F(Tester, CardListsOnlyWarn)
{
    struct Case
    {
        const char* mRefused;  // vhwb.dat, null for none
        const char* mAccepted; // vhw.dat, null for none
        bool mWarned;
    } aCases[] = {
        {"  Software 3D  \n", nullptr, true},
        {"other card\n", "quobble\n", false},
        {nullptr, "\n\n   \nother card\n", true},
        {nullptr, "\n  QUOBBLE SOFTWARE\n", false},
        {"quobble", "quobble", true},
    };
    for (const Case& c : aCases)
    {
        remove("vhwb.dat");
        remove("vhw.dat");
        if (c.mRefused)
            mScratch.Write("work/vhwb.dat", c.mRefused);
        if (c.mAccepted)
            mScratch.Write("work/vhw.dat", c.mAccepted);
        HKEY aKey = Key();
        if (aKey != nullptr)
        {
            RegCloseKey(aKey);
            RegDeleteKeyA(HKEY_CURRENT_USER, "SOFTWARE\\Kelvex\\D3DTest\\Test3D");
        }
        auto aTester = Run();
        EXPECT_EQ(aTester->mFailureReason, "");
        EXPECT_EQ(aTester->mWarning, c.mWarned ? "Unsupported video card: Quobble software 3D device" : "")
            << (c.mRefused ? c.mRefused : "-") << " / " << (c.mAccepted ? c.mAccepted : "-");
    }
}

TEST(CardNames, WithoutListsDateOrNameAccepts)
{
    struct Case
    {
        const char* mDescription;
        int mYear;
        bool mAccepted;
    } aCases[] = {
        {"Some RaDeOn 9000", 2001, true}, {"NVIDIA thing", 0, true}, {"The ATI Rage", 1999, true},
        {"Plain card", 2001, false},      {"Plain card", 2002, true}, {"Kati", 2001, false},
    };
    for (const Case& c : aCases)
    {
        D3DTester aTester;
        aTester.mDriverYear = c.mYear;
        EXPECT_EQ(aTester.IsCardAccepted(c.mDescription), c.mAccepted) << c.mDescription << " " << c.mYear;
    }
}

TEST(ReadBackHelpers, ChannelsMoveToTheirBytes)
{
    EXPECT_EQ(D3DTester::HighestBit(0xF800), 15);
    EXPECT_EQ(D3DTester::HighestBit(0x1), 0);
    EXPECT_EQ(D3DTester::HighestBit(0), 0);
    EXPECT_EQ(D3DTester::ColorDistanceSquared(0xFF7F007F, 0x00800080), 2);

    uint16_t a565[2] = {0xFFFF, 0xF800};
    DDSURFACEDESC2 aDesc = {};
    aDesc.dwWidth = 2;
    aDesc.dwHeight = 1;
    aDesc.lPitch = 4;
    aDesc.lpSurface = a565;
    aDesc.ddpfPixelFormat.dwRBitMask = 0xF800;
    aDesc.ddpfPixelFormat.dwGBitMask = 0x07E0;
    aDesc.ddpfPixelFormat.dwBBitMask = 0x001F;
    D3DTestImage aImage;
    aImage.Resize(2, 1);
    D3DTester::CopyLockedSurface16(aImage, aDesc);
    EXPECT_EQ(aImage.mBits[0], 0xFFF8FCF8u);
    EXPECT_EQ(aImage.mBits[1], 0xFFF80000u);
}

TEST_F(Tester, DemoPlaybackRunsNoTest)
{
    mApp->mPlayingDemo = true;
    auto aTester = Run();
    EXPECT_EQ(aTester->mFailureReason, "");
    EXPECT_FALSE(aTester->RanAfresh());
    DWORD aType = 0;
    std::string aBytes;
    EXPECT_FALSE(ReadValue("Version", aType, aBytes));
}
}

namespace
{
TEST(CornerCheck, ToleranceAndUniformity)
{
    struct Case
    {
        uint32_t mOddPixel; // put at (9, 9) of a block of the expected colour
        int mWant;
    } aCases[] = {
        {0xFF7F007F, 0}, // all equal
        {0xFF8F0F8F, 1}, // 16 off in each channel: 768, within, not uniform
        {0xFF900F8F, 2}, // 17 off in red: 289 + 256 + 256 > 768
        {0x007F007F, 1}, // alpha is not compared, but the pixel is not equal
    };
    for (const Case& c : aCases)
    {
        D3DTester aTester;
        aTester.mTestImage.Resize(100, 100);
        for (int i = 0; i < 100 * 100; ++i)
            aTester.mTestImage.mBits[i] = 0xFF7F007F;
        aTester.mTestImage.mBits[9 * 100 + 9] = c.mOddPixel;
        EXPECT_EQ(aTester.CheckCorner(0x7F007F), c.mWant) << std::hex << c.mOddPixel;
    }
    D3DTester aStripes;
    aStripes.mTestImage.Resize(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            aStripes.mTestImage.mBits[y * 100 + x] = x % 2 ? 0xFFFFFFFF : 0xFF000000;
    EXPECT_EQ(aStripes.CountStripeMisses(), 0);
    aStripes.mTestImage.mBits[5 * 100 + 3] = 0xFF000000; // an odd column gone black
    aStripes.mTestImage.mBits[70 * 100 + 3] = 0xFF000000; // outside the 62 x 62 block
    EXPECT_EQ(aStripes.CountStripeMisses(), 1);
}
}
