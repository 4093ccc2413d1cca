// A counted reference to an entry of the application's shared-picture map,
// or the holder of a private picture (not counted).
#pragma once

namespace Vesk
{

class MemoryImage;

// An entry of the application's shared-picture map.
struct SharedImage
{
    MemoryImage* mImage = nullptr;
    int mRefCount = 0;
    // the inserting caller is still reading the picture; others wait
    bool mLoading = false;
};

class SharedImageHandle
{
public:
    SharedImage* mSharedImage;
    MemoryImage* mUnsharedImage;
    bool mOwnsUnshared;

public:
    SharedImageHandle();
    SharedImageHandle(const SharedImageHandle& theOther);
    ~SharedImageHandle();

    void Release();

    SharedImageHandle& operator=(const SharedImageHandle& theOther);
    SharedImageHandle& operator=(SharedImage* theSharedImage);
    SharedImageHandle& operator=(MemoryImage* theImage);

    MemoryImage* GetImage() const;
    operator MemoryImage*() const { return GetImage(); }
};

} // namespace Vesk
