// A MemoryImage whose picture can also live in a DirectDraw surface in the
// display's pixel layout. The surface and the software copies are kept
// consistent: a surface is built from the pixels (transparency carried by a
// source colour key) and read back when the pixels are needed again.
#pragma once

#include <ddraw.h>

#include <string>

#include "framework/graphics/MemoryImage.h"

namespace Vesk
{
class DDInterface;

class DDImage : public MemoryImage
{
public:
    DDInterface* mDisplay;
    IDirectDrawSurface* mSurface;
    bool mSurfaceAdopted;
    bool mNoLock;
    bool mWantVideoMemory;
    bool mKeyFromTopLeft;
    bool mSurfaceBuilt;
    int mLockCount;
    DDSURFACEDESC mSurfaceDesc;
    // mChangeCount when the 32-bit pixels last matched the surface
    int mBitsSyncCount;

public:
    explicit DDImage(DDInterface* theDisplay);
    DDImage();
    DDImage(const DDImage&) = delete;
    DDImage& operator=(const DDImage&) = delete;
    ~DDImage() override;

    // Overrides of the MemoryImage operations.
    void PurgeBits() override;
    void DeleteDerivedData() override;
    void Reinitialise() override;
    void MarkBitsChanged() override;
    void CommitBits() override;
    void DeleteNativeData() override;
    void CreateEmpty(int theWidth, int theHeight) override;
    uint32_t* GetPixels() override;
    bool Palletize() override;

    // Operations added by DDImage.
    virtual void PreferVideoMemory(bool wanted);
    virtual bool BuildKeyedSurface();
    virtual bool AcquireSurfaceLock();
    virtual bool ReleaseSurfaceLock();
    virtual HRESULT AttachSurface(IDirectDrawSurface* theSurface);
    virtual void StoreInCache(const std::string& thePath, const std::string& theName);

    static DDImage* LoadFromCache(const std::string& thePath, const std::string& theName);
    // The file patterns a picture read from thePath depends on.
    static std::string CachePatterns(const std::string& thePath);

    bool IsOn3DScreen() const;
    static bool IsImageOn3DScreen(Image* theImage);
    bool BuildSurface();
    IDirectDrawSurface* EnsureSurface();
    void ReleaseSurface();
    void DiscardPixelCopies();
    // Writes the 32-bit pixels into the surface when software drawing
    // changed them since they last matched it (the display calls it before
    // it shows a picture it drew in software).
    void CommitBitsToSurface();

private:
    void InitSurfaceMembers();
    uint32_t ConvertToSurface(uint32_t thePixel) const;
};
}
