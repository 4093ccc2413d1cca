#include "framework/display/D3DTester.h"

#include <d3d8.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/display/D3DInterface.h"
#include "framework/display/DirectXErrorText.h"
#include "framework/display/DisplayHost.h"
#include "framework/services/Common.h"

namespace Vesk
{
bool gTest8888 = false;

namespace
{
const DWORD kWhite = 0xFFFFFFFF;

template <class Interface> void ReleaseInterface(Interface*& theInterface)
{
    if (theInterface != nullptr)
        theInterface->Release();
    theInterface = nullptr;
}

// Days since 1970-01-01 to the proleptic Gregorian year.
int YearOfDays(long long theDays)
{
    theDays += 719468;
    long long aEra = (theDays >= 0 ? theDays : theDays - 146096) / 146097;
    long long aDayOfEra = theDays - aEra * 146097;
    long long aYearOfEra = (aDayOfEra - aDayOfEra / 1460 + aDayOfEra / 36524 - aDayOfEra / 146096) / 365;
    long long aDayOfYear = aDayOfEra - (365 * aYearOfEra + aYearOfEra / 4 - aYearOfEra / 100);
    long long aMonthIndex = (5 * aDayOfYear + 2) / 153;
    long long aYear = aYearOfEra + aEra * 400 + (aMonthIndex >= 10 ? 1 : 0);
    return static_cast<int>(aYear);
}

int YearOfFileTime(const FILETIME& theTime)
{
    unsigned long long aTicks = (static_cast<unsigned long long>(theTime.dwHighDateTime) << 32) | theTime.dwLowDateTime;
    long long aSeconds = static_cast<long long>(aTicks / 10000000ull) - 11644473600ll;
    long long aDays = aSeconds >= 0 ? aSeconds / 86400 : -((-aSeconds + 86399) / 86400);
    return YearOfDays(aDays);
}

// Where a driver named without a folder lives. The stand-in has no system
// folder of its own; drivers it names sit beside the program.
std::string SystemFolder()
{
    char aPath[MAX_PATH] = {};
    DWORD aLength = GetModuleFileNameA(nullptr, aPath, sizeof aPath);
    std::string aFolder(aPath, aLength < sizeof aPath ? aLength : 0);
    size_t aSlash = aFolder.find_last_of("/\\");
    return aSlash == std::string::npos ? std::string() : aFolder.substr(0, aSlash);
}

bool ReadText(HKEY theKey, const char* theName, std::string& theText)
{
    // one byte more than the value may hold, so the text always ends
    char aBuffer[4097];
    DWORD aSize = 4096;
    DWORD aType = 0;
    // A value of another type is no verdict's text, whatever its bytes.
    if (RegQueryValueExA(theKey, theName, nullptr, &aType, reinterpret_cast<BYTE*>(aBuffer), &aSize) != ERROR_SUCCESS ||
        aType != REG_SZ)
        return false;
    if (aSize > 4096)
        aSize = 4096;
    aBuffer[aSize] = 0;
    theText = aBuffer; // stops at the stored terminator
    return true;
}
}

int D3DTester::HighestBit(DWORD theMask)
{
    for (int aBit = 31; aBit >= 1; --aBit)
        if (theMask & (1u << aBit))
            return aBit;
    return 0;
}

int D3DTester::ColorDistanceSquared(uint32_t theFirst, uint32_t theSecond)
{
    int aSum = 0;
    for (int aShift = 0; aShift <= 16; aShift += 8)
    {
        int aDelta = static_cast<int>((theFirst >> aShift) & 0xFF) - static_cast<int>((theSecond >> aShift) & 0xFF);
        aSum += aDelta * aDelta;
    }
    return aSum;
}

namespace
{
template <class Pixel> void CopyLockedSurface(D3DTestImage& theImage, const DDSURFACEDESC2& theDesc)
{
    const DDPIXELFORMAT& aFormat = theDesc.ddpfPixelFormat;
    const DWORD aMasks[3] = {aFormat.dwRBitMask, aFormat.dwGBitMask, aFormat.dwBBitMask};
    int aShifts[3] = {23 - D3DTester::HighestBit(aMasks[0]), 15 - D3DTester::HighestBit(aMasks[1]),
                       7 - D3DTester::HighestBit(aMasks[2])};
    const unsigned char* aBase = static_cast<const unsigned char*>(theDesc.lpSurface);
    int aWidth = std::min<int>(theImage.mWidth, static_cast<int>(theDesc.dwWidth));
    int aHeight = std::min<int>(theImage.mHeight, static_cast<int>(theDesc.dwHeight));
    for (int y = 0; y < aHeight; ++y)
    {
        const unsigned char* aRow = aBase + static_cast<ptrdiff_t>(y) * theDesc.lPitch;
        for (int x = 0; x < aWidth; ++x)
        {
            Pixel aPixel;
            std::memcpy(&aPixel, aRow + x * sizeof(Pixel), sizeof(Pixel));
            uint32_t aOut = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
            {
                uint32_t aPart = aPixel & aMasks[c];
                aOut |= aShifts[c] >= 0 ? aPart << aShifts[c] : aPart >> -aShifts[c];
            }
            theImage.mBits[static_cast<size_t>(y) * theImage.mWidth + x] = aOut;
        }
    }
}
}

void D3DTester::CopyLockedSurface32(D3DTestImage& theImage, const DDSURFACEDESC2& theDesc)
{
    CopyLockedSurface<uint32_t>(theImage, theDesc);
}

void D3DTester::CopyLockedSurface16(D3DTestImage& theImage, const DDSURFACEDESC2& theDesc)
{
    CopyLockedSurface<uint16_t>(theImage, theDesc);
}

bool D3DTester::ProbeAdapterD3D8(std::string& theDescription, std::string& theDriverName, GUID& theGUID)
{
    HMODULE aModule = LoadLibraryA("d3d8.dll");
    if (aModule == nullptr)
        return false;
    bool aFound = false;
    auto aCreate = reinterpret_cast<Direct3DCreate8Func>(reinterpret_cast<void*>(GetProcAddress(aModule, "Direct3DCreate8")));
    IDirect3D8* aDirect3D = aCreate != nullptr ? aCreate(D3D_SDK_VERSION_8) : nullptr;
    if (aDirect3D != nullptr)
    {
        D3DADAPTER_IDENTIFIER8 aIdentifier;
        std::memset(&aIdentifier, 0, sizeof aIdentifier);
        if (SUCCEEDED(aDirect3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, D3DENUM_NO_WHQL_LEVEL, &aIdentifier)))
        {
            aIdentifier.Driver[sizeof aIdentifier.Driver - 1] = 0;
            aIdentifier.Description[sizeof aIdentifier.Description - 1] = 0;
            theDriverName = aIdentifier.Driver;
            theDescription = aIdentifier.Description;
            theGUID = aIdentifier.DeviceIdentifier;
            aFound = true;
        }
        aDirect3D->Release();
    }
    FreeLibrary(aModule);
    return aFound;
}

D3DTester::D3DTester()
    : mDirectDraw(nullptr), mRenderTarget(nullptr), mTexture1(nullptr), mTexture2(nullptr), mDirect3D(nullptr),
      mDevice(nullptr), mRegistryKey(nullptr), mDeviceGUID(), mMinVidMemory(0), mRecVidMemory(0), mUseRegistry(true),
      mStoreResult(false), mFresh(false), mDriverYear(0), mApp(nullptr)
{
}

D3DTester::~D3DTester()
{
    ReleaseTestObjects();
}

DisplayHost* D3DTester::App() const
{
    return mApp != nullptr ? mApp : gDisplayHost;
}

void D3DTester::SetVideoMemoryLimits(int theMinimum, int theRecommended)
{
    mMinVidMemory = theMinimum;
    mRecVidMemory = theRecommended;
}

bool D3DTester::SetFailure(const std::string& theText)
{
    mFailureReason = theText;
    return false;
}

bool D3DTester::SetWarning(const std::string& theText)
{
    mWarning = theText;
    return true;
}

void D3DTester::CheckResult(const char* theStep, HRESULT theResult)
{
    if (FAILED(theResult))
        throw TestException(std::string("DXError - ") + theStep + ": " + DirectXErrorText(theResult));
}

void D3DTester::Test(IDirectDraw7* theDirectDraw, HWND theWindow)
{
    DisplayHost* aApp = App();
    if (aApp == nullptr || !aApp->IsPlayingDemo())
    {
        mStoreResult = false;
        bool aPrepared = Prepare(theDirectDraw, theWindow);
        if (aPrepared)
            RunRenderTests();
        if (!aPrepared && mUseRegistry && !mStoreResult)
        {
            DWORD aSize = 0;
            mFresh = mRegistryKey == nullptr ||
                     RegQueryValueExA(mRegistryKey, "FailureReason", nullptr, nullptr, nullptr, &aSize) != ERROR_SUCCESS;
            mStoreResult = true;
        }
        if (mStoreResult)
            StoreResult();
        ReleaseTestObjects();
    }
    if (aApp != nullptr)
    {
        aApp->DemoExchangeString(mFailureReason);
        aApp->DemoExchangeString(mWarning);
        aApp->DemoExchangeBool(mFresh);
    }
}

bool D3DTester::Prepare(IDirectDraw7* theDirectDraw, HWND theWindow)
{
    try
    {
        ReleaseTestObjects();
        mDriverYear = 0;
        DisplayHost* aApp = App();
        if (mUseRegistry && aApp != nullptr)
        {
            std::string aKey = "SOFTWARE\\" + StripTrailingSeparator(aApp->RegistryKey()) + "\\Test3D";
            if (RegCreateKeyExA(HKEY_CURRENT_USER, aKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &mRegistryKey,
                                nullptr) != ERROR_SUCCESS)
                mRegistryKey = nullptr;
        }

        if (theDirectDraw == nullptr)
        {
            HMODULE aModule = GetModuleHandleA("ddraw.dll");
            auto aCreate = aModule == nullptr ? nullptr
                                              : reinterpret_cast<DirectDrawCreateExFunc>(reinterpret_cast<void*>(
                                                    GetProcAddress(aModule, "DirectDrawCreateEx")));
            if (aCreate == nullptr)
                return SetFailure("No DirectDrawCreateEx");
            CheckResult("DirectDrawCreateEx",
                        aCreate(nullptr, reinterpret_cast<void**>(&mDirectDraw), IID_IDirectDraw7, nullptr));
        }
        else
        {
            theDirectDraw->AddRef();
            mDirectDraw = theDirectDraw;
        }

        if (!ProbeAdapterD3D8(mDescription, mDriverName, mDeviceGUID))
        {
            DDDEVICEIDENTIFIER2 aIdentifier;
            std::memset(&aIdentifier, 0, sizeof aIdentifier);
            CheckResult("GetDeviceIdentifier", mDirectDraw->GetDeviceIdentifier(&aIdentifier, 0));
            aIdentifier.szDriver[sizeof aIdentifier.szDriver - 1] = 0;
            aIdentifier.szDescription[sizeof aIdentifier.szDescription - 1] = 0;
            mDriverName = aIdentifier.szDriver;
            mDescription = aIdentifier.szDescription;
            mDeviceGUID = aIdentifier.guidDeviceIdentifier;
        }

        DDSCAPS2 aCaps = {DDSCAPS_VIDEOMEMORY, 0, 0, 0};
        DWORD aTotal = 0, aFree = 0;
        HRESULT aResult = mDirectDraw->GetAvailableVidMem(&aCaps, &aTotal, &aFree);
        if (FAILED(aResult))
            SetWarning(FormatText("GetAvailableVidMem failed: %s", DirectXErrorText(aResult).c_str()));
        else
        {
            // the stand-in's screen device is read as 32 bits per pixel
            unsigned long long aDesktop = 4ull * GetSystemMetrics(SM_CXSCREEN) * GetSystemMetrics(SM_CYSCREEN);
            unsigned long long aMiB = (aTotal + aDesktop) >> 20;
            if (aMiB < static_cast<unsigned long long>(std::max(mMinVidMemory, 0)))
                return SetFailure("Not enough video memory.");
            if (aMiB < static_cast<unsigned long long>(std::max(mRecVidMemory, 0)))
                SetWarning("Low video memory.");
        }

        if (mUseRegistry)
        {
            if (LoadCachedResult())
                return false;
            mStoreResult = true;
        }
        mFailureReason.clear();
        mWarning.clear();

        ReadDriverYear();
        if (!IsCardAccepted(mDescription))
            SetWarning(FormatText("Unsupported video card: %s", mDescription.c_str()));

        CheckResult("QueryInterface IID_IDirect3D7",
                    mDirectDraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&mDirect3D)));
        CheckResult("SetCooperativeLevel", mDirectDraw->SetCooperativeLevel(theWindow, DDSCL_NORMAL));
        DDSURFACEDESC2 aDesc;
        std::memset(&aDesc, 0, sizeof aDesc);
        aDesc.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
        aDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        aDesc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
        aDesc.dwWidth = 100;
        aDesc.dwHeight = 100;
        CheckResult("CreateSurface (Primary)", mDirectDraw->CreateSurface(&aDesc, &mRenderTarget, nullptr));
        mTestImage.Resize(100, 100);
        CheckResult("CreateDevice", mDirect3D->CreateDevice(IID_IDirect3DHALDevice, mRenderTarget, &mDevice));

        int aFormats = 0;
        CheckResult("EnumTextureFormats",
                    mDevice->EnumTextureFormats(
                        [](LPDDPIXELFORMAT theFormat, LPVOID theContext) -> HRESULT {
                            *static_cast<int*>(theContext) |= ClassifyPixelFormat(*theFormat);
                            return D3DENUMRET_OK;
                        },
                        &aFormats));
        if (!(aFormats & TEXFMT_A8R8G8B8))
        {
            SetWarning("A8R8G8B8 texture format not supported.");
            if (!(aFormats & TEXFMT_A4R4G4B4))
                return SetFailure("A4R4G4B4 and A8R8G8B8 texture formats not supported.");
        }
        gTest8888 = (aFormats & TEXFMT_A8R8G8B8) != 0;

        DDSURFACEDESC2 aTexture;
        std::memset(&aTexture, 0, sizeof aTexture);
        aTexture.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
        aTexture.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        aTexture.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        aTexture.ddsCaps.dwCaps2 = DDSCAPS2_D3DTEXTUREMANAGE;
        aTexture.dwWidth = 64;
        aTexture.dwHeight = 64;
        aTexture.ddpfPixelFormat = PixelFormatOf(gTest8888 ? TEXFMT_A8R8G8B8 : TEXFMT_A4R4G4B4);
        DDSURFACEDESC2 aSecond = aTexture;
        CheckResult("CreateSurface (TextureSurface1)", mDirectDraw->CreateSurface(&aTexture, &mTexture1, nullptr));
        CheckResult("CreateSurface (TextureSurfacd2)", mDirectDraw->CreateSurface(&aSecond, &mTexture2, nullptr));
        return true;
    }
    catch (const TestException& anException)
    {
        return SetFailure(anException.what());
    }
}

void D3DTester::ReadDriverYear()
{
    std::string aPath = mDriverName;
    if (aPath.find_first_of("/\\") == std::string::npos)
        aPath = SystemFolder() + "\\" + aPath;
    HANDLE aFile = CreateFileA(aPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (aFile == INVALID_HANDLE_VALUE)
        return;
    WIN32_FILE_ATTRIBUTE_DATA aData;
    if (GetFileAttributesExA(aPath.c_str(), GetFileExInfoStandard, &aData))
        mDriverYear = YearOfFileTime(aData.ftLastWriteTime);
    CloseHandle(aFile);
}

bool D3DTester::LoadCachedResult()
{
    mFresh = true;
    if (mRegistryKey == nullptr)
        return false;
    DWORD aValue = 0, aSize = 4, aType = 0;
    auto ReadDword = [&](const char* theName, DWORD& theValue) {
        aSize = 4;
        return RegQueryValueExA(mRegistryKey, theName, nullptr, &aType, reinterpret_cast<BYTE*>(&theValue), &aSize) ==
                   ERROR_SUCCESS &&
               aType == REG_DWORD && aSize == 4;
    };
    if (!ReadDword("Version", aValue) || aValue != 2)
        return false;
    if (!ReadDword("MinVidMemory", aValue) || aValue != static_cast<DWORD>(mMinVidMemory))
        return false;
    if (!ReadDword("RecVidMemory", aValue) || aValue != static_cast<DWORD>(mRecVidMemory))
        return false;
    GUID aGUID;
    aSize = sizeof aGUID;
    if (RegQueryValueExA(mRegistryKey, "DisplayGUID", nullptr, &aType, reinterpret_cast<BYTE*>(&aGUID), &aSize) !=
            ERROR_SUCCESS ||
        aSize != sizeof aGUID || std::memcmp(&aGUID, &mDeviceGUID, sizeof aGUID) != 0)
        return false;
    if (!ReadText(mRegistryKey, "FailureReason", mFailureReason) || !ReadText(mRegistryKey, "Warning", mWarning))
        return false;
    mFresh = false;
    return mFailureReason.empty();
}

void D3DTester::StoreResult()
{
    if (mRegistryKey == nullptr)
        return;
    auto WriteDword = [&](const char* theName, DWORD theValue) {
        RegSetValueExA(mRegistryKey, theName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&theValue), 4);
    };
    auto WriteText = [&](const char* theName, const std::string& theText) {
        RegSetValueExA(mRegistryKey, theName, 0, REG_SZ, reinterpret_cast<const BYTE*>(theText.c_str()),
                       static_cast<DWORD>(theText.size() + 1));
    };
    WriteDword("Version", 2);
    WriteDword("MinVidMemory", static_cast<DWORD>(mMinVidMemory));
    WriteDword("RecVidMemory", static_cast<DWORD>(mRecVidMemory));
    RegSetValueExA(mRegistryKey, "DisplayGUID", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&mDeviceGUID),
                   sizeof mDeviceGUID);
    WriteText("FailureReason", mFailureReason);
    WriteText("Warning", mWarning);
}

bool D3DTester::ListMatches(const char* theFileName, const std::string& theDescription, bool& theOpened)
{
    FILE* aFile = win_fopen(theFileName, "r");
    theOpened = aFile != nullptr;
    if (aFile == nullptr)
        return false;
    bool aMatched = false;
    char aLine[4000];
    while (!aMatched && std::fgets(aLine, sizeof aLine, aFile) != nullptr)
    {
        std::string aEntry = TrimSpaces(aLine);
        if (!aEntry.empty() && FindIgnoringCase(theDescription.c_str(), aEntry.c_str()) >= 0)
            aMatched = true;
    }
    std::fclose(aFile);
    return aMatched;
}

bool D3DTester::IsCardAccepted(const std::string& theDescription)
{
    bool aOpened = false;
    if (ListMatches("vhwb.dat", theDescription, aOpened))
        return false;
    bool aMatched = ListMatches("vhw.dat", theDescription, aOpened);
    if (aOpened)
        return aMatched;
    return mDriverYear >= 2002 || FindIgnoringCase(theDescription.c_str(), "nvidia") >= 0 ||
           FindIgnoringCase(theDescription.c_str(), "radeon") >= 0 ||
           FindIgnoringCase(theDescription.c_str(), "ati ") >= 0;
}

void D3DTester::UploadTile(IDirectDrawSurface7* theTexture, D3DTestImage& theImage, int theTileX, int theTileY)
{
    DDSURFACEDESC2 aDesc;
    std::memset(&aDesc, 0, sizeof aDesc);
    aDesc.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
    CheckResult("Lock Texture", theTexture->Lock(nullptr, &aDesc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr));
    int aWidth = std::min(64, theImage.mWidth - theTileX);
    int aHeight = std::min(64, theImage.mHeight - theTileY);
    int aBytes = gTest8888 ? 4 : 2;
    unsigned char* aBase = static_cast<unsigned char*>(aDesc.lpSurface);
    if (aWidth < 64 || aHeight < 64)
        for (int y = 0; y < 64; ++y)
            std::memset(aBase + static_cast<ptrdiff_t>(y) * aDesc.lPitch, 0, 64 * aBytes);
    for (int y = 0; y < aHeight; ++y)
    {
        unsigned char* aRow = aBase + static_cast<ptrdiff_t>(y) * aDesc.lPitch;
        const uint32_t* aSource = theImage.mBits + static_cast<size_t>(theTileY + y) * theImage.mWidth + theTileX;
        for (int x = 0; x < aWidth; ++x)
        {
            uint32_t p = aSource[x];
            if (gTest8888)
                std::memcpy(aRow + x * 4, &p, 4);
            else
            {
                uint16_t q = static_cast<uint16_t>(((p >> 16) & 0xF000) | ((p >> 12) & 0x0F00) | ((p >> 8) & 0x00F0) |
                                                   ((p >> 4) & 0x000F));
                std::memcpy(aRow + x * 2, &q, 2);
            }
        }
    }
    CheckResult("Texture Unlock", theTexture->Unlock(nullptr));
}

void D3DTester::DrawTile(IDirectDrawSurface7* theTexture, D3DTestImage& theImage, int theTileX, int theTileY,
                         IDirect3DDevice7* theDevice, int theX, int theY, DWORD theColor)
{
    UploadTile(theTexture, theImage, theTileX, theTileY);
    CheckResult("SetTexture theTexture", theDevice->SetTexture(0, theTexture));
    struct Vertex
    {
        float x, y, z, rhw;
        DWORD diffuse, specular;
        float u, v;
    };
    float x = static_cast<float>(theX), y = static_cast<float>(theY);
    Vertex aQuad[4] = {{x - 0.5f, y - 0.5f, 0, 1, theColor, 0, 0, 0},
                       {x - 0.5f, y + 63.5f, 0, 1, theColor, 0, 0, 1},
                       {x + 63.5f, y - 0.5f, 0, 1, theColor, 0, 1, 0},
                       {x + 63.5f, y + 63.5f, 0, 1, theColor, 0, 1, 1}};
    CheckResult("DrawPrimitive", theDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, aQuad, 4, D3DDP_WAIT));
    CheckResult("SetTexture NULL", theDevice->SetTexture(0, nullptr));
}

void D3DTester::DrawTestImage(IDirectDrawSurface7* theTexture, D3DTestImage& theImage, IDirect3DDevice7* theDevice,
                              int theX, int theY, DWORD theColor)
{
    for (int aTileY = 0; aTileY < theImage.mHeight; aTileY += 64)
        for (int aTileX = 0; aTileX < theImage.mWidth; aTileX += 64)
            DrawTile(theTexture, theImage, aTileX, aTileY, theDevice, theX + aTileX, theY + aTileY, theColor);
}

void D3DTester::ReadBack()
{
    DDSURFACEDESC2 aDesc;
    std::memset(&aDesc, 0, sizeof aDesc);
    aDesc.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
    CheckResult("CopyPrimary Lock", mRenderTarget->Lock(nullptr, &aDesc, DDLOCK_WAIT, nullptr));
    DWORD aBits = aDesc.ddpfPixelFormat.dwRGBBitCount;
    if (aBits == 32)
        CopyLockedSurface32(mTestImage, aDesc);
    else if (aBits == 16)
        CopyLockedSurface16(mTestImage, aDesc);
    mRenderTarget->Unlock(nullptr);
    if (aBits == 24)
        throw TestException("Can't test 24-bit mode.");
    if (aBits != 32 && aBits != 16)
        throw TestException("Invalid Color Depth");
}

int D3DTester::CheckCorner(uint32_t theExpected)
{
    bool aUniform = true;
    uint32_t aFirst = mTestImage.mBits[0];
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
        {
            uint32_t aPixel = mTestImage.mBits[static_cast<size_t>(y) * mTestImage.mWidth + x];
            if (ColorDistanceSquared(aPixel, theExpected) > 768)
                return 2;
            if (aPixel != aFirst)
                aUniform = false;
        }
    return aUniform ? 0 : 1;
}

int D3DTester::CountStripeMisses()
{
    int aMisses = 0;
    for (int y = 0; y < 62; ++y)
        for (int x = 0; x < 62; ++x)
        {
            uint32_t aWanted = (x % 2 == 0) ? 0xFF000000u : 0xFFFFFFFFu;
            if (ColorDistanceSquared(mTestImage.mBits[static_cast<size_t>(y) * mTestImage.mWidth + x], aWanted) > 768)
                ++aMisses;
        }
    return aMisses;
}

struct D3DTester::BlendCase
{
    const char* mSourceStep;
    DWORD mSourceBlend;
    const char* mDestStep;
    DWORD mDestBlend;
    bool mModulate;
    uint32_t mFirst;
    DWORD mFirstColor;
    uint32_t mSecond;
    DWORD mSecondColor;
    uint32_t mExpected;
    const char* mFailure;
    const char* mWarning;
};

bool D3DTester::RunBlendTest(const BlendCase& theCase)
{
    D3DTestImage aImage;
    try
    {
        CheckResult("", mDevice->BeginScene());
        try
        {
            CheckResult("Clear", mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0));
            CheckResult("D3DRENDERSTATE_ALPHABLENDENABLE, TRUE",
                        mDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE));
            CheckResult(theCase.mSourceStep, mDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, theCase.mSourceBlend));
            CheckResult(theCase.mDestStep, mDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, theCase.mDestBlend));
            if (theCase.mModulate)
                CheckResult("D3DTSS_ALPHAOP, D3DTOP_MODULATE",
                            mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE));
            CheckResult("D3DRENDERSTATE_CULLMODE, D3DCULL_NONE",
                        mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE));
            if (theCase.mExpected == 0)
            {
                aImage.FillStripes();
                DrawTestImage(mTexture1, aImage, mDevice, -2, -2, theCase.mFirstColor);
            }
            else
            {
                aImage.FillRect(0, 64, 64, theCase.mFirst);
                DrawTestImage(mTexture1, aImage, mDevice, 0, 0, theCase.mFirstColor);
                aImage.FillRect(0, 64, 64, theCase.mSecond);
                DrawTestImage(mTexture1, aImage, mDevice, 0, 0, theCase.mSecondColor);
            }
        }
        catch (const TestException&)
        {
            mDevice->EndScene();
            throw;
        }
        mDevice->EndScene();
        ReadBack();
    }
    catch (const TestException& anException)
    {
        return SetFailure(anException.what());
    }
    if (theCase.mExpected == 0)
    {
        if (CountStripeMisses() > 0)
            SetWarning("Clip problem detected.");
        return true;
    }
    int aCheck = CheckCorner(theCase.mExpected);
    if (aCheck == 2)
        return SetFailure(theCase.mFailure);
    if (aCheck == 1)
        SetWarning(theCase.mWarning);
    return true;
}

namespace
{
const char* const kSrcAlpha = "D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA";
const char* const kSrcOne = "D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE";
const char* const kDestInvAlpha = "D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA";
const char* const kDestOne = "D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE";
}

bool D3DTester::TestAlphaBlend()
{
    return RunBlendTest({kSrcAlpha, D3DBLEND_SRCALPHA, kDestInvAlpha, D3DBLEND_INVSRCALPHA, false, 0xFF0000FF, kWhite,
                         0x80FF0000, kWhite, 0x7F007F, "Alpha blend Not Supported", "Alpha blend test not uniform."});
}

bool D3DTester::TestAdditiveBlend()
{
    return RunBlendTest({kSrcOne, D3DBLEND_ONE, kDestOne, D3DBLEND_ONE, false, 0xFF404040, kWhite, 0xFF404040, kWhite,
                         0x808080, "Additive blend not supported.", "Additive blend test not uniform."});
}

bool D3DTester::TestAlphaAddBlend()
{
    return RunBlendTest({kSrcAlpha, D3DBLEND_SRCALPHA, kDestOne, D3DBLEND_ONE, false, 0xFF404040, kWhite, 0x80808080,
                         kWhite, 0x808080, "AlphaAdd blend not supported.", "AlphaAdd blend test not uniform."});
}

bool D3DTester::TestAlphaModulatedBlend()
{
    return RunBlendTest({kSrcAlpha, D3DBLEND_SRCALPHA, kDestInvAlpha, D3DBLEND_INVSRCALPHA, true, 0xFF0000FF, kWhite,
                         0xFFFF0000, 0x80FFFFFF, 0x7F007F, "AlphaModulated blend not supported.",
                         "AlphaModulated blend test not uniform."});
}

bool D3DTester::TestClipping()
{
    // expected 0 selects the stripe picture drawn at (-2, -2)
    return RunBlendTest({kSrcAlpha, D3DBLEND_SRCALPHA, kDestInvAlpha, D3DBLEND_INVSRCALPHA, false, 0, kWhite, 0, 0, 0,
                         "", ""});
}

bool D3DTester::RunRenderTests()
{
    return TestAlphaBlend() && TestAdditiveBlend() && TestAlphaAddBlend() && TestAlphaModulatedBlend() &&
           TestClipping();
}

void D3DTester::ReleaseTestObjects()
{
    ReleaseInterface(mDevice);
    ReleaseInterface(mTexture2);
    ReleaseInterface(mTexture1);
    ReleaseInterface(mRenderTarget);
    ReleaseInterface(mDirect3D);
    ReleaseInterface(mDirectDraw);
    if (mRegistryKey != nullptr)
        RegCloseKey(mRegistryKey);
    mRegistryKey = nullptr;
}
}
