#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>

#include <cstring>
#include <memory>

#include "FileFixtures.h"
#include "framework/graphics/ImageLib.h"

using namespace TestFiles;
typedef std::unique_ptr<ImageLib::Image> Picture;

namespace
{

std::vector<uint32_t> PixelsOf(const ImageLib::Image* theImage)
{
    return std::vector<uint32_t>(theImage->mBits,
                                 theImage->mBits + size_t(theImage->mWidth) * theImage->mHeight);
}

ImageLib::Image* MakePicture(int theWidth, int theHeight, const std::vector<uint32_t>& thePixels)
{
    ImageLib::Image* anImage = new ImageLib::Image(theWidth, theHeight);
    std::memcpy(anImage->mBits, thePixels.data(), thePixels.size() * 4);
    return anImage;
}

void WriteTga(const std::string& thePath, unsigned theWidth, unsigned theHeight,
              const std::vector<uint32_t>& thePixels)
{
    TgaHeader aHeader;
    aHeader.mWidth = theWidth;
    aHeader.mHeight = theHeight;
    WriteFile(thePath, MakeTga(aHeader, thePixels));
}

void WritePng(const std::string& thePath, int theWidth, int theHeight,
              const std::vector<uint32_t>& thePixels)
{
    Picture aPicture(MakePicture(theWidth, theHeight, thePixels));
    ASSERT_TRUE(ImageLib::SavePNG(thePath, aPicture.get()));
}

// Writes a PNG with libpng itself: 16-bit channels, interlacing, grey.
void WriteRawPng(const std::string& thePath, int theWidth, int theHeight, int theBitDepth,
                 int theColorType, bool interlaced, const std::vector<uint8_t>& theRows)
{
    FILE* aFile = win_fopen(thePath.c_str(), "wb");
    ASSERT_NE(aFile, nullptr);
    png_structp aPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop anInfo = png_create_info_struct(aPng);
    png_init_io(aPng, aFile);
    png_set_IHDR(aPng, anInfo, theWidth, theHeight, theBitDepth, theColorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(aPng, anInfo);
    size_t aRowBytes = theRows.size() / theHeight;
    std::vector<png_bytep> aRows;
    for (int y = 0; y < theHeight; y++)
        aRows.push_back(const_cast<png_bytep>(theRows.data() + y * aRowBytes));
    png_write_image(aPng, aRows.data());
    png_write_end(aPng, nullptr);
    png_destroy_write_struct(&aPng, &anInfo);
    fclose(aFile);
}

// Writes a JPEG with libjpeg itself (grey or CMYK input).
void WriteRawJpeg(const std::string& thePath, int theWidth, int theHeight, int theComponents,
                  J_COLOR_SPACE theSpace, const std::vector<uint8_t>& theSamples)
{
    FILE* aFile = win_fopen(thePath.c_str(), "wb");
    ASSERT_NE(aFile, nullptr);
    jpeg_compress_struct anInfo;
    jpeg_error_mgr anErrors;
    anInfo.err = jpeg_std_error(&anErrors);
    jpeg_create_compress(&anInfo);
    jpeg_stdio_dest(&anInfo, aFile);
    anInfo.image_width = theWidth;
    anInfo.image_height = theHeight;
    anInfo.input_components = theComponents;
    anInfo.in_color_space = theSpace;
    jpeg_set_defaults(&anInfo);
    jpeg_set_quality(&anInfo, 100, TRUE);
    jpeg_start_compress(&anInfo, TRUE);
    for (int y = 0; y < theHeight; y++)
    {
        JSAMPROW aRow = const_cast<JSAMPROW>(theSamples.data() + y * theWidth * theComponents);
        jpeg_write_scanlines(&anInfo, &aRow, 1);
    }
    jpeg_finish_compress(&anInfo);
    jpeg_destroy_compress(&anInfo);
    fclose(aFile);
}

const std::vector<uint32_t> FOUR_PIXELS = {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFFFF0000};

TEST(TgaReaderTest, TopDown32BitFilesOnly)
{
    std::string aFolder = ScratchFolder("tga1");
    WriteTga(aFolder + "plain.tga", 2, 2, FOUR_PIXELS);
    Picture anImage(ImageLib::GetTGAImage(aFolder + "plain.tga"));
    ASSERT_NE(anImage, nullptr);
    EXPECT_EQ(anImage->mWidth, 2);
    EXPECT_EQ(PixelsOf(anImage.get()), FOUR_PIXELS);

    struct Case
    {
        const char* mName;
        TgaHeader mHeader;
        size_t mPixelCount;
        bool mLoads;
    };
    auto Header = [](auto theChange) {
        TgaHeader aHeader;
        aHeader.mWidth = 2;
        aHeader.mHeight = 2;
        theChange(aHeader);
        return aHeader;
    };
    const Case aCases[] = {
        {"id field and colour map skipped", Header([](TgaHeader& h) {
             h.mIdLength = 5;
             h.mColorMapType = 1;
             h.mColorMapLength = 3;
             h.mColorMapBits = 24;
         }),
         4, true},
        {"bottom-up", Header([](TgaHeader& h) { h.mDescriptor = 0x08; }), 4, false},
        {"24-bit", Header([](TgaHeader& h) { h.mBitsPerPixel = 24; }), 4, false},
        {"run-length coded", Header([](TgaHeader& h) { h.mImageType = 10; }), 4, false},
        {"ends before the last pixel", Header([](TgaHeader&) {}), 3, false},
        {"claims far more than it holds", Header([](TgaHeader& h) {
             h.mWidth = 60000;
             h.mHeight = 60000;
         }),
         4, false},
        {"zero size", Header([](TgaHeader& h) { h.mWidth = 0; }), 0, false},
    };
    for (const Case& c : aCases)
    {
        std::vector<uint32_t> aPixels(FOUR_PIXELS.begin(), FOUR_PIXELS.begin() + c.mPixelCount);
        WriteFile(aFolder + "case.tga", MakeTga(c.mHeader, aPixels));
        Picture aCase(ImageLib::GetTGAImage(aFolder + "case.tga"));
        EXPECT_EQ(aCase != nullptr, c.mLoads) << c.mName;
        if (aCase != nullptr)
        {
            EXPECT_EQ(PixelsOf(aCase.get()), FOUR_PIXELS) << c.mName;
        }
    }
    EXPECT_EQ(ImageLib::GetTGAImage(aFolder + "missing.tga"), nullptr);
}

const std::vector<uint32_t> EIGHT_COLOURS = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF,
                                             0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF};

uint32_t Opaque(uint32_t theRGB)
{
    return 0xFF000000 | theRGB;
}

TEST(GifReaderTest, DecodesFirstImageWithTransparency)
{
    std::string aFolder = ScratchFolder("gif1");
    GifImage aFirst;
    aFirst.mWidth = 5;
    aFirst.mHeight = 4;
    aFirst.mMinCodeSize = 3;
    aFirst.mTransparent = 5;
    // Long runs exercise the table, the code that is not yet in it, and the
    // growth of the code width.
    for (int i = 0; i < 20; i++)
        aFirst.mIndices.push_back(i < 12 ? 1 : (i % 3 == 0 ? 5 : i % 8));
    GifImage aSecond = aFirst;
    aSecond.mTransparent = -1;
    aSecond.mIndices.assign(20, 2);
    WriteFile(aFolder + "two.gif", MakeGif(EIGHT_COLOURS, {aFirst, aSecond}));
    Picture anImage(ImageLib::GetGIFImage(aFolder + "two.gif"));
    ASSERT_NE(anImage, nullptr);
    ASSERT_EQ(anImage->mWidth, 5);
    ASSERT_EQ(anImage->mHeight, 4);
    for (int i = 0; i < 20; i++)
    {
        int anIndex = aFirst.mIndices[i];
        uint32_t anExpected = anIndex == 5 ? 0 : Opaque(EIGHT_COLOURS[anIndex]);
        EXPECT_EQ(anImage->mBits[i], anExpected) << i;
    }
}

TEST(GifReaderTest, LongRunsThroughTheWholeTable)
{
    std::string aFolder = ScratchFolder("gif2");
    GifImage anImage;
    anImage.mWidth = 300;
    anImage.mHeight = 200;
    anImage.mMinCodeSize = 2;
    for (int i = 0; i < 300 * 200; i++)
        anImage.mIndices.push_back((i * 7 + i / 13) % 4);
    WriteFile(aFolder + "big.gif", MakeGif({0x111111, 0x222222, 0x333333, 0x444444}, {anImage}));
    Picture aPicture(ImageLib::GetGIFImage(aFolder + "big.gif"));
    ASSERT_NE(aPicture, nullptr);
    const uint32_t aTable[4] = {0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444};
    for (int i = 0; i < 300 * 200; i++)
        ASSERT_EQ(aPicture->mBits[i], aTable[anImage.mIndices[i]]) << i;
}

TEST(GifReaderTest, InterlacedRowsAndLocalTable)
{
    std::string aFolder = ScratchFolder("gif3");
    struct Case
    {
        unsigned mHeight;
        std::vector<int> mRowOrder;
    };
    const Case aCases[] = {
        {3, {0, 2, 1}},
        {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
    };
    for (const Case& c : aCases)
    {
        GifImage anImage;
        anImage.mWidth = 2;
        anImage.mHeight = c.mHeight;
        anImage.mInterlaced = true;
        anImage.mMinCodeSize = 4;
        anImage.mLocalTable.resize(16);
        for (int i = 0; i < 16; i++)
            anImage.mLocalTable[i] = 0x010101u * static_cast<uint32_t>(i);
        for (unsigned r = 0; r < c.mHeight; r++)
            anImage.mIndices.insert(anImage.mIndices.end(), 2, static_cast<int>(r));
        WriteFile(aFolder + "interlaced.gif", MakeGif({}, {anImage}));
        Picture aPicture(ImageLib::GetGIFImage(aFolder + "interlaced.gif"));
        ASSERT_NE(aPicture, nullptr);
        // The r-th decoded row lands on the r-th row of the pass order.
        for (unsigned r = 0; r < c.mHeight; r++)
            EXPECT_EQ(aPicture->mBits[c.mRowOrder[r] * 2], Opaque(0x010101u * r))
                << "height " << c.mHeight << " row " << r;
    }
}

TEST(GifReaderTest, DamagedAndHostileFiles)
{
    std::string aFolder = ScratchFolder("gif4");
    GifImage aBase;
    aBase.mWidth = 4;
    aBase.mHeight = 4;
    aBase.mMinCodeSize = 3;
    aBase.mIndices.assign(16, 3);
    Bytes aGood = MakeGif(EIGHT_COLOURS, {aBase}, false);

    // Data ending early: the picture comes back at full size, the pixels
    // not reached transparent.
    Bytes aShort(aGood.begin(), aGood.end() - 4);
    WriteFile(aFolder + "short.gif", aShort);
    Picture aPicture(ImageLib::GetGIFImage(aFolder + "short.gif"));
    ASSERT_NE(aPicture, nullptr);
    EXPECT_EQ(aPicture->mWidth, 4);
    EXPECT_EQ(aPicture->mHeight, 4);
    EXPECT_EQ(aPicture->mBits[0], Opaque(EIGHT_COLOURS[3]));
    EXPECT_EQ(aPicture->mBits[15], 0u);

    // Indices past a 2-entry table are clamped to its last entry.
    GifImage aPastTable = aBase;
    aPastTable.mIndices = {0, 1, 2, 7, 0, 1, 2, 7, 0, 1, 2, 7, 0, 1, 2, 7};
    WriteFile(aFolder + "past.gif", MakeGif({0x112233, 0x445566}, {aPastTable}, false));
    aPicture.reset(ImageLib::GetGIFImage(aFolder + "past.gif"));
    ASSERT_NE(aPicture, nullptr);
    EXPECT_EQ(aPicture->mBits[2], Opaque(0x445566));
    EXPECT_EQ(aPicture->mBits[3], Opaque(0x445566));

    // A table code right after a clear code (here the code the next entry
    // would get) ends the picture instead of looping.
    {
        Bytes aLoop = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0, 0, 0, 0,
                       255, 255, 255, 0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2,
                       // codes of 3 bits: clear (4), 6, 6, 6, end (5)
                       2, 0xB4, 0x5D, 0};
        aLoop.push_back(0x3B);
        WriteFile(aFolder + "loop.gif", aLoop);
        Picture aLooped(ImageLib::GetGIFImage(aFolder + "loop.gif"));
        ASSERT_NE(aLooped, nullptr);
        EXPECT_EQ(aLooped->mBits[0], 0u);
    }

    struct Case
    {
        const char* mName;
        Bytes mBytes;
    };
    Bytes aWrongSignature = aGood;
    aWrongSignature[3] = '9';
    aWrongSignature[4] = '0';
    GifImage aHugeCodes = aBase;
    aHugeCodes.mMinCodeSize = 11;
    Bytes aCodeSize12 = MakeGif(EIGHT_COLOURS, {aHugeCodes}, false);
    aCodeSize12[6 + 7 + 24 + 10] = 12; // the minimum code size byte
    GifImage aWide = aBase;
    aWide.mWidth = 32768;
    GifImage aLying = aBase;
    aLying.mWidth = 32000;
    aLying.mHeight = 32000;
    const Case aCases[] = {
        {"wrong signature", aWrongSignature},
        {"trailer before any image", Bytes{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}},
        {"ends before any image", Bytes{'G', 'I', 'F', '8', '7', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"minimum code size 12", aCodeSize12},
        {"width 32768", MakeGif(EIGHT_COLOURS, {aWide}, false)},
        {"huge size from a few bytes", MakeGif(EIGHT_COLOURS, {aLying}, false)},
        {"empty", Bytes()},
    };
    for (const Case& c : aCases)
    {
        WriteFile(aFolder + "bad.gif", c.mBytes);
        Picture aBad(ImageLib::GetGIFImage(aFolder + "bad.gif"));
        EXPECT_EQ(aBad, nullptr) << c.mName;
    }
}

TEST(PngCodecTest, RoundTripAndSignificantBits)
{
    std::string aFolder = ScratchFolder("png1");
    WritePng(aFolder + "four.png", 2, 2, FOUR_PIXELS);
    Picture anImage(ImageLib::GetPNGImage(aFolder + "four.png"));
    ASSERT_NE(anImage, nullptr);
    EXPECT_EQ(PixelsOf(anImage.get()), FOUR_PIXELS);

    WritePng(aFolder + "one.png", 1, 1, {0x80FF0000});
    Bytes aFile = ReadFile(aFolder + "one.png");
    const unsigned char anSBit[] = {0, 0, 0, 4, 's', 'B', 'I', 'T', 8, 8, 8, 8};
    EXPECT_NE(std::search(aFile.begin(), aFile.end(), anSBit, anSBit + sizeof(anSBit)),
              aFile.end());
    // Colour type 6 (RGBA), bit depth 8, in the header chunk.
    EXPECT_EQ(aFile[24], 8);
    EXPECT_EQ(aFile[25], 6);
    anImage.reset(ImageLib::GetPNGImage(aFolder + "one.png"));
    ASSERT_NE(anImage, nullptr);
    EXPECT_EQ(anImage->mBits[0], 0x80FF0000u);

    EXPECT_FALSE(ImageLib::SavePNG(aFolder + "no/such/folder/x.png", anImage.get()));
    EXPECT_TRUE(ReadFile(aFolder + "no/such/folder/x.png").empty());
}

TEST(PngCodecTest, ExpandsOtherFormats)
{
    std::string aFolder = ScratchFolder("png2");
    struct Case
    {
        const char* mName;
        int mBitDepth, mColorType;
        bool mInterlaced;
        std::vector<uint8_t> mRows; // 3 x 2 pixels
        std::vector<uint32_t> mExpected;
    };
    const Case aCases[] = {
        {"16-bit RGBA", 16, PNG_COLOR_TYPE_RGB_ALPHA, false,
         {0x12, 0x00, 0x34, 0x00, 0x56, 0x00, 0xFF, 0xFF, 0xAB, 0xCD, 0, 0, 0, 0, 0x80, 0x00,
          0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
          1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0},
         {0xFF123456, 0x80AB0000, 0x00000000, 0xFFFFFFFF, 0x04010203, 0x08050607}},
        {"grey", 8, PNG_COLOR_TYPE_GRAY, false, {0, 0x80, 0xFF, 1, 2, 3},
         {0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFF010101, 0xFF020202, 0xFF030303}},
        {"grey with alpha", 8, PNG_COLOR_TYPE_GRAY_ALPHA, false,
         {0x40, 0x80, 0, 0, 0xFF, 0xFF, 1, 1, 2, 2, 3, 3},
         {0x80404040, 0x00000000, 0xFFFFFFFF, 0x01010101, 0x02020202, 0x03030303}},
        {"interlaced RGB", 8, PNG_COLOR_TYPE_RGB, true,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
         {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112}},
    };
    for (const Case& c : aCases)
    {
        WriteRawPng(aFolder + "raw.png", 3, 2, c.mBitDepth, c.mColorType, c.mInterlaced, c.mRows);
        Picture anImage(ImageLib::GetPNGImage(aFolder + "raw.png"));
        ASSERT_NE(anImage, nullptr) << c.mName;
        EXPECT_EQ(PixelsOf(anImage.get()), c.mExpected) << c.mName;
    }
}

TEST(PngCodecTest, DamagedFilesGiveNoPicture)
{
    std::string aFolder = ScratchFolder("png3");
    std::vector<uint32_t> aPixels(64 * 64, 0xFF336699);
    WritePng(aFolder + "good.png", 64, 64, aPixels);
    Bytes aGood = ReadFile(aFolder + "good.png");
    for (size_t aLength : {size_t(0), size_t(8), size_t(33), aGood.size() / 2, aGood.size() - 13})
    {
        WriteFile(aFolder + "cut.png", Bytes(aGood.begin(), aGood.begin() + aLength));
        Picture anImage(ImageLib::GetPNGImage(aFolder + "cut.png"));
        EXPECT_EQ(anImage, nullptr) << aLength;
    }
    Bytes aCorrupt = aGood;
    aCorrupt[40] ^= 0xFF; // inside the compressed data: the CRC fails
    WriteFile(aFolder + "corrupt.png", aCorrupt);
    EXPECT_EQ(Picture(ImageLib::GetPNGImage(aFolder + "corrupt.png")), nullptr);
}

std::vector<int> ZigZagToNatural()
{
    static const int NATURAL_ORDER[64] = {
        0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
        12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
        35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
        58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
    return std::vector<int>(NATURAL_ORDER, NATURAL_ORDER + 64);
}

TEST(JpegCodecTest, WriterTablesSamplingAndRoundTrip)
{
    std::string aFolder = ScratchFolder("jpeg1");
    std::vector<uint32_t> aPixels;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            aPixels.push_back(0x80000000u | (x * 16) << 16 | (y * 16) << 8 | 0x40);
    Picture aPicture(MakePicture(16, 16, aPixels));
    ASSERT_TRUE(ImageLib::SaveJPEG(aFolder + "grad.jpg", aPicture.get()));

    Bytes aFile = ReadFile(aFolder + "grad.jpg");
    const int LUMINANCE_ROW_9[64] = {2, 2, 2, 2, 3, 4,  5,  6,  2, 2, 2, 2, 3,  4,  5,  6,
                                     2, 2, 2, 2, 4, 5,  7,  9,  2, 2, 2, 4, 5,  7,  9,  12,
                                     3, 3, 4, 5, 8, 10, 12, 1,  4, 4, 5, 7, 10, 12, 12, 12,
                                     5, 5, 7, 9, 12, 12, 12, 12, 6, 6, 9, 12, 12, 12, 12, 12};
    const int CHROMINANCE_ROW_9[64] = {
        3,  3,  5,  9,  13, 15, 15, 15, 3,  4,  6,  11, 14, 12, 12, 12, 5,  6,  9,  14, 12, 12,
        12, 12, 9,  11, 14, 12, 12, 12, 12, 12, 13, 14, 12, 12, 12, 12, 12, 12, 15, 12, 12, 12,
        12, 12, 12, 12, 15, 12, 12, 12, 12, 12, 12, 12, 15, 12, 12, 12, 12, 12, 12, 12};
    std::vector<int> aNatural = ZigZagToNatural();
    int aTablesSeen = 0;
    bool sawFrame = false;
    for (size_t i = 2; i + 4 < aFile.size();)
    {
        ASSERT_EQ(aFile[i], 0xFF);
        int aMarker = aFile[i + 1];
        size_t aLength = (aFile[i + 2] << 8) | aFile[i + 3];
        if (aMarker == 0xDB)
        {
            for (size_t p = i + 4; p < i + 2 + aLength; p += 65)
            {
                int aTable = aFile[p] & 0x0F;
                const int* anExpected = aTable == 0 ? LUMINANCE_ROW_9 : CHROMINANCE_ROW_9;
                for (int k = 0; k < 64; k++)
                    EXPECT_EQ(aFile[p + 1 + k], anExpected[aNatural[k]]) << aTable << " " << k;
                aTablesSeen++;
            }
        }
        if (aMarker == 0xC0 || aMarker == 0xC1)
        {
            sawFrame = true;
            int aComponents = aFile[i + 9];
            ASSERT_EQ(aComponents, 3);
            for (int c = 0; c < 3; c++)
                EXPECT_EQ(aFile[i + 11 + 3 * c], 0x11) << c; // 1x1 sampling
        }
        if (aMarker == 0xDA)
            break;
        i += 2 + aLength;
    }
    EXPECT_EQ(aTablesSeen, 2);
    EXPECT_TRUE(sawFrame);

    Picture aBack(ImageLib::GetJPEGImage(aFolder + "grad.jpg"));
    ASSERT_NE(aBack, nullptr);
    ASSERT_EQ(aBack->mWidth, 16);
    for (size_t i = 0; i < aPixels.size(); i++)
    {
        uint32_t a = aPixels[i], b = aBack->mBits[i];
        ASSERT_EQ(b >> 24, 0xFFu) << i; // the alpha is lost
        for (int s = 0; s < 24; s += 8)
            ASSERT_NEAR(int((a >> s) & 0xFF), int((b >> s) & 0xFF), 6) << i;
    }
}

TEST(JpegCodecTest, ReaderCases)
{
    std::string aFolder = ScratchFolder("jpeg2");
    WriteRawJpeg(aFolder + "grey.jpg", 8, 8, 1, JCS_GRAYSCALE, std::vector<uint8_t>(64, 0x80));
    Picture anImage(ImageLib::GetJPEGImage(aFolder + "grey.jpg"));
    ASSERT_NE(anImage, nullptr);
    EXPECT_EQ(anImage->mBits[0], 0xFF808080u);
    EXPECT_EQ(anImage->mBits[63], 0xFF808080u);

    // Without its end-of-image marker the picture still decodes.
    Bytes aGrey = ReadFile(aFolder + "grey.jpg");
    WriteFile(aFolder + "noeoi.jpg", Bytes(aGrey.begin(), aGrey.end() - 2));
    anImage.reset(ImageLib::GetJPEGImage(aFolder + "noeoi.jpg"));
    ASSERT_NE(anImage, nullptr);
    EXPECT_EQ(anImage->mBits[0], 0xFF808080u);

    WriteRawJpeg(aFolder + "cmyk.jpg", 8, 8, 4, JCS_CMYK, std::vector<uint8_t>(256, 0x40));
    struct Case
    {
        const char* mName;
        Bytes mBytes;
    };
    const Case aCases[] = {
        {"empty", Bytes()},
        {"header only", Bytes(aGrey.begin(), aGrey.begin() + 20)},
        {"not a JPEG", Bytes{'h', 'e', 'l', 'l', 'o'}},
        {"four components", ReadFile(aFolder + "cmyk.jpg")},
    };
    for (const Case& c : aCases)
    {
        WriteFile(aFolder + "bad.jpg", c.mBytes);
        EXPECT_EQ(Picture(ImageLib::GetJPEGImage(aFolder + "bad.jpg")), nullptr) << c.mName;
    }
}

TEST(GetImageTest, ExtensionOrderAndCase)
{
    std::string aFolder = ScratchFolder("getimage1");
    WritePng(aFolder + "ball.png", 1, 1, {0xFF0000FF});
    GifImage aGif;
    aGif.mWidth = 1;
    aGif.mHeight = 1;
    aGif.mMinCodeSize = 2;
    aGif.mIndices = {1};
    WriteFile(aFolder + "ball.gif", MakeGif({0, 0x00FF00, 0, 0}, {aGif}));

    Picture anImage(ImageLib::GetImage(aFolder + "ball"));
    ASSERT_NE(anImage, nullptr);
    EXPECT_EQ(anImage->mBits[0], 0xFF0000FFu); // .png comes before .gif
    anImage.reset(ImageLib::GetImage(aFolder + "ball.GIF"));
    ASSERT_NE(anImage, nullptr);
    EXPECT_EQ(anImage->mBits[0], 0xFF00FF00u);
    anImage.reset(ImageLib::GetImage(aFolder + "ball.PNG"));
    ASSERT_NE(anImage, nullptr);
    EXPECT_EQ(anImage->mBits[0], 0xFF0000FFu);
    WriteTga(aFolder + "ball.tga", 1, 1, {0xFFFF0000});
    anImage.reset(ImageLib::GetImage(aFolder + "ball"));
    ASSERT_NE(anImage, nullptr);
    EXPECT_EQ(anImage->mBits[0], 0xFFFF0000u); // .tga first of all

    WriteFile(aFolder + "ball.bmp", Bytes(10, 0));
    EXPECT_EQ(Picture(ImageLib::GetImage(aFolder + "ball.bmp")), nullptr);
    // A dot in a folder name is no extension.
    _mkdir((aFolder + "v1.0").c_str());
    WritePng(aFolder + "v1.0/dot.png", 1, 1, {0xFF010203});
    EXPECT_NE(Picture(ImageLib::GetImage(aFolder + "v1.0/dot")), nullptr);
    // Without a codec library, JPEG 2000 names give nothing.
    WriteFile(aFolder + "x.j2k", Bytes(100, 0));
    EXPECT_EQ(Picture(ImageLib::GetImage(aFolder + "x.j2k")), nullptr);
}

TEST(GetImageTest, AlphaCompanions)
{
    std::string aFolder = ScratchFolder("alpha1");
    _mkdir((aFolder + "img").c_str());
    _mkdir(("_" + aFolder).c_str());
    _mkdir(("_" + aFolder + "img").c_str());
    const std::vector<uint32_t> aColours = {0xFF112233, 0xFF445566};
    const std::vector<uint32_t> anAlphas = {0xFF0000C0, 0x00FFFF10};

    // The companion beside the picture, with its own extension.
    WriteTga(aFolder + "img/pic.tga", 2, 1, aColours);
    WritePng(aFolder + "img/_pic.png", 2, 1, anAlphas);
    Picture anImage(ImageLib::GetImage(aFolder + "img/pic"));
    ASSERT_NE(anImage, nullptr);
    EXPECT_EQ(PixelsOf(anImage.get()), (std::vector<uint32_t>{0xC0112233, 0x10445566}));
    // Without the lookup the companion is not read.
    anImage.reset(ImageLib::GetImage(aFolder + "img/pic", false));
    EXPECT_EQ(PixelsOf(anImage.get()), aColours);

    // The companion as "_" + the whole path.
    WriteTga(aFolder + "img/other.tga", 2, 1, aColours);
    WritePng("_" + aFolder + "img/other.png", 2, 1, anAlphas);
    anImage.reset(ImageLib::GetImage(aFolder + "img/other"));
    ASSERT_NE(anImage, nullptr);
    EXPECT_EQ(PixelsOf(anImage.get()), (std::vector<uint32_t>{0xC0112233, 0x10445566}));

    // A companion of another size is ignored.
    WriteTga(aFolder + "img/sized.tga", 2, 1, aColours);
    WritePng(aFolder + "img/_sized.png", 1, 1, {0xFF000000});
    anImage.reset(ImageLib::GetImage(aFolder + "img/sized"));
    EXPECT_EQ(PixelsOf(anImage.get()), aColours);

    // Only the companion: its blue as alpha over the compose colour.
    WritePng(aFolder + "img/_lonely.png", 2, 1, anAlphas);
    ImageLib::gAlphaComposeColor = 0x00ABCDEF;
    anImage.reset(ImageLib::GetImage(aFolder + "img/lonely"));
    ImageLib::gAlphaComposeColor = 0xFFFFFF;
    ASSERT_NE(anImage, nullptr);
    EXPECT_EQ(PixelsOf(anImage.get()), (std::vector<uint32_t>{0xC0ABCDEF, 0x10ABCDEF}));

    EXPECT_EQ(Picture(ImageLib::GetImage(aFolder + "img/nothing")), nullptr);
}

TEST(ImageLibTest, PixelLimitRefusesHugePictures)
{
    EXPECT_EQ(Picture(ImageLib::MakeImage(0, 5)), nullptr);
    EXPECT_EQ(Picture(ImageLib::MakeImage(-1, 5)), nullptr);
    EXPECT_EQ(Picture(ImageLib::MakeImage(1 << 15, 1 << 15)), nullptr); // 2^30 pixels
    EXPECT_EQ(Picture(ImageLib::MakeImage(0x7FFFFFFFLL, 0x7FFFFFFFLL)), nullptr);
    EXPECT_NE(Picture(ImageLib::MakeImage(3, 5)), nullptr);
}

} // namespace
