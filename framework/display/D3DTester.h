// The 3D capability test and its verdict: a failure reason (empty when 3D
// is usable) and a warning (empty when it is also recommended). It names
// the card, checks video memory, reuses a verdict cached under the
// "Test3D" settings key, and otherwise draws five blend tests whose pixels
// it reads back.
#pragma once

#include <d3d.h>

#include <exception>
#include <string>

#include "framework/display/D3DTestImage.h"

namespace Vesk
{
class DisplayHost;

class TestException : public std::exception
{
public:
    explicit TestException(const std::string& theText) : mText(theText) {}
    const char* what() const noexcept override { return mText.c_str(); }

    std::string mText;
};

// The test textures are A8R8G8B8 (else A4R4G4B4).
extern bool gTest8888;


class D3DTester
{
public:
    IDirectDraw7* mDirectDraw;
    IDirectDrawSurface7* mRenderTarget;
    IDirectDrawSurface7* mTexture1;
    IDirectDrawSurface7* mTexture2;
    IDirect3D7* mDirect3D;
    IDirect3DDevice7* mDevice;
    HKEY mRegistryKey;
    GUID mDeviceGUID;
    std::string mDriverName;
    std::string mDescription;
    D3DTestImage mTestImage;
    std::string mFailureReason;
    std::string mWarning;
    int mMinVidMemory;
    int mRecVidMemory;
    bool mUseRegistry;
    bool mStoreResult;
    bool mFresh;
    int mDriverYear;
    DisplayHost* mApp; // settings key and demo exchange; gDisplayHost when null

public:
    D3DTester();
    virtual ~D3DTester();
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;

    void SetVideoMemoryLimits(int theMinimum, int theRecommended);
    void Test(IDirectDraw7* theDirectDraw, HWND theWindow);

    // The display's names for the same steps.
    void SetVidMemoryConstraints(int theMinimum, int theRecommended) { SetVideoMemoryLimits(theMinimum, theRecommended); }
    void TestD3D(DisplayHost* theApp, IDirectDraw7* theDirectDraw, HWND theWindow)
    {
        mApp = theApp;
        Test(theDirectDraw, theWindow);
    }
    // True when this run made a fresh verdict (none was cached).
    bool RanAfresh() const { return mFresh; }

    static int HighestBit(DWORD theMask);
    static int ColorDistanceSquared(uint32_t theFirst, uint32_t theSecond);
    static void CopyLockedSurface32(D3DTestImage& theImage, const DDSURFACEDESC2& theDesc);
    static void CopyLockedSurface16(D3DTestImage& theImage, const DDSURFACEDESC2& theDesc);
    static bool ProbeAdapterD3D8(std::string& theDescription, std::string& theDriverName, GUID& theGUID);

    bool Prepare(IDirectDraw7* theDirectDraw, HWND theWindow);
    bool RunRenderTests();
    bool TestAlphaBlend();
    bool TestAdditiveBlend();
    bool TestAlphaAddBlend();
    bool TestAlphaModulatedBlend();
    bool TestClipping();
    bool LoadCachedResult();
    void StoreResult();
    bool IsCardAccepted(const std::string& theDescription);
    // The list file opened and theDescription matched one of its entries;
    // theOpened tells whether the file was there.
    bool ListMatches(const char* theFileName, const std::string& theDescription, bool& theOpened);
    void ReadBack();
    void DrawTestImage(IDirectDrawSurface7* theTexture, D3DTestImage& theImage, IDirect3DDevice7* theDevice, int theX,
                       int theY, DWORD theColor);
    void DrawTile(IDirectDrawSurface7* theTexture, D3DTestImage& theImage, int theTileX, int theTileY,
                  IDirect3DDevice7* theDevice, int theX, int theY, DWORD theColor);
    void UploadTile(IDirectDrawSurface7* theTexture, D3DTestImage& theImage, int theTileX, int theTileY);
    // 0 all pixels within the tolerance and equal, 1 within but not
    // uniform, 2 some pixel missed.
    int CheckCorner(uint32_t theExpected);
    int CountStripeMisses();
    void ReleaseTestObjects();
    bool SetFailure(const std::string& theText);
    bool SetWarning(const std::string& theText);
    void CheckResult(const char* theStep, HRESULT theResult);

private:
    DisplayHost* App() const;
    struct BlendCase;
    bool RunBlendTest(const BlendCase& theCase);
    void ReadDriverYear();
};
}
