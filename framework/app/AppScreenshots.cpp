// Screenshots of the drawing surface as numbered PNG files, the picture
// dump with its HTML overview of what every live picture costs, and the
// load-progress query.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "framework/app/VeskAppBase.h"
#include "framework/display/D3DInterface.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/display/DisplayLockGuard.h"
#include "framework/graphics/ImageLib.h"
#include "framework/services/Common.h"

namespace Vesk
{

namespace
{
const int kThumbnailSize = 64;

// What one picture holds, in bytes, part by part.
struct PictureCost
{
    MemoryImage* mImage = nullptr;
    int mBits = 0;
    int mPalette = 0;
    int mSurface = 0;
    int mTexture = 0;
    int mNativeAlpha = 0;
    int mRLAlpha = 0;
    int mRLAdditive = 0;

    int Total() const { return mBits + mPalette + mSurface + mTexture + mNativeAlpha + mRLAlpha + mRLAdditive; }
    PictureCost& operator+=(const PictureCost& theOther)
    {
        mBits += theOther.mBits;
        mPalette += theOther.mPalette;
        mSurface += theOther.mSurface;
        mTexture += theOther.mTexture;
        mNativeAlpha += theOther.mNativeAlpha;
        mRLAlpha += theOther.mRLAlpha;
        mRLAdditive += theOther.mRLAdditive;
        return *this;
    }
};

// The texture record's bytes and its format's name in the dump.
int TextureBytes(const MemoryImage* theImage)
{
    return theImage->mTextureData ? theImage->mTextureData->mTextureMemory : 0;
}

const char* TextureFormatName(const MemoryImage* theImage)
{
    switch (theImage->mTextureData ? theImage->mTextureData->mFormat : 0)
    {
    case TEXFMT_A8R8G8B8:
        return "A8R8G8B8";
    case TEXFMT_A4R4G4B4:
        return "A4R4G4B4";
    case TEXFMT_R5G6B5:
        return "R5G6B5";
    case TEXFMT_PALETTE8:
        return "Palette8";
    default:
        return "";
    }
}

PictureCost CostOf(MemoryImage* theImage)
{
    PictureCost aCost;
    aCost.mImage = theImage;
    int aPixels = theImage->mWidth * theImage->mHeight;
    bool isPalettized = theImage->mPaletteIndices != nullptr;
    DDImage* aSurfaceImage = dynamic_cast<DDImage*>(theImage);
    aCost.mBits = theImage->mBits ? 4 * aPixels : 0;
    aCost.mPalette = isPalettized ? aPixels + 1024 : 0;
    aCost.mSurface = aSurfaceImage && aSurfaceImage->mSurface ? 4 * aPixels : 0;
    aCost.mTexture = TextureBytes(theImage);
    aCost.mNativeAlpha = theImage->mNativeAlphaData ? (isPalettized ? 1024 : 4 * aPixels) : 0;
    aCost.mRLAlpha = theImage->mRLAlphaData ? aPixels : 0;
    aCost.mRLAdditive = theImage->mRLAdditiveData ? aPixels : 0;
    return aCost;
}

// "<TD>" + label + "<BR>" + bytes + "</TD>", or an empty cell.
std::string SizeCell(const char* theLabel, int theBytes)
{
    if (theBytes == 0)
        return "<TD>&nbsp;</TD>\n";
    return std::string("<TD>") + theLabel + "<BR>" + GroupThousands(theBytes) + "</TD>\n";
}

std::string FlagCell(const char* theLabel, bool isSet)
{
    return std::string("<TD>") + (isSet ? theLabel : "&nbsp;") + "</TD>\n";
}

// The picture's 32-bit pixels as a picture of the encoders, or null.
std::unique_ptr<ImageLib::Image> EncoderPicture(const uint32_t* theBits, int theWidth, int theHeight)
{
    if (theBits == nullptr || theWidth <= 0 || theHeight <= 0)
        return nullptr;
    std::unique_ptr<ImageLib::Image> aPicture(ImageLib::MakeImage(theWidth, theHeight));
    if (aPicture)
        std::memcpy(aPicture->mBits, theBits, static_cast<size_t>(theWidth) * theHeight * 4);
    return aPicture;
}

// Nearest sampling at pixel centres.
std::unique_ptr<ImageLib::Image> Thumbnail(const uint32_t* theBits, int theWidth, int theHeight)
{
    if (theBits == nullptr || theWidth <= 0 || theHeight <= 0)
        return nullptr;
    std::unique_ptr<ImageLib::Image> aThumb(ImageLib::MakeImage(kThumbnailSize, kThumbnailSize));
    if (!aThumb)
        return nullptr;
    for (int y = 0; y < kThumbnailSize; ++y)
    {
        int aSourceY = static_cast<int>((y + 0.5) * theHeight) / kThumbnailSize;
        for (int x = 0; x < kThumbnailSize; ++x)
        {
            int aSourceX = static_cast<int>((x + 0.5) * theWidth) / kThumbnailSize;
            aThumb->mBits[y * kThumbnailSize + x] = theBits[static_cast<size_t>(aSourceY) * theWidth + aSourceX];
        }
    }
    return aThumb;
}
} // namespace

void VeskAppBase::SaveScreenshot()
{
    if (!mDisplay || !mDisplay->mDrawSurface)
        return;
    std::string aFolder = GetWritableDataFolder() + "_screenshots";
    MakeDirectoryPath(aFolder);
    aFolder += "/";

    int aLargest = 0;
    WIN32_FIND_DATAA aData;
    HANDLE aSearch = FindFirstFileA((aFolder + "*.png").c_str(), &aData);
    if (aSearch != INVALID_HANDLE_VALUE)
    {
        do
        {
            int aNumber = 0;
            if (std::sscanf(aData.cFileName, "image%d.png", &aNumber) == 1 && aNumber > aLargest)
                aLargest = aNumber;
        } while (FindNextFileA(aSearch, &aData));
        FindClose(aSearch);
    }
    std::string aTarget = aFolder + "image" + std::to_string(aLargest + 1) + ".png";

    std::unique_ptr<ImageLib::Image> aPicture;
    {
        CriticalLockGuard aGuard(mDisplay->mDisplayLock);
        // the surface is lent to a picture of its own for the reading
        IDirectDrawSurface* aSurface = mDisplay->mDrawSurface;
        mDisplay->mDrawSurface = nullptr;
        {
            DDImage aReader(mDisplay);
            if (SUCCEEDED(aReader.AttachSurface(aSurface)))
            {
                aPicture = EncoderPicture(aReader.GetPixels(), aReader.mWidth, aReader.mHeight);
                aReader.ReleaseSurface();
            }
        }
        mDisplay->mDrawSurface = aSurface;
    }
    if (!aPicture)
        return;
    ImageLib::SavePNG(aTarget, aPicture.get());
    ResetUpdateClock();
}

void VeskAppBase::DumpImages()
{
    std::string aFolder = GetWritableDataFolder() + "_dump";
    DeleteFolderTree(aFolder);
    // a folder just removed may still be in the way for a moment
    while (_mkdir(aFolder.c_str()) == 0)
        Sleep(100);
    aFolder += "\\";

    FILE* aFile = win_fopen((aFolder + "imagelist.html").c_str(), "wt");
    if (!aFile)
        return;
    std::time_t aNow = std::time(nullptr);
    std::fprintf(aFile, "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>%s</B></FONT><BR>\n",
                 std::asctime(std::localtime(&aNow)));

    DisplayLockGuard aGuard(mDisplay);
    std::vector<PictureCost> aCosts;
    PictureCost aTotals;
    for (MemoryImage* anImage : mImageSet)
    {
        aCosts.push_back(CostOf(anImage));
        aTotals += aCosts.back();
    }
    std::stable_sort(aCosts.begin(), aCosts.end(),
                     [](const PictureCost& a, const PictureCost& b) { return a.Total() > b.Total(); });

    std::fprintf(aFile, "Total Image Allocation: %s bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>",
                 GroupThousands(aTotals.Total()).c_str());
    for (size_t n = 0; n < aCosts.size(); ++n)
    {
        const PictureCost& aCost = aCosts[n];
        MemoryImage* anImage = aCost.mImage;
        char aName[32];
        std::string aRow = "<TR>\n";
        std::snprintf(aName, sizeof aName, "img%04d.png", static_cast<int>(n));
        std::string anImageName = aName;
        std::snprintf(aName, sizeof aName, "thumb%04d.jpg", static_cast<int>(n));
        std::string aThumbName = aName;
        aRow += "<TD><A HREF=" + anImageName + "><IMG SRC=" + aThumbName + " WIDTH=" +
                std::to_string(kThumbnailSize) + " HEIGHT=" + std::to_string(kThumbnailSize) + "></A></TD>\n";
        aRow += "<TD ALIGN=RIGHT>" + std::to_string(anImage->mWidth) + " x " + std::to_string(anImage->mHeight) +
                "<BR>" + GroupThousands(aCost.Total()) + " bytes</TD>\n";
        aRow += SizeCell("mBits", aCost.mBits);
        aRow += SizeCell("Palletized", aCost.mPalette);
        aRow += SizeCell("DDSurface", aCost.mSurface);
        if (aCost.mTexture != 0)
            aRow += std::string("<TD>Texture<BR>") + TextureFormatName(anImage) + "<BR>" +
                    GroupThousands(aCost.mTexture) + "</TD>\n";
        else
            aRow += "<TD>&nbsp;</TD>\n";
        aRow += FlagCell("Volatile", anImage->mIsVolatile);
        aRow += FlagCell("Forced", anImage->mForcedMode);
        aRow += FlagCell("HasAlpha", anImage->mHasAlpha);
        aRow += FlagCell("HasTrans", anImage->mHasTrans);
        aRow += SizeCell("NativeAlpha", aCost.mNativeAlpha);
        aRow += SizeCell("RLAlpha", aCost.mRLAlpha);
        aRow += SizeCell("RLAdditive", aCost.mRLAdditive);
        aRow += "<TD>" + (anImage->mFilePath.empty() ? std::string("&nbsp;") : anImage->mFilePath) + "</TD>\n";
        aRow += "</TR>\n";
        std::fputs(aRow.c_str(), aFile);

        MemoryImage aCopy(*anImage);
        const uint32_t* aBits = aCopy.GetPixels();
        if (auto aThumb = Thumbnail(aBits, aCopy.mWidth, aCopy.mHeight))
            ImageLib::SaveJPEG(aFolder + aThumbName, aThumb.get());
        if (auto aWhole = EncoderPicture(aBits, aCopy.mWidth, aCopy.mHeight))
            ImageLib::SavePNG(aFolder + anImageName, aWhole.get());
    }
    std::string aRow = "<TR>\n<TD>Totals</TD>\n";
    for (int aBytes : {aTotals.Total(), aTotals.mBits, aTotals.mPalette, aTotals.mSurface, aTotals.mTexture})
        aRow += "<TD>" + GroupThousands(aBytes) + "</TD>\n";
    for (int i = 0; i < 4; ++i)
        aRow += "<TD>&nbsp;</TD>\n";
    for (int aBytes : {aTotals.mNativeAlpha, aTotals.mRLAlpha, aTotals.mRLAdditive})
        aRow += "<TD>" + GroupThousands(aBytes) + "</TD>\n";
    aRow += "<TD>&nbsp;</TD>\n</TR>\n";
    std::fputs(aRow.c_str(), aFile);
    std::fputs("</TABLE></CENTER></BODY></HTML>\n", aFile);
    std::fclose(aFile);
}

double VeskAppBase::GetLoadProgress()
{
    // Nothing counts the loading tasks, so progress jumps from 0 to 1.
    return mLoadingDone ? 1.0 : 0.0;
}

} // namespace Vesk
