// Loading the manifest's entries group by group (pictures through the
// shared-picture map and the asset cache, sounds into free sound ids, fonts),
// the getters and the freeing of groups.
#include "framework/app/ResourceManager.h"

#include <strings.h>

#include "framework/app/VeskAppBase.h"
#include "framework/display/DDImage.h"
#include "framework/display/SysFont.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/services/Common.h"
#include "framework/services/XMLParser.h"
#include "framework/sound/SoundManager.h"

namespace Vesk
{

bool NoCaseLess::operator()(const std::string& theLeft, const std::string& theRight) const
{
    return strcasecmp(theLeft.c_str(), theRight.c_str()) < 0;
}

void ResourceManager::SoundRes::ReleaseObject()
{
    if (mSoundId >= 0 && mApp && mApp->mSoundManager)
        mApp->mSoundManager->UnloadSound((unsigned int)mSoundId);
    mSoundId = -1;
}

void ResourceManager::FontRes::ReleaseObject()
{
    // The font of a legacy picture font draws from mImage: the font goes first.
    delete mFont;
    mFont = nullptr;
    delete mImage;
    mImage = nullptr;
}

ResourceManager::ResourceManager(VeskAppBase* theApp)
    : mXMLParser(nullptr), mHasFailed(false), mApp(theApp), mAllowMissingProgramResources(false),
      mAllowAlreadyDefinedResources(false), mHadAlreadyDefinedError(false), mCurResGroupList(nullptr)
{
}

ResourceManager::~ResourceManager()
{
    for (ResMap* map : {&mImageMap, &mSoundMap, &mFontMap})
    {
        for (auto& entry : *map)
        {
            entry.second->ReleaseObject();
            delete entry.second;
        }
        map->clear();
    }
    mResGroupMap.clear();
    mLoadedGroups.clear();
    mCurResGroupList = nullptr;
    delete mXMLParser;
}

void ResourceManager::BeginGroupLoad(const std::string& theGroup)
{
    mErrorText.clear();
    mHasFailed = false;
    mCurResGroup = theGroup;
    mCurResGroupList = &mResGroupMap[theGroup];
    mCurResGroupListItr = mCurResGroupList->begin();
}

bool ResourceManager::LoadNextInGroup()
{
    // 1.
    if (mHasFailed || !mCurResGroupList)
        return false;

    // 2.
    while (mCurResGroupListItr != mCurResGroupList->end())
    {
        BaseRes* res = *mCurResGroupListItr++;
        if (res->mFromProgram)
            continue;
        switch (res->mType)
        {
        case RESKIND_IMAGE:
        {
            ImageRes* image = static_cast<ImageRes*>(res);
            if (image->mImage.GetImage() == nullptr)
                return LoadImageEntry(image);
            break;
        }
        case RESKIND_SOUND:
        {
            SoundRes* sound = static_cast<SoundRes*>(res);
            if (sound->mSoundId == -1)
                return LoadSoundEntry(sound);
            break;
        }
        case RESKIND_FONT:
        {
            FontRes* font = static_cast<FontRes*>(res);
            if (font->mFont == nullptr)
                return LoadFontEntry(font);
            break;
        }
        }
    }

    // 3.
    return false;
}

bool ResourceManager::LoadGroup(const std::string& theGroup)
{
    mErrorText.clear();
    mHasFailed = false;
    if (mLoadedGroups.count(theGroup))
        return true;
    BeginGroupLoad(theGroup);
    while (LoadNextInGroup())
    {
    }
    if (mHasFailed)
        return false;
    mLoadedGroups.insert(theGroup);
    return true;
}

bool ResourceManager::LoadImageEntry(ImageRes* theRes)
{
    // 1. A cached picture is already prepared.
    std::string absolute = AbsolutePathOf(theRes->mPath);
    if (DDImage* cached = DDImage::LoadFromCache(absolute, "ResMan"))
    {
        theRes->mImage = mApp->PutSharedImage(theRes->mPath, theRes->mVariant, cached);
        OnEntryLoaded(theRes);
        return true;
    }

    // 2.
    ImageLib::gAlphaComposeColor = (uint32_t)theRes->mAlphaColor;
    bool writeToCache = mApp->mWriteToCache;
    mApp->mWriteToCache = false;
    bool isNew = false;
    SharedImageHandle handle = mApp->FindSharedImage(theRes->mPath, theRes->mVariant, &isNew);
    mApp->mWriteToCache = writeToCache;
    ImageLib::gAlphaComposeColor = 0xFFFFFF;
    MemoryImage* image = handle.GetImage();
    if (!image)
        return RecordError(FormatText("Failed to load image: %s", theRes->mPath.c_str()));

    // 3.
    if (isNew)
    {
        if (!theRes->mAlphaImage.empty() && !MergeAlphaImage(image, theRes))
            return false;
        if (!theRes->mAlphaGridImage.empty() && !MergeAlphaGrid(theRes, image))
            return false;
    }

    // 4.
    image->CommitBits();
    theRes->mImage = handle;

    // 5.
    image->mPurgeWanted = theRes->mPurgeBits;

    // 6.
    DDImage* surfaceImage = dynamic_cast<DDImage*>(handle.GetImage());
    if (theRes->mDDSurface)
    {
        image->CommitBits();
        if (!image->mHasAlpha)
        {
            if (surfaceImage)
                surfaceImage->mSurfaceBuilt = true;
            image->mPurgeWanted = true;
        }
    }

    // 7.
    if (theRes->mPalletize)
    {
        if (surfaceImage && surfaceImage->mSurface)
            image->mPalettizeWanted = true;
        else
            image->Palletize();
    }

    // 8.
    if (theRes->mA4R4G4B4)
        image->mTextureFlags |= TEXTURE_A4R4G4B4;
    if (theRes->mA8R8G8B8)
        image->mTextureFlags |= TEXTURE_A8R8G8B8;
    if (theRes->mMinimizeSubdivisions)
        image->mTextureFlags |= TEXTURE_MIN_SUBDIVIDE;

    // 9.
    if (theRes->mAnimInfo.mKind != ANIM_NONE)
    {
        delete image->mAnimation;
        image->mAnimation = new ImageAnimation(theRes->mAnimInfo);
    }
    image->mNumRows = theRes->mRows;
    image->mNumCols = theRes->mCols;

    // 10.
    if (image->mPurgeWanted)
        image->PurgeBits();

    // 11.
    if (surfaceImage)
        surfaceImage->StoreInCache(absolute, "ResMan");

    // 12.
    OnEntryLoaded(theRes);
    return true;
}

bool ResourceManager::MergeAlphaImage(MemoryImage* theImage, ImageRes* theRes)
{
    ImageLib::Image* alpha = ImageLib::GetImage(theRes->mAlphaImage, true);
    if (!alpha)
        return RecordError(FormatText("Failed to load image: %s", theRes->mAlphaImage.c_str()));
    bool ok = alpha->mWidth == theImage->mWidth && alpha->mHeight == theImage->mHeight;
    uint32_t* bits = ok ? theImage->GetPixels() : nullptr;
    if (ok && bits)
    {
        int count = theImage->mWidth * theImage->mHeight;
        for (int i = 0; i < count; ++i)
            bits[i] = (bits[i] & 0x00FFFFFF) | ((alpha->mBits[i] & 0xFF) << 24);
        theImage->MarkBitsChanged();
    }
    delete alpha;
    if (!ok)
        return RecordError(FormatText("AlphaImage size mismatch between %s and %s", theRes->mPath.c_str(),
                                      theRes->mAlphaImage.c_str()));
    return true;
}

bool ResourceManager::MergeAlphaGrid(ImageRes* theRes, MemoryImage* theImage)
{
    ImageLib::Image* grid = ImageLib::GetImage(theRes->mAlphaGridImage, true);
    if (!grid)
        return RecordError(FormatText("Failed to load image: %s", theRes->mAlphaGridImage.c_str()));
    int cols = theRes->mCols > 0 ? theRes->mCols : 1;
    int rows = theRes->mRows > 0 ? theRes->mRows : 1;
    int cellWidth = theImage->mWidth / cols;
    int cellHeight = theImage->mHeight / rows;
    bool ok = grid->mWidth == cellWidth && grid->mHeight == cellHeight;
    uint32_t* bits = ok ? theImage->GetPixels() : nullptr;
    if (ok && bits)
    {
        for (int cellY = 0; cellY < rows; ++cellY)
            for (int cellX = 0; cellX < cols; ++cellX)
                for (int y = 0; y < cellHeight; ++y)
                {
                    uint32_t* row =
                        bits + (size_t)(cellY * cellHeight + y) * theImage->mWidth + cellX * cellWidth;
                    const uint32_t* source = grid->mBits + (size_t)y * cellWidth;
                    for (int x = 0; x < cellWidth; ++x)
                        row[x] = (row[x] & 0x00FFFFFF) | ((source[x] & 0xFF) << 24);
                }
        theImage->MarkBitsChanged();
    }
    delete grid;
    if (!ok)
        return RecordError(FormatText("GridAlphaImage size mismatch between %s and %s", theRes->mPath.c_str(),
                                      theRes->mAlphaGridImage.c_str()));
    return true;
}

bool ResourceManager::LoadSoundEntry(SoundRes* theRes)
{
    // 1.
    SoundManager* sounds = mApp ? mApp->mSoundManager : nullptr;
    int id = sounds ? sounds->FindFreeSoundId() : -1;
    if (id < 0)
        return RecordError("Out of free sound ids");

    // 2.
    if (!sounds->LoadSound((unsigned int)id, theRes->mPath))
        return RecordError(FormatText("Failed to load sound: %s", theRes->mPath.c_str()));

    // 3.
    if (theRes->mVolume >= 0)
        sounds->SetSoundVolume((unsigned int)id, theRes->mVolume);
    if (theRes->mPanning != 0)
        sounds->SetSoundPan((unsigned int)id, theRes->mPanning);

    // 4.
    theRes->mSoundId = id;
    OnEntryLoaded(theRes);
    return true;
}

bool ResourceManager::LoadFontEntry(FontRes* theRes)
{
    Font* font = nullptr;
    ImageFont* imageFont = nullptr;
    if (theRes->mSysFont)
    {
        // 1. Windows 9x draws bold by overstriking.
        bool overstrike = IsWindows9x();
        SysFont* sysFont = new SysFont(theRes->mPath, theRes->mSize, theRes->mBold && !overstrike,
                                       theRes->mItalic, theRes->mUnderline);
        sysFont->mDropShadow = theRes->mShadow;
        sysFont->mOverstrikeBold = overstrike && theRes->mBold;
        font = sysFont;
    }
    else if (!theRes->mImagePath.empty())
    {
        // 2.
        DDImage* picture = mApp->ReadImageFile(theRes->mImagePath, true);
        if (!picture)
            return RecordError(FormatText("Failed to load image: %s", theRes->mImagePath.c_str()));
        delete theRes->mImage;
        theRes->mImage = picture;
        font = imageFont = new ImageFont(picture, theRes->mPath);
    }
    else if (theRes->mPath.compare(0, 5, "!ref:") == 0)
    {
        // 3.
        std::string refId = theRes->mPath.substr(5);
        Font* original = FindFont(refId);
        if (!original)
            return RecordError("Ref font not found: " + refId);
        font = original->Clone();
        imageFont = dynamic_cast<ImageFont*>(font);
    }
    else
    {
        // 4.
        std::string absolute = AbsolutePathOf(theRes->mPath);
        if (ImageFont* cached = ImageFont::ReadFromCache(absolute, "ResMan"))
        {
            theRes->mFont = cached;
            OnEntryLoaded(theRes);
            return true;
        }
        font = imageFont = new ImageFont(mApp, theRes->mPath);
        imageFont->WriteToCache(absolute, "ResMan");
    }

    // 5.
    if (imageFont)
    {
        if (!imageFont->mDescriptor || !imageFont->mDescriptor->mReady)
        {
            delete font;
            return RecordError(FormatText("Failed to load font: %s", theRes->mPath.c_str()));
        }
        if (!theRes->mTags.empty())
        {
            std::string word;
            for (size_t i = 0; i <= theRes->mTags.size(); ++i)
            {
                char c = i < theRes->mTags.size() ? theRes->mTags[i] : ',';
                if (c == ',' || c == ' ' || c == '\r' || c == '\n' || c == '\t')
                {
                    if (!word.empty())
                        imageFont->AddTag(word);
                    word.clear();
                }
                else
                    word += c;
            }
            imageFont->EnsureActiveLayers();
        }
    }

    // 6.
    theRes->mFont = font;
    OnEntryLoaded(theRes);
    return true;
}

Font* ResourceManager::FindFont(const std::string& theId)
{
    auto found = mFontMap.find(theId);
    return found == mFontMap.end() ? nullptr : static_cast<FontRes*>(found->second)->mFont;
}

SharedImageHandle ResourceManager::ImageOrThrow(const std::string& theId)
{
    auto found = mImageMap.find(theId);
    if (found != mImageMap.end())
    {
        ImageRes* res = static_cast<ImageRes*>(found->second);
        if (res->mImage.GetImage())
            return res->mImage;
        if (res->mFromProgram && mAllowMissingProgramResources)
            return SharedImageHandle();
    }
    RecordError(FormatText("Image resource not found: %s", theId.c_str()));
    throw ResourceManagerException(ErrorText());
}

int ResourceManager::SoundOrThrow(const std::string& theId)
{
    auto found = mSoundMap.find(theId);
    if (found != mSoundMap.end())
    {
        SoundRes* res = static_cast<SoundRes*>(found->second);
        if (res->mSoundId != -1)
            return res->mSoundId;
        if (res->mFromProgram && mAllowMissingProgramResources)
            return -1;
    }
    RecordError(FormatText("Sound resource not found: %s", theId.c_str()));
    throw ResourceManagerException(ErrorText());
}

Font* ResourceManager::FontOrThrow(const std::string& theId)
{
    auto found = mFontMap.find(theId);
    if (found != mFontMap.end())
    {
        FontRes* res = static_cast<FontRes*>(found->second);
        if (res->mFont)
            return res->mFont;
        if (res->mFromProgram && mAllowMissingProgramResources)
            return nullptr;
    }
    RecordError(FormatText("Font resource not found: %s", theId.c_str()));
    throw ResourceManagerException(ErrorText());
}

void ResourceManager::FreeMapEntries(ResMap& theMap, const std::string& theGroup)
{
    for (auto& entry : theMap)
        if (theGroup.empty() || entry.second->mResGroup == theGroup)
            entry.second->ReleaseObject();
}

void ResourceManager::FreeGroup(const std::string& theGroup)
{
    FreeMapEntries(mImageMap, theGroup);
    FreeMapEntries(mSoundMap, theGroup);
    FreeMapEntries(mFontMap, theGroup);
    mLoadedGroups.erase(theGroup);
}

} // namespace Vesk
