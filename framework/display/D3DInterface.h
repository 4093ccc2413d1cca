// The display's Direct3D 7 renderer: a HAL device rendering into the draw
// surface, the render states of a scene, and the texture pieces every
// picture drawn in 3D is cut into; the drawing operations that pictures on
// the 3D screen hand their draws to live in D3DInterfaceDraw.cpp.
#pragma once

#include <d3d.h>

#include <set>
#include <string>
#include <vector>

namespace Vesk
{
class Color;
class DDInterface;
class FloatMatrix3;
class MemoryImage;
class Rect;
class DisplayHost;
struct TriVertex;

enum TextureFormat
{
    TEXFMT_A8R8G8B8 = 1,
    TEXFMT_A4R4G4B4 = 2,
    TEXFMT_R5G6B5 = 4,
    TEXFMT_PALETTE8 = 8
};

struct TexturePiece
{
    IDirectDrawSurface7* mTexture = nullptr; // one reference owned
    int mWidth = 0;
    int mHeight = 0;
};

// A picture's texture record: the pieces, row by row, and what they were
// built from.
struct TextureData
{
    std::vector<TexturePiece> mPieces;
    IDirectDrawPalette* mPalette;
    int mWidth;
    int mHeight;
    int mColumns;
    int mRows;
    int mPieceWidth;
    int mPieceHeight;
    int mChangeCount;
    int mTextureMemory;
    float mMaxU;
    float mMaxV;
    int mFormat; // a TextureFormat, 0 while nothing usable is built
    int mTextureFlags;

    TextureData();
    ~TextureData();
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;

    void ReleaseTextures();
    // Lays the pieces out for a picture of theWidth x theHeight (no
    // textures are made).
    void MakeLayout(int theWidth, int theHeight, int theTextureFlags);
    TexturePiece& Piece(int theRow, int theColumn) { return mPieces[theRow * mColumns + theColumn]; }
    // The piece holding picture point (x, y); theWidth and theHeight come in
    // as the wanted area and leave clipped to the piece, with the texture
    // coordinates of that part.
    IDirectDrawSurface7* FindPiece(int theX, int theY, int& theWidth, int& theHeight, float& theLeft, float& theTop,
                                   float& theRight, float& theBottom);
};

// The limits and formats of the current device, shared by every renderer.
struct D3DLimits
{
    int mMinTextureWidth = 64;
    int mMinTextureHeight = 64;
    int mMaxTextureWidth = 64;
    int mMaxTextureHeight = 64;
    int mMaxAspectRatio = 1;
    int mFormats = 0;
    bool mLinearFilter = false;
};
extern D3DLimits gD3DLimits;
// Set when the device refused the draw surface as render target at the last
// scene start; the application asks about acceleration at exit when set.
extern bool g3DRenderFailed;
extern std::string gD3DErrorText;

// The piece size for a wanted side pair: exact (the next power of two) or
// table mode (as few pieces as possible, wasting at most 64 texels).
void ChooseTextureSize(int& theWidth, int& theHeight, bool exactMode, int theTextureFlags);
// The pixel format of a TextureFormat, and the format an enumerated pixel
// format matches (0 for none).
DDPIXELFORMAT PixelFormatOf(int theFormat);
int ClassifyPixelFormat(const DDPIXELFORMAT& theFormat);
// False for success; a failure becomes gD3DErrorText and the setting
// "Test3D\RuntimeError" (written once per distinct text), and gives true.
bool ReportD3DError(const char* theStep, HRESULT theResult);

class D3DInterface
{
public:
    int mWidth;
    int mHeight;
    IDirectDraw7* mDirectDraw; // borrowed
    IDirectDrawSurface7* mDrawSurface;
    IDirect3D7* mDirect3D;
    IDirect3DDevice7* mDevice;
    D3DVIEWPORT7 mViewport;
    bool mSceneOpen;
    std::set<MemoryImage*> mTexturedImages;
    DDInterface* mDisplay;
    // the display reads the last failed step here
    std::string& mErrorText;

public:
    D3DInterface();
    virtual ~D3DInterface();
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;

    bool Initialise(DDInterface* theDisplay);
    void ReleaseAll();
    bool EnsureScene();
    void FinishScene();
    void SetDrawMode(int theDrawMode);

    bool PrepareTexture(MemoryImage* theImage);
    void ForgetTexture(MemoryImage* theImage);
    bool CopyTextureToPixels(MemoryImage* theImage);

    // The drawing operations (D3DInterfaceDraw.cpp).
    virtual void DrawImage(MemoryImage* theImage, float theX, float theY, const Rect& theSrcRect,
                           const Color& theColor, int theDrawMode, bool linearFilter);
    virtual void DrawImageMirrored(MemoryImage* theImage, float theX, float theY, const Rect& theSrcRect,
                                   const Color& theColor, int theDrawMode);
    virtual void DrawImageClipped(MemoryImage* theImage, float theX, float theY, const Rect& theSrcRect,
                                  const Rect& theClip, const Color& theColor, int theDrawMode);
    virtual void DrawImageStretched(const Rect& theDestRect, const Rect& theSrcRect, MemoryImage* theImage,
                                    const Rect& theClip, const Color& theColor, int theDrawMode, bool quick,
                                    bool mirrored);
    virtual void DrawImageRotated(MemoryImage* theImage, float theX, float theY, const Rect& theClip,
                                  const Color& theColor, int theDrawMode, float theCenterX, float theCenterY,
                                  const Rect& theSrcRect, double theAngle);
    // theClip may be null.
    virtual void DrawImageTransformed(MemoryImage* theImage, const Rect* theClip, const Color& theColor,
                                      int theDrawMode, const Rect& theSrcRect, const FloatMatrix3& theMatrix,
                                      bool linearFilter, float theX, float theY, bool centered);
    virtual void DrawLine(const Color& theColor, int theDrawMode, double theStartX, double theStartY,
                          double theEndX, double theEndY);
    virtual void FillRectangle(const Rect& theRect, const Color& theColor, int theDrawMode);
    // thePoints holds theCount (x, y) pairs; theClip may be null.
    virtual void FillPolygon(const int* thePoints, int theCount, const Rect* theClip, const Color& theColor,
                             int theDrawMode, int theOffsetX, int theOffsetY);
    virtual void DrawTexturedTriangles(const TriVertex* theVertices, int theTriangleCount, const Color& theColor,
                                       int theDrawMode, MemoryImage* theImage, float theOffsetX, float theOffsetY,
                                       bool linearFilter);

private:
    DisplayHost* App() const;
    bool BuildTexture(TextureData* theData, MemoryImage* theImage);
    IDirectDrawSurface7* CreateTexture(int theWidth, int theHeight, int theFormat);
    void UploadPiece(MemoryImage* theImage, TexturePiece& thePiece, int theX, int theY, int theFormat);
    void DeleteTextureData(MemoryImage* theImage);
};

void SetTextureFilter(IDirect3DDevice7* theDevice, bool linear);
}
