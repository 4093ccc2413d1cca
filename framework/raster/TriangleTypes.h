// What the strip front end hands to every triangle routine: the 16.16
// vertex, the texture and the tint, and the routine signature itself.
#pragma once

#include <cstdint>

namespace Vesk
{

// All fields 16.16. The colour fields are set only with vertex colours,
// u and v only with a texture; no routine reads a field it was not given.
struct TriSpanVertex
{
    int32_t x;
    int32_t y;
    int32_t alpha;
    int32_t red;
    int32_t green;
    int32_t blue;
    int32_t u;
    int32_t v;
};

struct TriTexture
{
    const uint32_t* pixels; // 0xAARRGGBB rows with no gap; only read
    int32_t width;
    int32_t count; // width x height; reads at or beyond it yield 0
    // Per row, its first and last column of alpha above 8 (first above last
    // when there is none), or null: the routines that skip the other texels
    // then leave out the spans that would meet only those.
    const int32_t* drawnColumns = nullptr;
};

// The tint, each 0..255.
struct TriColour
{
    int32_t alpha;
    int32_t red;
    int32_t green;
    int32_t blue;
};

// The rows [top, bottom) and columns [left, right) a routine may write. The
// triangle is walked whole all the same and only the writes outside are
// left out, so each pixel written is the one the walk without it writes.
struct TriScissor
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// The low five bits of a routine slot.
enum TriFlag
{
    TRI_FLAG_T = 16, // textured
    TRI_FLAG_A = 8,  // texture alpha
    TRI_FLAG_V = 4,  // vertex colours
    TRI_FLAG_C = 2,  // tint
    TRI_FLAG_L = 1   // bilinear
};

// The triple is the routine's own and may be changed (the tinted
// vertex-colour routines scale its colour fields). A null scissor lets the
// routine write the whole triangle.
typedef void (*TriangleRoutine)(TriSpanVertex* theVertices, void* theBits, int32_t thePitch,
                                const TriTexture* theTexture, const TriColour* theColour,
                                const TriScissor* theScissor);

} // namespace Vesk
