// Fills and reads the 128-slot routine table.

#include "framework/raster/TriangleRoutines.h"

#include "framework/raster/TriVertex.h"

namespace Vesk
{

TriangleRoutine gTriangleRoutines[128];

namespace
{

struct LayoutRoutines
{
    TriangleRoutine mV, mVC;
    TriangleRoutine mT, mTL;
    TriangleRoutine mTC, mTCL, mTV, mTVL, mTVC, mTVCL;
    TriangleRoutine mTA, mTAL, mTAC, mTACL, mTAV, mTAVL, mTAVC, mTAVCL;
};

#define VESK_LAYOUT_ROUTINES(L, T, TL)                                                             \
    {                                                                                              \
        DrawTri_##L##_V, DrawTri_##L##_VC, T, TL, DrawTri_##L##_TC, DrawTri_##L##_TCL,             \
            DrawTri_##L##_TV, DrawTri_##L##_TVL, DrawTri_##L##_TVC, DrawTri_##L##_TVCL,            \
            DrawTri_##L##_TA, DrawTri_##L##_TAL, DrawTri_##L##_TAC, DrawTri_##L##_TACL,            \
            DrawTri_##L##_TAV, DrawTri_##L##_TAVL, DrawTri_##L##_TAVC, DrawTri_##L##_TAVCL         \
    }

// In block order: A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5. An opaque texel goes
// into both 32-bit layouts unchanged, so they share T and TL.
const LayoutRoutines kLayouts[4] = {
    VESK_LAYOUT_ROUTINES(A8R8G8B8, DrawTri_32_T, DrawTri_32_TL),
    VESK_LAYOUT_ROUTINES(X8R8G8B8, DrawTri_32_T, DrawTri_32_TL),
    VESK_LAYOUT_ROUTINES(R5G6B5, DrawTri_R5G6B5_T, DrawTri_R5G6B5_TL),
    VESK_LAYOUT_ROUTINES(X1R5G5B5, DrawTri_X1R5G5B5_T, DrawTri_X1R5G5B5_TL),
};

#undef VESK_LAYOUT_ROUTINES

TriangleRoutine RoutineForFlags(const LayoutRoutines& theLayout, int theFlags)
{
    bool aL = (theFlags & TRI_FLAG_L) != 0;
    bool aC = (theFlags & TRI_FLAG_C) != 0;
    bool aV = (theFlags & TRI_FLAG_V) != 0;
    bool anA = (theFlags & TRI_FLAG_A) != 0;
    if (!(theFlags & TRI_FLAG_T))
    {
        // Untextured triangles draw only their vertex colours.
        if (!aV)
            return DrawTri_None;
        return aC ? theLayout.mVC : theLayout.mV;
    }
    if (anA)
    {
        if (aV)
            return aC ? (aL ? theLayout.mTAVCL : theLayout.mTAVC) : (aL ? theLayout.mTAVL : theLayout.mTAV);
        return aC ? (aL ? theLayout.mTACL : theLayout.mTAC) : (aL ? theLayout.mTAL : theLayout.mTA);
    }
    if (aV)
        return aC ? (aL ? theLayout.mTVCL : theLayout.mTVC) : (aL ? theLayout.mTVL : theLayout.mTV);
    return aC ? (aL ? theLayout.mTCL : theLayout.mTC) : (aL ? theLayout.mTL : theLayout.mT);
}

} // namespace

void InitTriangleRoutineTable()
{
    for (int aBlock = 0; aBlock < 4; ++aBlock)
        for (int aFlags = 0; aFlags < 32; ++aFlags)
            gTriangleRoutines[aBlock * 32 + aFlags] = RoutineForFlags(kLayouts[aBlock], aFlags);
}

int TriangleRoutineSlot(bool textured, bool textureAlpha, bool vertexColours, bool tint, int theFormat,
                        bool linear)
{
    int aFlags = (textured ? TRI_FLAG_T : 0) | (textureAlpha ? TRI_FLAG_A : 0) |
                 (vertexColours ? TRI_FLAG_V : 0) | (tint ? TRI_FLAG_C : 0) | (linear ? TRI_FLAG_L : 0);
    int anOffset = 0;
    if (theFormat == PIXFMT_X8R8G8B8)
        anOffset = 0x20;
    else if (theFormat == PIXFMT_R5G6B5)
        anOffset = 0x40;
    else if (theFormat == PIXFMT_X1R5G5B5)
        anOffset = 0x60;
    return anOffset + aFlags;
}

void DispatchTriangle(bool textured, bool textureAlpha, bool vertexColours, bool tint,
                      TriSpanVertex* theVertices, void* theBits, int32_t thePitch,
                      const TriTexture* theTexture, const TriColour* theColour, int theFormat,
                      bool linear, const TriScissor* theScissor)
{
    TriangleRoutine aRoutine =
        gTriangleRoutines[TriangleRoutineSlot(textured, textureAlpha, vertexColours, tint, theFormat, linear)];
    if (aRoutine != nullptr)
        aRoutine(theVertices, theBits, thePitch, theTexture, theColour, theScissor);
}

} // namespace Vesk
