// RasterizeTriangleStrip: reads the tint and the texture picture and hands
// the strip to the plain-value front end.

#include "framework/graphics/PictureTriangleStrip.h"

#include <cstdint>

#include "framework/graphics/Color.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Rect.h"
#include "framework/raster/TriangleRasterizer.h"

namespace Vesk
{

void RasterizeTriangleStrip(const Rect& theClip, const Color& theColor, const TriVertex* theVertices,
                            int theCount, MemoryImage* theTexture, void* theBits, int thePitch,
                            int theFormat, bool linear, bool vertexColours, const Rect* theScissor)
{
    TriStripTarget aTarget;
    aTarget.mClipX = theClip.mX;
    aTarget.mClipY = theClip.mY;
    aTarget.mClipWidth = theClip.mWidth;
    aTarget.mClipHeight = theClip.mHeight;
    aTarget.mColour.alpha = theColor.mAlpha;
    aTarget.mColour.red = theColor.mRed;
    aTarget.mColour.green = theColor.mGreen;
    aTarget.mColour.blue = theColor.mBlue;
    aTarget.mTint = theColor != gWhiteColor;
    aTarget.mBits = theBits;
    aTarget.mPitch = thePitch;
    aTarget.mFormat = theFormat;
    aTarget.mLinear = linear;
    aTarget.mVertexColours = vertexColours;
    aTarget.mTexture = nullptr;
    aTarget.mTextureHeight = 0;
    aTarget.mTextureAlpha = false;
    TriScissor aScissor;
    if (theScissor != nullptr)
    {
        aScissor.left = theScissor->mX;
        aScissor.top = theScissor->mY;
        aScissor.right = theScissor->mX + theScissor->mWidth;
        aScissor.bottom = theScissor->mY + theScissor->mHeight;
        aTarget.mScissor = &aScissor;
    }

    TriTexture aTexture;
    if (theTexture != nullptr)
    {
        theTexture->CommitBits();
        aTarget.mTextureAlpha = theTexture->mHasAlpha || theTexture->mHasTrans || linear;
        if (theCount < 3)
            return;
        aTexture.pixels = theTexture->GetPixels();
        aTexture.width = theTexture->mWidth;
        aTexture.count = static_cast<int32_t>(static_cast<uint32_t>(theTexture->mWidth) *
                                              static_cast<uint32_t>(theTexture->mHeight));
        // Only the routines that skip clear texels read it.
        if (aTarget.mTextureAlpha && !linear && !vertexColours)
            aTexture.drawnColumns = theTexture->GetDrawnColumns(aTexture.pixels);
        aTarget.mTexture = &aTexture;
        aTarget.mTextureHeight = theTexture->mHeight;
        // A surface picture that cannot be locked has no texels to read.
        if (aTexture.pixels == nullptr)
            return;
    }
    RasterizeStrip(aTarget, theVertices, theCount);
}

} // namespace Vesk
