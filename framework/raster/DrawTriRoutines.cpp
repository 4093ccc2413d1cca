// The 70 triangle routines: each is the shared walk instantiated over one
// pixel operation, so every flag combination and layout gets its own loop.

#include "framework/raster/PixelOps.h"
#include "framework/raster/TriangleRoutines.h"
#include "framework/raster/TriangleWalk.h"

namespace Vesk
{

using namespace RasterOps;

#define VESK_TRI_ROUTINE(name, ...)                                                               \
    void name(TriSpanVertex* theVertices, void* theBits, int32_t thePitch,                         \
              const TriTexture* theTexture, const TriColour* theColour, const TriScissor* theScissor)     \
    {                                                                                              \
        RasterWalk::WalkTriangle<__VA_ARGS__>(theVertices, theBits, thePitch, theTexture, theColour,         \
                                              theScissor);                                         \
    }

void DrawTri_None(TriSpanVertex*, void*, int32_t, const TriTexture*, const TriColour*, const TriScissor*)
{
}

VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_V, OpVertexColour<LayoutA8R8G8B8, NoPrepare>)
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_VC, OpVertexColour<LayoutA8R8G8B8, TintPrepare>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_V, OpVertexColour<LayoutX8R8G8B8, NoPrepare>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_VC, OpVertexColour<LayoutX8R8G8B8, TintPrepare>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_V, OpVertexColour<LayoutR5G6B5, NoPrepare>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_VC, OpVertexColour<LayoutR5G6B5, TintPrepare>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_V, OpVertexColour<LayoutX1R5G5B5, NoPrepare>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_VC, OpVertexColour<LayoutX1R5G5B5, TintPrepare>)

VESK_TRI_ROUTINE(DrawTri_32_T, OpTexture<Layout32, Nearest>)
VESK_TRI_ROUTINE(DrawTri_32_TL, OpTexture<Layout32, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_T, OpTexture<LayoutR5G6B5, Nearest>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TL, OpTexture<LayoutR5G6B5, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_T, OpTexture<LayoutX1R5G5B5, Nearest>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TL, OpTexture<LayoutX1R5G5B5, Bilinear>)

VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TA, OpRowSpans<LayoutA8R8G8B8, OpTextureAlpha<LayoutA8R8G8B8, Nearest>>)
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TAL, OpFilteredAlphaSpans<LayoutA8R8G8B8, RasterKernel::BlendEightA8R8G8B8>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TA, OpRowSpans<LayoutX8R8G8B8, OpTextureAlpha<LayoutX8R8G8B8, Nearest>>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TAL, OpFilteredAlphaSpans<LayoutX8R8G8B8, RasterKernel::BlendEightX8R8G8B8>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TA, OpRowSpans<LayoutR5G6B5, OpTextureAlpha<LayoutR5G6B5, Nearest>>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TAL, OpTextureAlpha<LayoutR5G6B5, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TA, OpRowSpans<LayoutX1R5G5B5, OpTextureAlpha<LayoutX1R5G5B5, Nearest>>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TAL, OpTextureAlpha<LayoutX1R5G5B5, Bilinear>)

VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TC, OpTint<LayoutA8R8G8B8, Nearest>)
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TCL, OpTint<LayoutA8R8G8B8, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TC, OpTint<LayoutX8R8G8B8, Nearest>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TCL, OpTint<LayoutX8R8G8B8, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TC, OpTint<LayoutR5G6B5, Nearest>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TCL, OpTint<LayoutR5G6B5, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TC, OpTint<LayoutX1R5G5B5, Nearest>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TCL, OpTint<LayoutX1R5G5B5, Bilinear>)

VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TAC, OpRowSpans<LayoutA8R8G8B8, OpTintAlpha<LayoutA8R8G8B8, Nearest>>)
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TACL, OpTintAlpha<LayoutA8R8G8B8, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TAC, OpRowSpans<LayoutX8R8G8B8, OpTintAlpha<LayoutX8R8G8B8, Nearest>>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TACL, OpTintAlpha<LayoutX8R8G8B8, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TAC, OpRowSpans<LayoutR5G6B5, OpTintAlpha<LayoutR5G6B5, Nearest>>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TACL, OpTintAlpha<LayoutR5G6B5, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TAC, OpRowSpans<LayoutX1R5G5B5, OpTintAlpha<LayoutX1R5G5B5, Nearest>>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TACL, OpTintAlpha<LayoutX1R5G5B5, Bilinear>)

VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TV, OpVertexTexture<LayoutA8R8G8B8, Nearest>)
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TVL, OpVertexTexture<LayoutA8R8G8B8, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TV, OpVertexTexture<LayoutX8R8G8B8, Nearest>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TVL, OpVertexTexture<LayoutX8R8G8B8, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TV, OpVertexTexture<LayoutR5G6B5, Nearest>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TVL, OpVertexTexture<LayoutR5G6B5, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TV, OpVertexTexture<LayoutX1R5G5B5, Nearest>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TVL, OpVertexTexture<LayoutX1R5G5B5, Bilinear>)

VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TVC, OpVertexTint<LayoutA8R8G8B8, Nearest>)
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TVCL, OpVertexTint<LayoutA8R8G8B8, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TVC, OpVertexTint<LayoutX8R8G8B8, Nearest>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TVCL, OpVertexTint<LayoutX8R8G8B8, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TVC, OpVertexTint<LayoutR5G6B5, Nearest>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TVCL, OpVertexTint<LayoutR5G6B5, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TVC, OpVertexTint<LayoutX1R5G5B5, Nearest>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TVCL, OpVertexTint<LayoutX1R5G5B5, Bilinear>)

VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TAV, OpVertexTextureAlpha<LayoutA8R8G8B8, Nearest>)
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TAVL, OpVertexTextureAlpha<LayoutA8R8G8B8, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TAV, OpVertexTextureAlpha<LayoutX8R8G8B8, Nearest>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TAVL, OpVertexTextureAlpha<LayoutX8R8G8B8, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TAV, OpVertexTextureAlpha<LayoutR5G6B5, Nearest>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TAVL, OpVertexTextureAlpha<LayoutR5G6B5, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TAV, OpVertexTextureAlpha<LayoutX1R5G5B5, Nearest>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TAVL, OpVertexTextureAlpha<LayoutX1R5G5B5, Bilinear>)

VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TAVC, OpVertexTintAlpha<LayoutA8R8G8B8, Nearest>)
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TAVCL, OpVertexTintAlpha<LayoutA8R8G8B8, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TAVC, OpVertexTintAlpha<LayoutX8R8G8B8, Nearest>)
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TAVCL, OpVertexTintAlpha<LayoutX8R8G8B8, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TAVC, OpVertexTintAlpha<LayoutR5G6B5, Nearest>)
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TAVCL, OpVertexTintAlpha<LayoutR5G6B5, Bilinear>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TAVC, OpVertexTintAlpha<LayoutX1R5G5B5, Nearest>)
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TAVCL, OpVertexTintAlpha<LayoutX1R5G5B5, Bilinear>)

#undef VESK_TRI_ROUTINE

} // namespace Vesk
