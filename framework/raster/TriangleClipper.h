// Clips one triangle of floating-point vertices against inclusive clip
// bounds, one pass per edge, into a convex polygon. New vertices come from
// a pool the caller keeps on its stack, so clipping is reentrant.
#pragma once

#include "framework/raster/TriVertex.h"

namespace Vesk
{

// Four passes over a triangle create at most 20 vertices and leave at most
// 13, whatever the rounding; 64 leaves room.
const int CLIP_LIST_SIZE = 64;

struct ClipVertexPool
{
    TriVertex mVertices[CLIP_LIST_SIZE];
    int mCount;
};

// Polygons travel between passes as null-ended lists of vertex pointers.
typedef const TriVertex* ClipList[CLIP_LIST_SIZE];

// Returns the vertex count of the clipped polygon, left in theOut; 0 when
// nothing of the triangle lies inside. Resets thePool.
int ClipTriangleToRect(const TriVertex* const theTriangle[3], ClipList& theOut, float theLeft,
                       float theRight, float theTop, float theBottom, ClipVertexPool& thePool);

int ClipPolygonLeft(ClipList& theOut, const ClipList& theIn, float theEdge, ClipVertexPool& thePool);
int ClipPolygonRight(ClipList& theOut, const ClipList& theIn, float theEdge, ClipVertexPool& thePool);
int ClipPolygonTop(ClipList& theOut, const ClipList& theIn, float theEdge, ClipVertexPool& thePool);
int ClipPolygonBottom(ClipList& theOut, const ClipList& theIn, float theEdge, ClipVertexPool& thePool);

// Where the edge from theOutside to theInside meets x = theEdge (or y).
TriVertex LerpVertexAtX(const TriVertex& theOutside, const TriVertex& theInside, float theEdge);
TriVertex LerpVertexAtY(const TriVertex& theOutside, const TriVertex& theInside, float theEdge);

} // namespace Vesk
