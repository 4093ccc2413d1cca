#include "framework/display/D3DInterface.h"

#include <algorithm>
#include <cstring>

#include "framework/display/DDInterface.h"
#include "framework/display/DirectXErrorText.h"
#include "framework/display/DisplayHost.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/services/CriticalLock.h"

namespace Vesk
{
D3DLimits gD3DLimits;
bool g3DRenderFailed = false;
std::string gD3DErrorText;

namespace
{
// The last text written to the settings: a step that fails every frame
// would otherwise rewrite the settings file every frame.
std::string gStoredRuntimeError;

template <class Interface> void ReleaseInterface(Interface*& theInterface)
{
    if (theInterface != nullptr)
        theInterface->Release();
    theInterface = nullptr;
}

int NextPowerOfTwo(int theValue)
{
    int aResult = 1;
    while (aResult < theValue)
        aResult <<= 1;
    return aResult;
}

bool IsPowerOfTwo(int theValue)
{
    return theValue > 0 && (theValue & (theValue - 1)) == 0;
}

const int* PieceSizeTable()
{
    static int sTable[1024];
    static bool sFilled = false;
    if (!sFilled)
    {
        for (int i = 0; i < 1024; ++i)
        {
            int b = NextPowerOfTwo(i);
            if (b - i <= 64)
                sTable[i] = b;
            else
            {
                int c = b / 2;
                while (i % c >= 64 && !IsPowerOfTwo(i % c))
                    c /= 2;
                sTable[i] = c;
            }
        }
        sFilled = true;
    }
    return sTable;
}

int BytesPerTexel(int theFormat)
{
    switch (theFormat)
    {
    case TEXFMT_A8R8G8B8: return 4;
    case TEXFMT_PALETTE8: return 1;
    default: return 2;
    }
}

uint32_t ConvertTexel(uint32_t thePixel, int theFormat)
{
    switch (theFormat)
    {
    case TEXFMT_A4R4G4B4:
        return ((thePixel >> 16) & 0xF000) | ((thePixel >> 12) & 0x0F00) | ((thePixel >> 8) & 0x00F0) |
               ((thePixel >> 4) & 0x000F);
    case TEXFMT_R5G6B5: return ((thePixel >> 8) & 0xF800) | ((thePixel >> 5) & 0x07E0) | ((thePixel >> 3) & 0x001F);
    default: return thePixel;
    }
}

uint32_t TexelToPixel(uint32_t theTexel, int theFormat)
{
    switch (theFormat)
    {
    case TEXFMT_A4R4G4B4:
        return (((theTexel >> 12) & 0xF) * 16) << 24 | (((theTexel >> 8) & 0xF) * 16) << 16 |
               (((theTexel >> 4) & 0xF) * 16) << 8 | ((theTexel & 0xF) * 16);
    case TEXFMT_R5G6B5:
        return 0xFF000000u | (((theTexel >> 11) & 0x1F) * 8) << 16 | (((theTexel >> 5) & 0x3F) * 4) << 8 |
               ((theTexel & 0x1F) * 8);
    default: return theTexel;
    }
}

void StoreTexel(unsigned char* theRow, int theX, int theBytes, uint32_t theValue)
{
    if (theBytes == 4)
        std::memcpy(theRow + theX * 4, &theValue, 4);
    else if (theBytes == 2)
    {
        uint16_t aValue = static_cast<uint16_t>(theValue);
        std::memcpy(theRow + theX * 2, &aValue, 2);
    }
    else
        theRow[theX] = static_cast<unsigned char>(theValue);
}

uint32_t LoadTexel(const unsigned char* theRow, int theX, int theBytes)
{
    if (theBytes == 4)
    {
        uint32_t aValue;
        std::memcpy(&aValue, theRow + theX * 4, 4);
        return aValue;
    }
    if (theBytes == 2)
    {
        uint16_t aValue;
        std::memcpy(&aValue, theRow + theX * 2, 2);
        return aValue;
    }
    return theRow[theX];
}

HRESULT CALLBACK CollectFormat(LPDDPIXELFORMAT theFormat, LPVOID theContext)
{
    *static_cast<int*>(theContext) |= ClassifyPixelFormat(*theFormat);
    return D3DENUMRET_OK;
}

bool ReadBackFromDisplay(MemoryImage* theImage)
{
    PictureHost* aHost = theImage->mApp != nullptr ? theImage->mApp : gPictureHost;
    DDInterface* aDisplay = aHost != nullptr ? dynamic_cast<DDInterface*>(aHost->ScreenLayout()) : nullptr;
    if (aDisplay == nullptr || aDisplay->mD3DInterface == nullptr)
        return false;
    return aDisplay->mD3DInterface->CopyTextureToPixels(theImage);
}
}

void ChooseTextureSize(int& theWidth, int& theHeight, bool exactMode, int theTextureFlags)
{
    if (theTextureFlags & TEXTURE_64_PIECES)
    {
        theWidth = theHeight = 64;
        return;
    }
    const D3DLimits& aLimits = gD3DLimits;
    auto Side = [&](int theSide, int theMax) {
        if (theSide >= theMax)
            return theMax;
        if (exactMode || (theTextureFlags & TEXTURE_MIN_SUBDIVIDE))
            return NextPowerOfTwo(theSide);
        return PieceSizeTable()[std::max(theSide, 0)];
    };
    theWidth = std::max(Side(theWidth, aLimits.mMaxTextureWidth), aLimits.mMinTextureWidth);
    theHeight = std::max(Side(theHeight, aLimits.mMaxTextureHeight), aLimits.mMinTextureHeight);
    long long aAspect = aLimits.mMaxAspectRatio;
    if (theHeight < theWidth)
        while (theWidth > aAspect * theHeight)
            theHeight *= 2;
    else if (theWidth < theHeight)
        while (theHeight > aAspect * theWidth)
            theWidth *= 2;
}

DDPIXELFORMAT PixelFormatOf(int theFormat)
{
    DDPIXELFORMAT aFormat;
    std::memset(&aFormat, 0, sizeof aFormat);
    aFormat.dwSize = sizeof aFormat;
    switch (theFormat)
    {
    case TEXFMT_A8R8G8B8:
        aFormat.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
        aFormat.dwRGBBitCount = 32;
        aFormat.dwRGBAlphaBitMask = 0xFF000000;
        aFormat.dwRBitMask = 0x00FF0000;
        aFormat.dwGBitMask = 0x0000FF00;
        aFormat.dwBBitMask = 0x000000FF;
        break;
    case TEXFMT_A4R4G4B4:
        aFormat.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
        aFormat.dwRGBBitCount = 16;
        aFormat.dwRGBAlphaBitMask = 0xF000;
        aFormat.dwRBitMask = 0x0F00;
        aFormat.dwGBitMask = 0x00F0;
        aFormat.dwBBitMask = 0x000F;
        break;
    case TEXFMT_R5G6B5:
        aFormat.dwFlags = DDPF_RGB;
        aFormat.dwRGBBitCount = 16;
        aFormat.dwRBitMask = 0xF800;
        aFormat.dwGBitMask = 0x07E0;
        aFormat.dwBBitMask = 0x001F;
        break;
    case TEXFMT_PALETTE8:
        aFormat.dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
        aFormat.dwRGBBitCount = 8;
        break;
    default: break;
    }
    return aFormat;
}

int ClassifyPixelFormat(const DDPIXELFORMAT& theFormat)
{
    for (int aFormat : {TEXFMT_A8R8G8B8, TEXFMT_A4R4G4B4, TEXFMT_R5G6B5})
    {
        DDPIXELFORMAT aKnown = PixelFormatOf(aFormat);
        if (theFormat.dwFlags == aKnown.dwFlags && theFormat.dwRGBBitCount == aKnown.dwRGBBitCount &&
            theFormat.dwRBitMask == aKnown.dwRBitMask && theFormat.dwGBitMask == aKnown.dwGBitMask &&
            theFormat.dwBBitMask == aKnown.dwBBitMask && theFormat.dwRGBAlphaBitMask == aKnown.dwRGBAlphaBitMask)
            return aFormat;
    }
    if (theFormat.dwFlags == (DDPF_RGB | DDPF_PALETTEINDEXED8) && theFormat.dwRGBBitCount == 8)
        return TEXFMT_PALETTE8;
    return 0;
}

bool ReportD3DError(const char* theStep, HRESULT theResult)
{
    if (SUCCEEDED(theResult))
        return false;
    gD3DErrorText = std::string(theStep) + ": " + DirectXErrorText(theResult);
    if (gDisplayHost != nullptr && gD3DErrorText != gStoredRuntimeError)
    {
        gStoredRuntimeError = gD3DErrorText;
        gDisplayHost->SettingWriteText("Test3D\\RuntimeError", gD3DErrorText);
    }
    return true;
}

void SetTextureFilter(IDirect3DDevice7* theDevice, bool linear)
{
    if (linear == gD3DLimits.mLinearFilter)
        return;
    const char* aStep = linear ? "SetTextureStageState LINEAR" : "SetTextureStageState Point";
    DWORD aValue = linear ? 2 : 1;
    ReportD3DError(aStep, theDevice->SetTextureStageState(0, D3DTSS_MINFILTER, aValue));
    ReportD3DError(aStep, theDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, aValue));
    ReportD3DError(aStep, theDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, aValue));
    gD3DLimits.mLinearFilter = linear;
}

TextureData::TextureData()
    : mPalette(nullptr), mWidth(0), mHeight(0), mColumns(0), mRows(0), mPieceWidth(64), mPieceHeight(64),
      mChangeCount(0), mTextureMemory(0), mMaxU(0), mMaxV(0), mFormat(0), mTextureFlags(0)
{
}

TextureData::~TextureData()
{
    ReleaseTextures();
}

void TextureData::ReleaseTextures()
{
    for (TexturePiece& aPiece : mPieces)
        ReleaseInterface(aPiece.mTexture);
    ReleaseInterface(mPalette);
    mTextureMemory = 0;
}

void TextureData::MakeLayout(int theWidth, int theHeight, int theTextureFlags)
{
    int pw = theWidth, ph = theHeight;
    ChooseTextureSize(pw, ph, false, theTextureFlags);
    int aRightW = pw, aRightH = ph;
    if (theWidth % pw != 0)
    {
        aRightW = theWidth % pw;
        ChooseTextureSize(aRightW, aRightH, true, theTextureFlags);
    }
    int aBottomW = pw, aBottomH = ph;
    if (theHeight % ph != 0)
    {
        aBottomH = theHeight % ph;
        ChooseTextureSize(aBottomW, aBottomH, true, theTextureFlags);
    }
    int aCornerW = aRightW, aCornerH = aBottomH;
    ChooseTextureSize(aCornerW, aCornerH, true, theTextureFlags);

    mColumns = (theWidth + pw - 1) / pw;
    mRows = (theHeight + ph - 1) / ph;
    for (TexturePiece& aPiece : mPieces)
        ReleaseInterface(aPiece.mTexture);
    mPieces.assign(static_cast<size_t>(mColumns) * mRows, TexturePiece());
    for (int r = 0; r < mRows; ++r)
        for (int c = 0; c < mColumns; ++c)
        {
            TexturePiece& aPiece = Piece(r, c);
            bool aLastCol = c == mColumns - 1, aLastRow = r == mRows - 1;
            if (aLastCol && aLastRow)
                aPiece.mWidth = aCornerW, aPiece.mHeight = aCornerH;
            else if (aLastRow)
                aPiece.mWidth = aBottomW, aPiece.mHeight = aBottomH;
            else if (aLastCol)
                aPiece.mWidth = aRightW, aPiece.mHeight = aRightH;
            else
                aPiece.mWidth = pw, aPiece.mHeight = ph;
        }
    mPieceWidth = pw;
    mPieceHeight = ph;
    mMaxU = static_cast<float>(theWidth) / pw;
    mMaxV = static_cast<float>(theHeight) / ph;
}

IDirectDrawSurface7* TextureData::FindPiece(int theX, int theY, int& theWidth, int& theHeight, float& theLeft,
                                            float& theTop, float& theRight, float& theBottom)
{
    int aColumn = std::clamp(theX / mPieceWidth, 0, mColumns - 1);
    int aRow = std::clamp(theY / mPieceHeight, 0, mRows - 1);
    int aLocalX = theX - aColumn * mPieceWidth;
    int aLocalY = theY - aRow * mPieceHeight;
    TexturePiece& aPiece = Piece(aRow, aColumn);
    theWidth = std::min(theWidth, mPieceWidth - aLocalX);
    theHeight = std::min(theHeight, mPieceHeight - aLocalY);
    theLeft = static_cast<float>(aLocalX) / aPiece.mWidth;
    theTop = static_cast<float>(aLocalY) / aPiece.mHeight;
    theRight = static_cast<float>(aLocalX + theWidth) / aPiece.mWidth;
    theBottom = static_cast<float>(aLocalY + theHeight) / aPiece.mHeight;
    return aPiece.mTexture;
}

D3DInterface::D3DInterface()
    : mWidth(640), mHeight(480), mDirectDraw(nullptr), mDrawSurface(nullptr), mDirect3D(nullptr), mDevice(nullptr),
      mViewport{0, 0, 640, 480, 0.0f, 1.0f}, mSceneOpen(false), mDisplay(nullptr), mErrorText(gD3DErrorText)
{
    gD3DLimits = D3DLimits();
    gTextureReadBack = &ReadBackFromDisplay;
}

D3DInterface::~D3DInterface()
{
    ReleaseAll();
}

DisplayHost* D3DInterface::App() const
{
    return mDisplay != nullptr && mDisplay->mApp != nullptr ? mDisplay->mApp : gDisplayHost;
}

bool D3DInterface::Initialise(DDInterface* theDisplay)
{
    gD3DErrorText.clear();
    mDisplay = theDisplay;
    mDirectDraw = theDisplay->mDirectDraw7;
    mWidth = theDisplay->mWidth;
    mHeight = theDisplay->mHeight;
    if (mDirectDraw == nullptr || theDisplay->mDrawSurface == nullptr)
    {
        ReportD3DError("Query DrawSurface", DDERR_INVALIDOBJECT);
        return false;
    }
    ReleaseInterface(mDrawSurface);
    if (ReportD3DError("Query DrawSurface",
                       theDisplay->mDrawSurface->QueryInterface(IID_IDirectDrawSurface7,
                                                                reinterpret_cast<void**>(&mDrawSurface))))
        return false;
    ReleaseInterface(mDirect3D);
    if (ReportD3DError("QueryInterface IID_IDirect3D7",
                       mDirectDraw->QueryInterface(IID_IDirect3D7, reinterpret_cast<void**>(&mDirect3D))))
        return false;
    ReleaseInterface(mDevice);
    if (ReportD3DError("CreateDevice IID_IDirect3DHALDevice",
                       mDirect3D->CreateDevice(IID_IDirect3DHALDevice, mDrawSurface, &mDevice)))
        return false;

    D3DDEVICEDESC7 aCaps;
    std::memset(&aCaps, 0, sizeof aCaps);
    if (ReportD3DError("", mDevice->GetCaps(&aCaps)))
        return false;
    D3DLimits& aLimits = gD3DLimits;
    aLimits.mMinTextureWidth = std::max<int>(static_cast<int>(aCaps.dwMinTextureWidth), 1);
    aLimits.mMinTextureHeight = std::max<int>(static_cast<int>(aCaps.dwMinTextureHeight), 1);
    aLimits.mMaxTextureWidth = static_cast<int>(std::min<DWORD>(aCaps.dwMaxTextureWidth, 1024));
    aLimits.mMaxTextureHeight = static_cast<int>(std::min<DWORD>(aCaps.dwMaxTextureHeight, 1024));
    aLimits.mMaxAspectRatio =
        aCaps.dwMaxTextureAspectRatio == 0 ? 65536 : static_cast<int>(std::min<DWORD>(aCaps.dwMaxTextureAspectRatio, 65536));
    if (aCaps.dwMaxTextureWidth == 0)
    {
        aLimits.mMinTextureWidth = aLimits.mMinTextureHeight = 64;
        aLimits.mMaxTextureWidth = aLimits.mMaxTextureHeight = 64;
        aLimits.mMaxAspectRatio = 1;
    }
    // a device asking for a minimum above its maximum gets its maximum
    aLimits.mMaxTextureHeight = std::max(aLimits.mMaxTextureHeight, 1);
    aLimits.mMinTextureWidth = std::min(aLimits.mMinTextureWidth, std::max(aLimits.mMaxTextureWidth, 1));
    aLimits.mMinTextureHeight = std::min(aLimits.mMinTextureHeight, aLimits.mMaxTextureHeight);
    aLimits.mLinearFilter = false;

    aLimits.mFormats = 0;
    mDevice->EnumTextureFormats(&CollectFormat, &aLimits.mFormats);
    if (!(aCaps.dpcTriCaps.dwTextureCaps & D3DPTEXTURECAPS_ALPHAPALETTE))
        aLimits.mFormats &= ~TEXFMT_PALETTE8;

    mViewport = {0, 0, static_cast<DWORD>(mWidth), static_cast<DWORD>(mHeight), 0.0f, 1.0f};
    mDevice->SetViewport(&mViewport);
    mDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    return true;
}

void D3DInterface::ReleaseAll()
{
    FinishScene();
    for (MemoryImage* aImage : mTexturedImages)
    {
        // A picture purged in 3D lives in its texture alone: its pixels come
        // back before the texture goes, or the next display draws it empty.
        if (aImage->mBits == nullptr && aImage->mPaletteIndices == nullptr && aImage->mNativeAlphaData == nullptr)
            aImage->GetPixels();
        delete aImage->mTextureData;
        aImage->mTextureData = nullptr;
    }
    mTexturedImages.clear();
    ReleaseInterface(mDevice);
    ReleaseInterface(mDirect3D);
    ReleaseInterface(mDrawSurface);
}

bool D3DInterface::EnsureScene()
{
    DisplayHost* aApp = App();
    if (aApp != nullptr && aApp->IsMinimized())
        return false;
    if (mSceneOpen)
        return true;
    if (mDevice == nullptr)
        return false;
    if (FAILED(mDevice->SetRenderTarget(mDrawSurface, 0)))
    {
        g3DRenderFailed = true;
        return false;
    }
    g3DRenderFailed = false;
    mDevice->BeginScene();
    mDevice->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    mDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    mDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
    mDevice->SetRenderState(D3DRENDERSTATE_LIGHTING, FALSE);
    mDevice->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_POINT);
    mDevice->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_POINT);
    mDevice->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_NONE);
    mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    mDevice->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
    mDevice->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    mDevice->SetRenderState(D3DRENDERSTATE_DITHERENABLE, FALSE);
    mDevice->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, FALSE);
    mDevice->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, FALSE);
    mDevice->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    mDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    mSceneOpen = true;
    gD3DLimits.mLinearFilter = false;
    return true;
}

void D3DInterface::FinishScene()
{
    if (!mSceneOpen)
        return;
    if (mDevice != nullptr)
        mDevice->EndScene();
    mSceneOpen = false;
    gD3DErrorText.clear();
}

void D3DInterface::SetDrawMode(int theDrawMode)
{
    if (mDevice == nullptr)
        return;
    mDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    mDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND,
                            theDrawMode == DRAW_MODE_NORMAL ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
}

bool D3DInterface::PrepareTexture(MemoryImage* theImage)
{
    TextureData* aData = theImage->mTextureData;
    bool aCreated = false;
    bool aWantedPurge = false;
    if (aData == nullptr)
    {
        aData = new TextureData();
        theImage->mTextureData = aData;
        aWantedPurge = theImage->mPurgeWanted;
        aCreated = true;
        if (mDisplay != nullptr)
        {
            CriticalLockGuard aGuard(mDisplay->mDisplayLock);
            mTexturedImages.insert(theImage);
        }
        else
            mTexturedImages.insert(theImage);
    }
    if (aData->mFormat == 0 || aData->mWidth != theImage->mWidth || aData->mHeight != theImage->mHeight ||
        aData->mChangeCount != theImage->mChangeCount || aData->mTextureFlags != theImage->mTextureFlags)
        BuildTexture(aData, theImage);
    if (aCreated && aWantedPurge)
        theImage->PurgeBits();
    return aData->mFormat != 0;
}

IDirectDrawSurface7* D3DInterface::CreateTexture(int theWidth, int theHeight, int theFormat)
{
    if (ReportD3DError("SetTexture NULL", mDevice->SetTexture(0, nullptr)))
        return nullptr;
    DDSURFACEDESC2 aDesc;
    std::memset(&aDesc, 0, sizeof aDesc);
    aDesc.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
    aDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    aDesc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    aDesc.ddsCaps.dwCaps2 = DDSCAPS2_D3DTEXTUREMANAGE;
    aDesc.dwWidth = static_cast<DWORD>(theWidth);
    aDesc.dwHeight = static_cast<DWORD>(theHeight);
    aDesc.ddpfPixelFormat = PixelFormatOf(theFormat);
    IDirectDrawSurface7* aTexture = nullptr;
    if (FAILED(mDirectDraw->CreateSurface(&aDesc, &aTexture, nullptr)))
        return nullptr;
    return aTexture;
}

bool D3DInterface::BuildTexture(TextureData* theData, MemoryImage* theImage)
{
    if (mDevice == nullptr || mDirectDraw == nullptr || theImage->mWidth <= 0 || theImage->mHeight <= 0)
    {
        theData->mFormat = 0;
        return false;
    }
    theImage->DeleteSoftwareBuffers();
    theImage->CommitBits();
    const int aFormats = gD3DLimits.mFormats;
    int aFormat = TEXFMT_A8R8G8B8;
    if (!theImage->mHasAlpha && !theImage->mHasTrans && (aFormats & TEXFMT_R5G6B5) &&
        !(theImage->mTextureFlags & TEXTURE_A8R8G8B8))
        aFormat = TEXFMT_R5G6B5;

    IDirectDrawPalette* aPalette = nullptr;
    if (theImage->mPaletteIndices != nullptr && theImage->mPaletteColors != nullptr && (aFormats & TEXFMT_PALETTE8))
    {
        PALETTEENTRY aEntries[256];
        for (int i = 0; i < 256; ++i)
        {
            uint32_t aColor = theImage->mPaletteColors[i];
            aEntries[i].peRed = static_cast<BYTE>(aColor >> 16);
            aEntries[i].peGreen = static_cast<BYTE>(aColor >> 8);
            aEntries[i].peBlue = static_cast<BYTE>(aColor);
            aEntries[i].peFlags = static_cast<BYTE>(aColor >> 24);
        }
        if (SUCCEEDED(mDirectDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, aEntries,
                                                 &aPalette, nullptr)))
            aFormat = TEXFMT_PALETTE8;
        else
            gD3DLimits.mFormats &= ~TEXFMT_PALETTE8;
    }
    if (aFormat == TEXFMT_A8R8G8B8)
    {
        bool a4444 = (aFormats & TEXFMT_A4R4G4B4) != 0;
        bool a8888 = (aFormats & TEXFMT_A8R8G8B8) != 0;
        if ((theImage->mTextureFlags & TEXTURE_A4R4G4B4) ? (a4444 || !a8888) : !a8888)
            aFormat = TEXFMT_A4R4G4B4;
    }

    bool aNewPieces = false;
    if (theData->mWidth != theImage->mWidth || theData->mHeight != theImage->mHeight ||
        theData->mFormat != aFormat || theData->mTextureFlags != theImage->mTextureFlags || theData->mPieces.empty())
    {
        theData->ReleaseTextures();
        theData->mFormat = aFormat;
        theData->mTextureFlags = theImage->mTextureFlags;
        theData->MakeLayout(theImage->mWidth, theImage->mHeight, theImage->mTextureFlags);
        aNewPieces = true;
    }
    // the palette held before is released when a new one replaces it
    ReleaseInterface(theData->mPalette);
    theData->mPalette = aPalette;
    if (aPalette != nullptr)
        theData->mTextureMemory += 1024;

    for (int r = 0; r < theData->mRows; ++r)
        for (int c = 0; c < theData->mColumns; ++c)
        {
            TexturePiece& aPiece = theData->Piece(r, c);
            if (aNewPieces)
            {
                aPiece.mTexture = CreateTexture(aPiece.mWidth, aPiece.mHeight, aFormat);
                if (aPiece.mTexture == nullptr)
                {
                    theData->mFormat = 0;
                    return false;
                }
                if (aPalette != nullptr)
                    aPiece.mTexture->SetPalette(aPalette);
                theData->mTextureMemory += aPiece.mWidth * aPiece.mHeight * BytesPerTexel(aFormat);
            }
            UploadPiece(theImage, aPiece, c * theData->mPieceWidth, r * theData->mPieceHeight, aFormat);
        }
    theData->mWidth = theImage->mWidth;
    theData->mHeight = theImage->mHeight;
    theData->mChangeCount = theImage->mChangeCount;
    theData->mFormat = aFormat;
    return true;
}

void D3DInterface::UploadPiece(MemoryImage* theImage, TexturePiece& thePiece, int theX, int theY, int theFormat)
{
    DDSURFACEDESC2 aDesc;
    std::memset(&aDesc, 0, sizeof aDesc);
    aDesc.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
    if (ReportD3DError("Lock Texture", thePiece.mTexture->Lock(nullptr, &aDesc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr)))
        return;
    int aWidth = std::min(thePiece.mWidth, theImage->mWidth - theX);
    int aHeight = std::min(thePiece.mHeight, theImage->mHeight - theY);
    if (aWidth > 0 && aHeight > 0)
    {
        bool aPalette = theImage->mPaletteIndices != nullptr && theImage->mPaletteColors != nullptr;
        const uint32_t* aBits = aPalette ? nullptr : theImage->GetPixels();
        int aBytes = BytesPerTexel(theFormat);
        unsigned char* aBase = static_cast<unsigned char*>(aDesc.lpSurface);
        for (int y = 0; y < aHeight; ++y)
        {
            unsigned char* aRow = aBase + static_cast<ptrdiff_t>(y) * aDesc.lPitch;
            size_t aSource = static_cast<size_t>(theY + y) * theImage->mWidth + theX;
            for (int x = 0; x < aWidth; ++x)
            {
                uint32_t aValue;
                if (theFormat == TEXFMT_PALETTE8)
                    aValue = theImage->mPaletteIndices[aSource + x];
                else
                    aValue = ConvertTexel(aPalette ? theImage->mPaletteColors[theImage->mPaletteIndices[aSource + x]]
                                                   : aBits[aSource + x],
                                          theFormat);
                StoreTexel(aRow, x, aBytes, aValue);
            }
            // edge padding so that filtering at the border samples picture texels
            if (aWidth < thePiece.mWidth)
                StoreTexel(aRow, aWidth, aBytes, LoadTexel(aRow, aWidth - 1, aBytes));
        }
        if (aHeight < thePiece.mHeight)
            std::memcpy(aBase + static_cast<ptrdiff_t>(aHeight) * aDesc.lPitch,
                        aBase + static_cast<ptrdiff_t>(aHeight - 1) * aDesc.lPitch, static_cast<size_t>(aDesc.lPitch));
    }
    ReportD3DError("Texture Unlock", thePiece.mTexture->Unlock(nullptr));
}

void D3DInterface::DeleteTextureData(MemoryImage* theImage)
{
    delete theImage->mTextureData;
    theImage->mTextureData = nullptr;
    mTexturedImages.erase(theImage);
}

void D3DInterface::ForgetTexture(MemoryImage* theImage)
{
    if (theImage->mTextureData == nullptr)
        return;
    if (mDisplay != nullptr)
    {
        CriticalLockGuard aGuard(mDisplay->mDisplayLock);
        DeleteTextureData(theImage);
    }
    else
        DeleteTextureData(theImage);
}

bool D3DInterface::CopyTextureToPixels(MemoryImage* theImage)
{
    TextureData* aData = theImage->mTextureData;
    if (aData == nullptr || aData->mChangeCount != theImage->mChangeCount || theImage->mBits == nullptr ||
        aData->mFormat == 0)
        return false;
    PALETTEENTRY aEntries[256] = {};
    if (aData->mFormat == TEXFMT_PALETTE8 &&
        (aData->mPalette == nullptr || FAILED(aData->mPalette->GetEntries(0, 0, 256, aEntries))))
        return false;
    int aBytes = BytesPerTexel(aData->mFormat);
    for (int r = 0; r < aData->mRows; ++r)
        for (int c = 0; c < aData->mColumns; ++c)
        {
            TexturePiece& aPiece = aData->Piece(r, c);
            if (aPiece.mTexture == nullptr)
                return false;
            DDSURFACEDESC2 aDesc;
            std::memset(&aDesc, 0, sizeof aDesc);
            aDesc.dwSize = DDSURFACEDESC2_WINDOWS_SIZE;
            if (ReportD3DError("Lock Texture",
                               aPiece.mTexture->Lock(nullptr, &aDesc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr)))
                return false;
            int aX = c * aData->mPieceWidth, aY = r * aData->mPieceHeight;
            int aWidth = std::min(std::min(aPiece.mWidth, aData->mPieceWidth), theImage->mWidth - aX);
            int aHeight = std::min(std::min(aPiece.mHeight, aData->mPieceHeight), theImage->mHeight - aY);
            const unsigned char* aBase = static_cast<const unsigned char*>(aDesc.lpSurface);
            for (int y = 0; y < aHeight; ++y)
            {
                const unsigned char* aRow = aBase + static_cast<ptrdiff_t>(y) * aDesc.lPitch;
                uint32_t* aOut = theImage->mBits + static_cast<size_t>(aY + y) * theImage->mWidth + aX;
                for (int x = 0; x < aWidth; ++x)
                {
                    uint32_t aTexel = LoadTexel(aRow, x, aBytes);
                    if (aData->mFormat == TEXFMT_PALETTE8)
                    {
                        const PALETTEENTRY& aEntry = aEntries[aTexel & 0xFF];
                        aOut[x] = static_cast<uint32_t>(aEntry.peFlags) << 24 |
                                  static_cast<uint32_t>(aEntry.peRed) << 16 |
                                  static_cast<uint32_t>(aEntry.peGreen) << 8 | aEntry.peBlue;
                    }
                    else
                        aOut[x] = TexelToPixel(aTexel, aData->mFormat);
                }
            }
            ReportD3DError("Texture Unlock", aPiece.mTexture->Unlock(nullptr));
        }
    return true;
}
}
