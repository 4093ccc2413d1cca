// The JPEG 2000 codec module, through the picture loader and on its own.
#include <gtest/gtest.h>
#include <openjpeg.h>
#include <windows.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/VeskAppBase.h"
#include "framework/graphics/ImageLib.h"
#include "platform/modules/j2k/J2KCodec.h"
#include "win32/HostModules.h"
#include "win32/HostSwitches.h"

namespace
{
typedef std::unique_ptr<ImageLib::Image> Picture;

std::string Scratch(const std::string& theName)
{
    std::string aFolder = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/quobble-j2k-" +
                          std::to_string(getpid()) + "-" + theName + "/";
    _mkdir(aFolder.c_str());
    return aFolder;
}

// 0xAARRGGBB pixels written losslessly as a codestream or a JP2 file with
// one (grey), three (RGB) or four (RGB + alpha) 8-bit components.
bool WriteJpeg2000(const std::string& thePath, OPJ_CODEC_FORMAT theFormat, int theWidth, int theHeight,
                   int theComponents, const std::vector<uint32_t>& thePixels)
{
    std::vector<opj_image_cmptparm_t> aParameters(theComponents);
    for (opj_image_cmptparm_t& aComponent : aParameters)
    {
        aComponent = {};
        aComponent.dx = aComponent.dy = 1;
        aComponent.w = theWidth;
        aComponent.h = theHeight;
        aComponent.prec = 8;
    }
    opj_image_t* anImage = opj_image_create(theComponents, aParameters.data(),
                                            theComponents == 1 ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
    anImage->x1 = theWidth;
    anImage->y1 = theHeight;
    if (theComponents == 4)
        anImage->comps[3].alpha = 1;
    const int kShifts[] = {16, 8, 0, 24};
    for (int c = 0; c < theComponents; ++c)
        for (size_t i = 0; i < thePixels.size(); ++i)
            anImage->comps[c].data[i] = (thePixels[i] >> (theComponents == 1 ? 0 : kShifts[c])) & 0xFF;
    opj_cparameters_t aSettings;
    opj_set_default_encoder_parameters(&aSettings);
    aSettings.tcp_numlayers = 1;
    aSettings.tcp_rates[0] = 0;
    aSettings.cp_disto_alloc = 1;
    aSettings.numresolution = 2;
    opj_codec_t* aCodec = opj_create_compress(theFormat);
    opj_stream_t* aStream = opj_stream_create_default_file_stream(thePath.c_str(), OPJ_FALSE);
    bool aDone = aCodec && aStream && opj_setup_encoder(aCodec, &aSettings, anImage) &&
                 opj_start_compress(aCodec, anImage, aStream) && opj_encode(aCodec, aStream) &&
                 opj_end_compress(aCodec, aStream);
    if (aStream)
        opj_stream_destroy(aStream);
    if (aCodec)
        opj_destroy_codec(aCodec);
    opj_image_destroy(anImage);
    return aDone;
}

std::string ReadAll(const std::string& thePath)
{
    std::ifstream anIn(thePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(anIn), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& thePath, const std::string& theBytes)
{
    std::ofstream(thePath, std::ios::binary) << theBytes;
}

const std::vector<uint32_t> kPattern = {
    0xFF102030, 0x80405060, 0x00708090, 0xFFFFFFFF, 0x7F000000, //
    0xFFA0B0C0, 0x01D0E0F0, 0xFF0A0B0C, 0x20FF0000, 0xFF00FF00, //
    0x400000FF, 0xFF123456, 0xC0654321, 0xFF808080, 0x10FEDCBA,
};

class J2KCodec : public testing::Test
{
protected:
    void SetUp() override
    {
        unsetenv(Win32Host::kSwitchHideModules);
        ImageLib::InitJPEG2000();
    }
    void TearDown() override
    {
        ImageLib::FreeJPEG2000();
        ImageLib::gForceOpaqueJPEG2000 = true;
        unsetenv(Win32Host::kSwitchHideModules);
    }
};
} // namespace

TEST_F(J2KCodec, FilesWrittenByOpenJpegDecodeThroughGetImage)
{
    struct Case
    {
        OPJ_CODEC_FORMAT mFormat;
        const char* mExtension;
        int mComponents;
        bool mForceOpaque;
    };
    const Case kCases[] = {
        {OPJ_CODEC_J2K, ".j2k", 3, true},  {OPJ_CODEC_JP2, ".jp2", 3, true},  {OPJ_CODEC_J2K, ".j2k", 1, true},
        {OPJ_CODEC_JP2, ".jp2", 4, false}, {OPJ_CODEC_J2K, ".j2k", 4, true},
    };
    std::string aFolder = Scratch("decode");
    for (const Case& aCase : kCases)
    {
        SCOPED_TRACE(std::string(aCase.mExtension) + " with " + std::to_string(aCase.mComponents));
        std::remove((aFolder + "pic.j2k").c_str());
        std::remove((aFolder + "pic.jp2").c_str());
        ASSERT_TRUE(WriteJpeg2000(aFolder + "pic" + aCase.mExtension, aCase.mFormat, 5, 3, aCase.mComponents,
                                  kPattern));
        ImageLib::gForceOpaqueJPEG2000 = aCase.mForceOpaque;
        // no extension: the loader gets to the JPEG 2000 names last
        Picture aPicture(ImageLib::GetImage(aFolder + "pic", true));
        ASSERT_NE(aPicture, nullptr);
        ASSERT_EQ(aPicture->mWidth, 5);
        ASSERT_EQ(aPicture->mHeight, 3);
        for (size_t i = 0; i < kPattern.size(); ++i)
        {
            uint32_t aSource = kPattern[i];
            uint32_t anExpected = aCase.mComponents == 1 ? (aSource & 0xFF) * 0x010101 : aSource & 0xFFFFFF;
            uint32_t anAlpha = aCase.mComponents == 4 && !aCase.mForceOpaque ? aSource >> 24 : 0xFF;
            EXPECT_EQ(aPicture->mBits[i], anAlpha << 24 | anExpected) << "pixel " << i;
        }
    }
}

TEST_F(J2KCodec, BrokenFilesAndAMissingModuleGiveNoPicture)
{
    std::string aFolder = Scratch("broken");
    ASSERT_TRUE(WriteJpeg2000(aFolder + "good.jp2", OPJ_CODEC_JP2, 5, 3, 3, kPattern));
    std::string aBytes = ReadAll(aFolder + "good.jp2");
    ASSERT_GT(aBytes.size(), 100u);
    WriteAll(aFolder + "empty.j2k", "");
    WriteAll(aFolder + "garbage.j2k", std::string(200, 'x'));
    WriteAll(aFolder + "header-only.jp2", aBytes.substr(0, 60));
    WriteAll(aFolder + "cut.jp2", aBytes.substr(0, aBytes.size() / 2));
    for (const char* aName : {"empty.j2k", "garbage.j2k", "header-only.jp2", "cut.jp2", "none.j2k"})
        EXPECT_EQ(Picture(ImageLib::GetImage(aFolder + aName, true)), nullptr) << aName;
    EXPECT_NE(Picture(ImageLib::GetImage(aFolder + "good.jp2", true)), nullptr);

    ImageLib::FreeJPEG2000();
    setenv(Win32Host::kSwitchHideModules, "j2k-codec.dll", 1);
    ImageLib::InitJPEG2000();
    EXPECT_EQ(Picture(ImageLib::GetImage(aFolder + "good.jp2", true)), nullptr);
    EXPECT_EQ(Picture(ImageLib::GetImage(aFolder + "good", true)), nullptr);
}

// The module's own calls, bound by their decorated names.
TEST_F(J2KCodec, ModuleChecksItsOptionsBuffersAndLevels)
{
    HMODULE aModule = LoadLibraryA("j2k-codec.dll");
    ASSERT_NE(aModule, nullptr);
    auto Bind = [&](const char* theName) { return GetProcAddress(aModule, theName); };
    auto aVersion = Win32Host::AsFunction<J2K_getVersion_t>(Bind("_J2K_getVersion@0"));
    auto anOpen = Win32Host::AsFunction<J2K_OpenFile_t>(Bind("_J2K_OpenFile@4"));
    auto aClose = Win32Host::AsFunction<J2K_Close_t>(Bind("_J2K_Close@4"));
    auto anInfo = Win32Host::AsFunction<J2K_GetInfo_t>(Bind("_J2K_GetInfo@16"));
    auto aLevels = Win32Host::AsFunction<J2K_GetResolutionDimensions_t>(Bind("_J2K_GetResolutionDimensions@16"));
    auto aDecode = Win32Host::AsFunction<J2K_Decode_t>(Bind("_J2K_Decode@20"));
    auto aLastError = Win32Host::AsFunction<J2K_getLastError_t>(Bind("_J2K_getLastError@0"));
    auto anErrorText = Win32Host::AsFunction<J2K_getErrorStr_t>(Bind("_J2K_getErrorStr@4"));
    ASSERT_TRUE(aVersion && anOpen && aClose && anInfo && aLevels && aDecode && aLastError && anErrorText);
    EXPECT_GE(aVersion(), J2K_REQUIRED_VERSION);

    std::string aFolder = Scratch("module");
    ASSERT_TRUE(WriteJpeg2000(aFolder + "pic.j2k", OPJ_CODEC_J2K, 5, 3, 3, kPattern));
    EXPECT_EQ(anOpen((aFolder + "missing.j2k").c_str()), nullptr);
    EXPECT_NE(aLastError(), 0);
    EXPECT_STRNE(anErrorText(aLastError()), anErrorText(0));
    void* aHandle = anOpen((aFolder + "pic.j2k").c_str());
    ASSERT_NE(aHandle, nullptr);
    int aWidth = 0, aHeight = 0, aComponents = 0;
    EXPECT_EQ(anInfo(aHandle, &aWidth, &aHeight, &aComponents), 0);
    EXPECT_EQ(aWidth, 5);
    EXPECT_EQ(aHeight, 3);
    EXPECT_EQ(aComponents, 3);
    EXPECT_EQ(aLevels(aHandle, 1, &aWidth, &aHeight), 0); // half size, rounded up
    EXPECT_EQ(aWidth, 3);
    EXPECT_EQ(aHeight, 2);
    EXPECT_NE(aLevels(aHandle, 2, &aWidth, &aHeight), 0); // written with two levels

    std::vector<uint32_t> aPixels(5 * 3 + 1, 0xDEADBEEF);
    unsigned char* aBuffer = reinterpret_cast<unsigned char*>(aPixels.data());
    struct Case
    {
        const char* mOptions;
        int mSize;
        int mPitch;
        bool mDecodes;
    };
    const Case kCases[] = {
        {"bpp=4,rl=0", 60, 20, true},
        {"bpp=3,rl=0", 60, 20, false},
        {"bpp=4,quality=9", 60, 20, false},
        {"bpp=4,rl=2", 60, 20, false},
        {"bpp=4,rl=0", 59, 20, false},
        {"bpp=4,rl=0", 60, 16, false},
        {"bpp=4,rl=1", 60, 12, true},
    };
    for (const Case& aCase : kCases)
    {
        int aSize = aCase.mSize;
        int aPitch = aCase.mPitch;
        EXPECT_EQ(aDecode(aHandle, &aBuffer, &aSize, aCase.mOptions, &aPitch) == 0, aCase.mDecodes)
            << aCase.mOptions << " " << aCase.mSize << " " << aCase.mPitch;
        if (aCase.mDecodes && aPitch == 20)
        {
            for (size_t i = 0; i < kPattern.size(); ++i)
                EXPECT_EQ(aPixels[i], 0xFF000000 | (kPattern[i] & 0xFFFFFF)) << i;
            EXPECT_EQ(aPixels[15], 0xDEADBEEFu); // nothing past the rows
        }
    }
    aClose(aHandle);
    FreeLibrary(aModule);
}

// The fuzz target's seeds, made by the writer above; they must stay pictures
// the loader reads (a cut one must not). QUOBBLE_UPDATE_SEEDS=1 writes them.
TEST_F(J2KCodec, FuzzSeedsDecode)
{
    std::string aSeeds = std::string(QUOBBLE_SOURCE_DIR) + "/fuzz/image_j2k/seeds/";
    if (getenv("QUOBBLE_UPDATE_SEEDS"))
    {
        ASSERT_TRUE(WriteJpeg2000(aSeeds + "rgb.j2k", OPJ_CODEC_J2K, 5, 3, 3, kPattern));
        ASSERT_TRUE(WriteJpeg2000(aSeeds + "grey.jp2", OPJ_CODEC_JP2, 5, 3, 1, kPattern));
        ASSERT_TRUE(WriteJpeg2000(aSeeds + "rgba.jp2", OPJ_CODEC_JP2, 5, 3, 4, kPattern));
        std::string aWhole = ReadAll(aSeeds + "rgba.jp2");
        WriteAll(aSeeds + "cut.jp2", aWhole.substr(0, aWhole.size() * 2 / 3));
    }
    for (const char* aName : {"rgb.j2k", "grey.jp2", "rgba.jp2"})
    {
        Picture aPicture(ImageLib::GetImage(aSeeds + aName, false));
        ASSERT_NE(aPicture, nullptr) << aName;
        EXPECT_EQ(aPicture->mWidth, 5);
    }
    EXPECT_EQ(Picture(ImageLib::GetImage(aSeeds + "cut.jp2", false)), nullptr);
}

// The program loads the codec with its application object and frees it with
// the application's shutdown.
TEST(J2KCodecApp, TheApplicationObjectLoadsAndFreesTheCodec)
{
    unsetenv(Win32Host::kSwitchHideModules);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string aFolder = Scratch("app");
    setenv("XDG_CONFIG_HOME", (aFolder + "config").c_str(), 1);
    ASSERT_TRUE(WriteJpeg2000(aFolder + "pic.j2k", OPJ_CODEC_J2K, 5, 3, 3, kPattern));
    ASSERT_EQ(Picture(ImageLib::GetImage(aFolder + "pic.j2k", true)), nullptr);
    {
        Vesk::VeskAppBase anApp;
        EXPECT_NE(Picture(ImageLib::GetImage(aFolder + "pic.j2k", true)), nullptr);
    }
    EXPECT_EQ(Picture(ImageLib::GetImage(aFolder + "pic.j2k", true)), nullptr);
}
