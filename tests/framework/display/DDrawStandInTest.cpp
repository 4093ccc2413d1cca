// The rules of the DirectDraw stand-in that the display code relies on.
#include "DisplayFixture.h"

#include <cstring>

namespace
{
class StandIn : public DisplayTest::DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        auto aCreate = reinterpret_cast<DirectDrawCreateExFunc>(
            reinterpret_cast<void*>(GetProcAddress(mModule, "DirectDrawCreateEx")));
        ASSERT_NE(aCreate, nullptr);
        ASSERT_EQ(aCreate(nullptr, reinterpret_cast<LPVOID*>(&mDraw), IID_IDirectDraw7, nullptr), DD_OK);
        ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
    }
    void TearDown() override
    {
        for (IDirectDrawSurface7* aSurface : mSurfaces)
            aSurface->Release();
        mDraw->Release();
        DisplayFixture::TearDown();
    }

    IDirectDrawSurface7* Offscreen(int theWidth, int theHeight, bool primary = false)
    {
        DDSURFACEDESC2 aDesc = {};
        aDesc.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
        aDesc.dwFlags = DDSD_CAPS | (primary ? 0 : DDSD_WIDTH | DDSD_HEIGHT);
        aDesc.dwWidth = theWidth;
        aDesc.dwHeight = theHeight;
        aDesc.ddsCaps.dwCaps = primary ? DDSCAPS_PRIMARYSURFACE : DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        IDirectDrawSurface7* aSurface = nullptr;
        EXPECT_EQ(mDraw->CreateSurface(&aDesc, &aSurface, nullptr), DD_OK);
        mSurfaces.push_back(aSurface);
        return aSurface;
    }

    static uint32_t& At(DDSURFACEDESC2& theDesc, int theX, int theY)
    {
        return reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(theDesc.lpSurface) + theY * theDesc.lPitch)[theX];
    }

    IDirectDraw7* mDraw = nullptr;
    std::vector<IDirectDrawSurface7*> mSurfaces;
};

DDSURFACEDESC2 NewDesc()
{
    DDSURFACEDESC2 aDesc = {};
    aDesc.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
    return aDesc;
}
}

TEST_F(StandIn, LockedSurfacesRefuseASecondLockBlitsAndDeviceContexts)
{
    IDirectDrawSurface7* aTarget = Offscreen(8, 8);
    IDirectDrawSurface7* aSource = Offscreen(8, 8);
    DDSURFACEDESC2 aDesc = NewDesc();
    ASSERT_EQ(aTarget->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
    DDSURFACEDESC2 aSecond = NewDesc();
    EXPECT_EQ(aTarget->Lock(nullptr, &aSecond, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(aTarget->Blt(nullptr, aSource, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    HDC aDC = nullptr;
    EXPECT_EQ(aTarget->GetDC(&aDC), DDERR_SURFACEBUSY);
    EXPECT_EQ(aTarget->Unlock(nullptr), DD_OK);
    EXPECT_EQ(aTarget->Unlock(nullptr), DDERR_NOTLOCKED);
    ASSERT_EQ(aTarget->GetDC(&aDC), DD_OK);
    DDrawHost::DeviceContextTarget aPlace;
    ASSERT_TRUE(DDrawHost::TargetOfDC(aDC, aPlace));
    EXPECT_EQ(aPlace.mWidth, 8);
    EXPECT_EQ(aTarget->Lock(nullptr, &aSecond, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(aTarget->ReleaseDC(aDC), DD_OK);
}

TEST_F(StandIn, PitchIsPaddedBeyondTheRowAndSurfacesTakeTheDisplayFormat)
{
    IDirectDrawSurface7* aSurface = Offscreen(5, 3);
    DDSURFACEDESC2 aDesc = NewDesc();
    ASSERT_EQ(aSurface->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_GT(aDesc.lPitch, 5 * 4);
    EXPECT_EQ(aDesc.ddpfPixelFormat.dwRGBBitCount, 32u);
    EXPECT_EQ(aDesc.ddpfPixelFormat.dwRBitMask, 0xFF0000u);
    aSurface->Unlock(nullptr);
}

TEST_F(StandIn, BlitsCopyStretchNearestAndSkipTheSourceKey)
{
    IDirectDrawSurface7* aSource = Offscreen(2, 1);
    IDirectDrawSurface7* aTarget = Offscreen(4, 2);
    DDSURFACEDESC2 aDesc = NewDesc();
    ASSERT_EQ(aSource->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
    At(aDesc, 0, 0) = 0x00112233;
    At(aDesc, 1, 0) = 0xAA445566; // the top byte is not part of the colour
    aSource->Unlock(nullptr);

    EXPECT_EQ(aTarget->Blt(nullptr, aSource, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(aTarget->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(At(aDesc, 0, 0) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(At(aDesc, 1, 1) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(At(aDesc, 2, 0) & 0xFFFFFF, 0x445566u);
    EXPECT_EQ(At(aDesc, 3, 1) & 0xFFFFFF, 0x445566u);
    for (int x = 0; x < 4; ++x)
        At(aDesc, x, 0) = 0;
    aTarget->Unlock(nullptr);

    DDCOLORKEY aKey = {0x00445566, 0x00445566};
    ASSERT_EQ(aSource->SetColorKey(DDCKEY_SRCBLT, &aKey), DD_OK);
    RECT aRow = {0, 0, 4, 1};
    EXPECT_EQ(aTarget->Blt(&aRow, aSource, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr), DD_OK);
    ASSERT_EQ(aTarget->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(At(aDesc, 1, 0) & 0xFFFFFF, 0x112233u);
    EXPECT_EQ(At(aDesc, 2, 0), 0u); // keyed out although its top byte differs
    aTarget->Unlock(nullptr);
}

TEST_F(StandIn, RectanglesOutsideAreRefusedWithoutAClipperAndClippedWithOne)
{
    IDirectDrawSurface7* aSource = Offscreen(64, 64);
    IDirectDrawSurface7* aTarget = Offscreen(32, 32);
    struct Case
    {
        RECT mDest;
        RECT mSource;
    };
    const Case kCases[] = {
        {{-1, 0, 10, 10}, {0, 0, 11, 10}},
        {{30, 30, 40, 40}, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, {60, 60, 70, 70}},
        {{5, 5, 5, 10}, {0, 0, 1, 5}}, // empty
    };
    for (const Case& aCase : kCases)
    {
        RECT aDest = aCase.mDest;
        RECT aSourceRect = aCase.mSource;
        EXPECT_EQ(aTarget->Blt(&aDest, aSource, &aSourceRect, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    }

    // a primary with the window's clipper keeps blits inside the window
    IDirectDrawSurface7* aPrimary = Offscreen(0, 0, true);
    IDirectDrawClipper* aClipper = nullptr;
    ASSERT_EQ(mDraw->CreateClipper(0, &aClipper, nullptr), DD_OK);
    aClipper->SetHWnd(0, mWindow);
    aPrimary->SetClipper(aClipper);
    aClipper->Release();
    DDBLTFX aFill = {};
    aFill.dwSize = sizeof aFill;
    aFill.dwFillColor = 0x00FFFFFF;
    RECT aWide = {0, 0, 800, 600}; // beyond the window at (100, 50) 640 x 480
    EXPECT_EQ(aPrimary->Blt(&aWide, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &aFill), DD_OK);
    DDSURFACEDESC2 aDesc = NewDesc();
    ASSERT_EQ(aPrimary->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(At(aDesc, 100, 50), 0x00FFFFFFu);
    EXPECT_EQ(At(aDesc, 99, 50), 0u);
    EXPECT_EQ(At(aDesc, 100, 49), 0u);
    EXPECT_EQ(At(aDesc, 739, 529), 0x00FFFFFFu);
    aPrimary->Unlock(nullptr);
}

TEST_F(StandIn, UnscaledBlitsKeepTheSourceOffsetWhenClippedAndWithinOneSurface)
{
    IDirectDrawSurface7* aStrip = Offscreen(8, 1);
    DDSURFACEDESC2 aDesc = NewDesc();
    ASSERT_EQ(aStrip->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
    for (int x = 0; x < 8; ++x)
        At(aDesc, x, 0) = x + 1;
    aStrip->Unlock(nullptr);

    // the window at (100, 50) cuts off the first four columns
    IDirectDrawSurface7* aPrimary = Offscreen(0, 0, true);
    IDirectDrawClipper* aClipper = nullptr;
    ASSERT_EQ(mDraw->CreateClipper(0, &aClipper, nullptr), DD_OK);
    aClipper->SetHWnd(0, mWindow);
    aPrimary->SetClipper(aClipper);
    aClipper->Release();
    RECT aDest = {96, 50, 104, 51};
    EXPECT_EQ(aPrimary->Blt(&aDest, aStrip, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(aPrimary->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(At(aDesc, 99, 50), 0u);
    EXPECT_EQ(At(aDesc, 100, 50), 5u);
    EXPECT_EQ(At(aDesc, 103, 50), 8u);
    EXPECT_EQ(At(aDesc, 104, 50), 0u);
    aPrimary->Unlock(nullptr);

    // overlapping copy within one surface reads the pixels from before it
    RECT aRight = {1, 0, 8, 1};
    RECT aLeft = {0, 0, 7, 1};
    EXPECT_EQ(aStrip->Blt(&aRight, aStrip, &aLeft, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(aStrip->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr), DD_OK);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(At(aDesc, x, 0), static_cast<uint32_t>(x == 0 ? 1 : x)) << x;
    aStrip->Unlock(nullptr);
}

TEST_F(StandIn, LostSurfacesFailBlitsUntilTheSwitchIsOff)
{
    IDirectDrawSurface7* aSource = Offscreen(4, 4);
    IDirectDrawSurface7* aTarget = Offscreen(4, 4);
    DDrawHost::SetSurfacesLost(true);
    EXPECT_EQ(aTarget->Blt(nullptr, aSource, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(aTarget->IsLost(), DDERR_SURFACELOST);
    DDrawHost::SetSurfacesLost(false);
    EXPECT_EQ(aTarget->Blt(nullptr, aSource, nullptr, DDBLT_WAIT, nullptr), DD_OK);
}

// Whatever the presenter keeps track of, a flip shows the back buffer's
// picture and leaves the one shown before in the back buffer, also after
// plain copies into either.
TEST_F(StandIn, AFlipExchangesThePicturesOfThePrimaryAndItsBackBuffer)
{
    ASSERT_EQ(mDraw->SetCooperativeLevel(mWindow, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(mDraw->SetDisplayMode(64, 48, 32, 0, 0), DD_OK);
    DDSURFACEDESC2 aDesc = NewDesc();
    aDesc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    aDesc.dwBackBufferCount = 1;
    aDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    IDirectDrawSurface7* aPrimary = nullptr;
    ASSERT_EQ(mDraw->CreateSurface(&aDesc, &aPrimary, nullptr), DD_OK);
    mSurfaces.push_back(aPrimary);
    DDSCAPS2 aCaps = {DDSCAPS_BACKBUFFER, 0, 0, {0}};
    IDirectDrawSurface7* aBack = nullptr;
    ASSERT_EQ(aPrimary->GetAttachedSurface(&aCaps, &aBack), DD_OK);
    mSurfaces.push_back(aBack);
    IDirectDrawSurface7* aSource = Offscreen(64, 48);
    auto Fill = [&](IDirectDrawSurface7* theSurface, uint32_t theValue) {
        DDSURFACEDESC2 aLocked = NewDesc();
        ASSERT_EQ(theSurface->Lock(nullptr, &aLocked, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                At(aLocked, x, y) = theValue;
        theSurface->Unlock(nullptr);
    };
    auto Read = [&](IDirectDrawSurface7* theSurface, int theX, int theY) {
        DDSURFACEDESC2 aLocked = NewDesc();
        EXPECT_EQ(theSurface->Lock(nullptr, &aLocked, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
        uint32_t aValue = At(aLocked, theX, theY);
        theSurface->Unlock(nullptr);
        return aValue;
    };
    Fill(aPrimary, 0x111111);
    Fill(aBack, 0x222222);
    Fill(aSource, 0x333333);
    RECT aPart = {8, 8, 24, 16};
    // a whole copy into the back buffer, a flip, then part copies into both
    ASSERT_EQ(aBack->Blt(nullptr, aSource, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(aPrimary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(Read(aPrimary, 0, 0), 0x333333u);
    EXPECT_EQ(Read(aBack, 0, 0), 0x111111u);
    Fill(aSource, 0x444444);
    ASSERT_EQ(aBack->Blt(&aPart, aSource, &aPart, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(aPrimary->Blt(&aPart, aSource, &aPart, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(aPrimary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(Read(aPrimary, 0, 0), 0x111111u);
    EXPECT_EQ(Read(aPrimary, 10, 10), 0x444444u);
    EXPECT_EQ(Read(aBack, 0, 0), 0x333333u);
    EXPECT_EQ(Read(aBack, 10, 10), 0x444444u);
}

TEST_F(StandIn, VideoMemoryIsCountedAndIdentifierFilled)
{
    DDSCAPS2 aCaps = {DDSCAPS_VIDEOMEMORY, 0, 0, 0};
    DWORD aTotal = 0, aFree = 0;
    ASSERT_EQ(mDraw->GetAvailableVidMem(&aCaps, &aTotal, &aFree), DD_OK);
    EXPECT_EQ(aTotal, aFree);
    DDSURFACEDESC2 aDesc = NewDesc();
    aDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    aDesc.dwWidth = aDesc.dwHeight = 256;
    aDesc.ddsCaps.dwCaps = DDSCAPS_VIDEOMEMORY;
    IDirectDrawSurface7* aSurface = nullptr;
    ASSERT_EQ(mDraw->CreateSurface(&aDesc, &aSurface, nullptr), DD_OK);
    DWORD aFreeAfter = 0;
    mDraw->GetAvailableVidMem(&aCaps, &aTotal, &aFreeAfter);
    EXPECT_LE(aFreeAfter, aFree - 256 * 256 * 4);
    aSurface->Release();
    mDraw->GetAvailableVidMem(&aCaps, &aTotal, &aFreeAfter);
    EXPECT_EQ(aFreeAfter, aFree);
    DDDEVICEIDENTIFIER2 anId;
    ASSERT_EQ(mDraw->GetDeviceIdentifier(&anId, 0), DD_OK);
    EXPECT_NE(anId.szDescription[0], '\0');
}

// What the window is shown after a write to the primary: its window part,
// each channel widened as value x 255 / the channel's largest value.
using PresentedFrame = DisplayTest::DisplayFixture;

TEST_F(PresentedFrame, WidensEveryDesktopFormat)
{
    struct Case
    {
        DDrawHost::DesktopFormat mFormat;
        DWORD mFill;
        uint32_t mShown;
    };
    const Case kCases[] = {
        {DDrawHost::DESKTOP_32, 0xAA123456, 0xFF123456},
        {DDrawHost::DESKTOP_16_565, 0xF800, 0xFFFF0000},
        {DDrawHost::DESKTOP_16_565, 0x1234, 0xFF1044A4},
        {DDrawHost::DESKTOP_16_555, 0x7C1F, 0xFFFF00FF},
        {DDrawHost::DESKTOP_16_555, 0x1234, 0xFF208BA4},
    };
    for (const Case& aCase : kCases)
    {
        DDrawHost::Settings aSettings;
        aSettings.mDesktopFormat = aCase.mFormat;
        DDrawHost::Configure(aSettings);
        auto aCreate = reinterpret_cast<DirectDrawCreateExFunc>(
            reinterpret_cast<void*>(GetProcAddress(mModule, "DirectDrawCreateEx")));
        IDirectDraw7* aDraw = nullptr;
        ASSERT_EQ(aCreate(nullptr, reinterpret_cast<LPVOID*>(&aDraw), IID_IDirectDraw7, nullptr), DD_OK);
        ASSERT_EQ(aDraw->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
        DDSURFACEDESC2 aDesc = NewDesc();
        aDesc.dwFlags = DDSD_CAPS;
        aDesc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        IDirectDrawSurface7* aPrimary = nullptr;
        ASSERT_EQ(aDraw->CreateSurface(&aDesc, &aPrimary, nullptr), DD_OK);
        IDirectDrawClipper* aClipper = nullptr;
        ASSERT_EQ(aDraw->CreateClipper(0, &aClipper, nullptr), DD_OK);
        aClipper->SetHWnd(0, mWindow);
        aPrimary->SetClipper(aClipper);
        aClipper->Release();
        DDBLTFX aFill = {};
        aFill.dwSize = sizeof aFill;
        aFill.dwFillColor = aCase.mFill;
        RECT aHalf = {100, 50, 420, 530}; // the window's left half
        int aSerial = DDrawHost::LastFrame().mSerial;
        EXPECT_EQ(aPrimary->Blt(&aHalf, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &aFill), DD_OK);
        DDrawHost::Frame aFrame = DDrawHost::LastFrame();
        EXPECT_EQ(aFrame.mSerial, aSerial + 1);
        ASSERT_EQ(aFrame.mWidth, 640);
        ASSERT_EQ(aFrame.mHeight, 480);
        EXPECT_EQ(aFrame.mPixels[0], aCase.mShown) << std::hex << aCase.mFill;
        EXPECT_EQ(aFrame.mPixels[479 * 640 + 319], aCase.mShown);
        EXPECT_EQ(aFrame.mPixels[479 * 640 + 320], 0xFF000000u);
        aPrimary->Release();
        aDraw->Release();
    }
}
