// The routine table of the software rasteriser: 128 slots chosen by the
// five TriFlag bits and the destination layout, filled at start-up with the
// 70 specialised triangle routines and DrawTri_None.
#pragma once

#include <cstdint>

#include "framework/raster/TriangleTypes.h"

namespace Vesk
{

// slot = layout block (0, 0x20, 0x40, 0x60) + flags; all null until
// InitTriangleRoutineTable has run.
extern TriangleRoutine gTriangleRoutines[128];

// Writes the same values every time; dispatching before it draws nothing.
void InitTriangleRoutineTable();

// Picks the slot for the flags and theFormat (a PixelFormatCode; unknown
// codes select the A8R8G8B8 block) and runs its routine on the triple.
void DispatchTriangle(bool textured, bool textureAlpha, bool vertexColours, bool tint,
                      TriSpanVertex* theVertices, void* theBits, int32_t thePitch,
                      const TriTexture* theTexture, const TriColour* theColour, int theFormat,
                      bool linear, const TriScissor* theScissor = nullptr);

// The slot number DispatchTriangle would use.
int TriangleRoutineSlot(bool textured, bool textureAlpha, bool vertexColours, bool tint,
                        int theFormat, bool linear);

#define VESK_TRI_ROUTINE(name)                                                                     \
    void name(TriSpanVertex* theVertices, void* theBits, int32_t thePitch,                         \
              const TriTexture* theTexture, const TriColour* theColour,                            \
              const TriScissor* theScissor = nullptr)

VESK_TRI_ROUTINE(DrawTri_None);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_V);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_VC);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_V);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_VC);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_V);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_VC);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_V);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_VC);
VESK_TRI_ROUTINE(DrawTri_32_T);
VESK_TRI_ROUTINE(DrawTri_32_TL);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_T);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TL);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_T);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TL);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TA);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TAL);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TA);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TAL);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TA);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TAL);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TA);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TAL);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TC);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TCL);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TC);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TCL);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TC);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TCL);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TC);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TCL);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TAC);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TACL);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TAC);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TACL);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TAC);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TACL);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TAC);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TACL);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TV);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TVL);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TV);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TVL);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TV);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TVL);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TV);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TVL);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TVC);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TVCL);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TVC);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TVCL);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TVC);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TVCL);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TVC);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TVCL);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TAV);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TAVL);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TAV);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TAVL);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TAV);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TAVL);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TAV);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TAVL);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TAVC);
VESK_TRI_ROUTINE(DrawTri_A8R8G8B8_TAVCL);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TAVC);
VESK_TRI_ROUTINE(DrawTri_X8R8G8B8_TAVCL);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TAVC);
VESK_TRI_ROUTINE(DrawTri_R5G6B5_TAVCL);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TAVC);
VESK_TRI_ROUTINE(DrawTri_X1R5G5B5_TAVCL);

#undef VESK_TRI_ROUTINE

} // namespace Vesk
