// The application object as registry of every live picture, owner of the
// shared-picture map, reader of picture files, switch between 3D and 2D
// drawing, and its two sound shortcuts. Picture bookkeeping is guarded by
// the display lock, since the loading thread makes pictures while the main
// thread draws.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "framework/app/VeskAppBase.h"
#include "framework/display/D3DTester.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"
#include "framework/display/DisplayLockGuard.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageLib.h"
#include "framework/services/Common.h"
#include "framework/sound/SoundInstance.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"

namespace Vesk
{

namespace
{
// A shared entry stays "loading" while the caller that inserted it reads
// its file outside the display lock; anyone else who finds the entry then
// waits here instead of taking the picture before it exists.
std::mutex gLoadingLock;
std::condition_variable gLoadingDone;

void WaitUntilLoaded(const SharedImage* theEntry)
{
    std::unique_lock<std::mutex> lock(gLoadingLock);
    gLoadingDone.wait(lock, [theEntry] { return !theEntry->mLoading; });
}

void FinishLoading(SharedImage* theEntry, DDImage* theImage)
{
    {
        std::lock_guard<std::mutex> lock(gLoadingLock);
        theEntry->mImage = theImage;
        theEntry->mLoading = false;
    }
    gLoadingDone.notify_all();
}
} // namespace

void VeskAppBase::RegisterImage(MemoryImage* theImage)
{
    DisplayLockGuard lock(mDisplay);
    mImageSet.insert(theImage);
}

void VeskAppBase::UnregisterImage(MemoryImage* theImage)
{
    {
        DisplayLockGuard lock(mDisplay);
        mImageSet.erase(theImage);
    }
    Drop3DData(theImage);
}

void VeskAppBase::Drop3DData(MemoryImage* theImage)
{
    if (mDisplay)
        mDisplay->ForgetTexture(theImage);
}

void VeskAppBase::ReinitAllImages()
{
    DisplayLockGuard lock(mDisplay);
    for (MemoryImage* image : mImageSet)
        image->Reinitialise();
}

void VeskAppBase::DropImagesNativeData()
{
    DisplayLockGuard lock(mDisplay);
    for (MemoryImage* image : mImageSet)
        image->DeleteNativeData();
}

void VeskAppBase::DropImagesExtraData()
{
    DisplayLockGuard lock(mDisplay);
    for (MemoryImage* image : mImageSet)
        image->DeleteDerivedData();
}

DDImage* VeskAppBase::ReadImageFile(const std::string& theFileName, bool commitBits)
{
    std::string absolute = AbsolutePathOf(theFileName);
    if (DDImage* cached = DDImage::LoadFromCache(absolute, "GetImage"))
        return cached;
    ImageLib::Image* decoded = ImageLib::GetImage(theFileName, true);
    if (!decoded)
        return nullptr;
    DDImage* image = new DDImage(mDisplay);
    image->mFilePath = theFileName;
    image->SetPixels(decoded->mBits, decoded->mWidth, decoded->mHeight, commitBits);
    delete decoded;
    if (mWriteToCache)
        image->StoreInCache(absolute, "GetImage");
    return image;
}

DDImage* VeskAppBase::DuplicateImageRect(Image* theImage, const Rect& theRect)
{
    DDImage* copy = new DDImage(mDisplay);
    copy->CreateEmpty(theRect.mWidth, theRect.mHeight);
    Graphics g(copy);
    g.DrawImageAt(theImage, -theRect.mX, -theRect.mY);
    copy->CopyAnimationFrom(*theImage);
    return copy;
}

DDImage* VeskAppBase::DuplicateImage(Image* theImage)
{
    return DuplicateImageRect(theImage, Rect(0, 0, theImage->mWidth, theImage->mHeight));
}

SharedImageHandle VeskAppBase::PutSharedImage(const std::string& theFileName, const std::string& theVariant,
                                              DDImage* theImage, bool* isNew)
{
    SharedImageHandle handle;
    SharedImage* entry;
    bool created;
    {
        DisplayLockGuard lock(mDisplay);
        SharedImageKey key(UppercaseOf(theFileName), UppercaseOf(theVariant));
        auto inserted = mSharedImageMap.insert(std::make_pair(key, SharedImage()));
        created = inserted.second;
        entry = &inserted.first->second;
        if (created)
            entry->mImage = theImage;
        handle = entry;
    }
    if (isNew)
        *isNew = created;
    if (!created)
        WaitUntilLoaded(entry);
    return handle;
}

SharedImageHandle VeskAppBase::FindSharedImage(const std::string& theFileName, const std::string& theVariant,
                                               bool* isNew)
{
    SharedImageHandle handle;
    bool created;
    SharedImage* entry;
    {
        DisplayLockGuard lock(mDisplay);
        SharedImageKey key(UppercaseOf(theFileName), UppercaseOf(theVariant));
        auto inserted = mSharedImageMap.insert(std::make_pair(key, SharedImage()));
        created = inserted.second;
        entry = &inserted.first->second;
        if (created)
            entry->mLoading = true;
        handle = entry;
    }
    if (isNew)
        *isNew = created;
    // The file is read outside the lock; only the inserting caller reads it.
    if (!created)
        WaitUntilLoaded(entry);
    else
    {
        DDImage* image = nullptr;
        try
        {
            if (!theFileName.empty() && theFileName[0] == '!')
                image = new DDImage(mDisplay);
            else
                image = ReadImageFile(theFileName, false);
        }
        catch (...)
        {
            FinishLoading(entry, nullptr);
            throw;
        }
        FinishLoading(entry, image);
    }
    return handle;
}

void VeskAppBase::PurgeUnusedSharedImages()
{
    DisplayLockGuard lock(mDisplay);
    if (!mSharedImagesDirty)
        return;
    for (auto it = mSharedImageMap.begin(); it != mSharedImageMap.end();)
    {
        if (it->second.mRefCount == 0)
        {
            delete it->second.mImage;
            it = mSharedImageMap.erase(it);
        }
        else
            ++it;
    }
    mSharedImagesDirty = false;
}

void VeskAppBase::DeleteSharedImages()
{
    DisplayLockGuard lock(mDisplay);
    for (auto& entry : mSharedImageMap)
    {
        delete entry.second.mImage;
        entry.second.mImage = nullptr;
    }
    mSharedImageMap.clear();
}

bool VeskAppBase::Is3DOn()
{
    return mDisplay && mDisplay->mIs3D;
}

bool VeskAppBase::Is3DSupported()
{
    return mDisplay && mDisplay->mD3DTester && mDisplay->mD3DTester->mFailureReason.empty();
}

bool VeskAppBase::Is3DRecommended()
{
    return mDisplay && mDisplay->mD3DTester && mDisplay->mD3DTester->mFailureReason.empty() &&
           mDisplay->mD3DTester->mWarning.empty();
}

void VeskAppBase::Set3DMode(bool is3D, bool reinitialise)
{
    if (!mDisplay || mDisplay->mIs3D == is3D)
        return;
    m3DChangedThisRun = true;
    mDisplay->mIs3D = is3D;
    if (!reinitialise)
        return;
    int result = InitDisplay();
    if (result != RESULT_OK)
    {
        if (is3D)
        {
            Set3DMode(false, true);
            return;
        }
        ShowError(PropertyText("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") +
                  DDInterface::DescribeResult(result) + " " + mDisplay->mErrorText);
        ExitProcessClean(kExitStartFailed);
    }
    ReinitAllImages();
    mWidgetManager->mScreenImage = mDisplay->GetFrameImage();
    mWidgetManager->DirtyAll();
}

void VeskAppBase::PlaySoundOnce(int theSoundId)
{
    if (!mSoundManager)
        return;
    if (SoundInstance* instance = mSoundManager->NewSoundInstance(theSoundId))
        instance->Play(false, true);
}

void VeskAppBase::PlaySoundPanned(int theSoundId, int thePan)
{
    if (!mSoundManager)
        return;
    if (SoundInstance* instance = mSoundManager->NewSoundInstance(theSoundId))
    {
        instance->SetPan(thePan);
        instance->Play(false, true);
    }
}

NativeDisplay* VeskAppBase::ScreenLayout()
{
    return mDisplay;
}

SharedImageHandle VeskAppBase::LoadGlyphSheet(const std::string& thePath)
{
    // The glyph picture goes to the cache in palette form below, not as
    // ReadImageFile would store it.
    bool writeToCache = mWriteToCache;
    mWriteToCache = false;
    bool isNew = false;
    SharedImageHandle handle = FindSharedImage(thePath, "", &isNew);
    mWriteToCache = writeToCache;

    MemoryImage* picture = handle.GetImage();
    if (picture && isNew)
    {
        picture->Palletize();
        if (DDImage* surfacePicture = dynamic_cast<DDImage*>(picture))
            surfacePicture->StoreInCache(AbsolutePathOf(thePath), "GetImage");
    }
    return handle;
}

MemoryImage* VeskAppBase::CopyPicture(MemoryImage* theImage)
{
    return DuplicateImage(theImage);
}

Image* VeskAppBase::ScreenImage()
{
    return mWidgetManager ? mWidgetManager->mScreenImage : nullptr;
}

} // namespace Vesk
