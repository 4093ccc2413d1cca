// A counted reference to an entry of the application's shared-picture map,
// or the holder of a private picture (not counted).
#pragma once

namespace Vesk
{

class DDImage;
class MemoryImage;
struct SharedImage;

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
    DDImage* GetDDImage() const;
    operator MemoryImage*() const { return GetImage(); }
};

} // namespace Vesk
