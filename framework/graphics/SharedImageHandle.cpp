// A counted use of an entry of the application's shared-picture map; the
// last use to go marks the map for the next purge. A handle can instead
// hold a private picture, which it deletes when it owns it.
#include "framework/graphics/SharedImageHandle.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PictureHost.h"

namespace Vesk
{

SharedImageHandle::SharedImageHandle() : mSharedImage(nullptr), mUnsharedImage(nullptr), mOwnsUnshared(false)
{
}

SharedImageHandle::SharedImageHandle(const SharedImageHandle& theOther) : SharedImageHandle()
{
    *this = theOther;
}

SharedImageHandle::~SharedImageHandle()
{
    Release();
}

void SharedImageHandle::Release()
{
    if (mSharedImage && --mSharedImage->mRefCount == 0 && gPictureHost)
        gPictureHost->SharedImageUnused();
    mSharedImage = nullptr;
    if (mOwnsUnshared)
        delete mUnsharedImage;
    mUnsharedImage = nullptr;
    mOwnsUnshared = false;
}

SharedImageHandle& SharedImageHandle::operator=(const SharedImageHandle& theOther)
{
    if (this == &theOther)
        return *this;
    if (theOther.mSharedImage)
        return *this = theOther.mSharedImage;
    // A private picture stays with the handle that owns it.
    Release();
    mUnsharedImage = theOther.mUnsharedImage;
    return *this;
}

SharedImageHandle& SharedImageHandle::operator=(SharedImage* theSharedImage)
{
    if (theSharedImage)
        ++theSharedImage->mRefCount;
    Release();
    mSharedImage = theSharedImage;
    return *this;
}

SharedImageHandle& SharedImageHandle::operator=(MemoryImage* theImage)
{
    Release();
    mUnsharedImage = theImage;
    mOwnsUnshared = true;
    return *this;
}

MemoryImage* SharedImageHandle::GetImage() const
{
    if (mSharedImage)
        return mSharedImage->mImage;
    return mUnsharedImage;
}

} // namespace Vesk
