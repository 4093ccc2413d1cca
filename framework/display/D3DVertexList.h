// The pre-transformed vertex of every Direct3D primitive the renderer
// draws, a vertex list that keeps up to 100 vertices without allocating,
// and the Sutherland-Hodgman passes that cut polygons at the clip rectangle
// and at the edges of a texture piece.
#pragma once

#include <windows.h>

#include <cstddef>

namespace Vesk
{
// D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1
struct D3DVertex
{
    float x;
    float y;
    float z;
    float rhw;
    DWORD diffuse;
    DWORD specular;
    float u;
    float v;
};
static_assert(sizeof(D3DVertex) == 32, "the device reads 32-byte vertices");

class D3DVertexList
{
public:
    D3DVertexList() : mData(mInline), mCount(0), mCapacity(kInline) {}
    ~D3DVertexList();
    D3DVertexList(const D3DVertexList&) = delete;
    D3DVertexList& operator=(const D3DVertexList&) = delete;

    void Add(const D3DVertex& theVertex);
    void Clear() { mCount = 0; }
    size_t Size() const { return mCount; }
    D3DVertex& operator[](size_t theIndex) { return mData[theIndex]; }
    const D3DVertex& operator[](size_t theIndex) const { return mData[theIndex]; }
    D3DVertex* Data() { return mData; }
    bool OnHeap() const { return mData != mInline; }

private:
    static const size_t kInline = 100;
    D3DVertex mInline[kInline];
    D3DVertex* mData;
    size_t mCount;
    size_t mCapacity;
};

// 0 x, 1 y, 2 z, 3 u, 4 v.
float& VertexCoord(D3DVertex& theVertex, int theIndex);
D3DVertex InterpolateVertex(const D3DVertex& theFirst, const D3DVertex& theSecond, float theT);
// Keep the side where the coordinate is at least the bound / below it.
void ClipPolygonMin(const D3DVertexList& theIn, int theCoord, float theBound, D3DVertexList& theOut);
void ClipPolygonMax(const D3DVertexList& theIn, int theCoord, float theBound, D3DVertexList& theOut);
// Cuts the polygon to 0 <= u < 1 and 0 <= v < 1, in place.
void ClipToTextureSpace(D3DVertexList& theList);
}
