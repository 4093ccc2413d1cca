// Polygon clipping against the four clip bounds.

#include "framework/raster/TriangleClipper.h"

#include <cstdint>

namespace Vesk
{

namespace
{

// Always from the outside vertex towards the inside one, so an edge shared
// by two passes or two triangles yields the same point.
TriVertex LerpVertex(const TriVertex& a, const TriVertex& b, float t)
{
    double aT = t;
    TriVertex aResult;
    aResult.x = static_cast<float>(a.x + aT * (double(b.x) - a.x));
    aResult.y = static_cast<float>(a.y + aT * (double(b.y) - a.y));
    aResult.u = static_cast<float>(a.u + aT * (double(b.u) - a.u));
    aResult.v = static_cast<float>(a.v + aT * (double(b.v) - a.v));
    uint32_t aColour = 0;
    for (int aShift = 24; aShift >= 0; aShift -= 8)
    {
        int aFrom = (a.color >> aShift) & 0xFF;
        int aTo = (b.color >> aShift) & 0xFF;
        int aChannel = static_cast<int>(aFrom + aT * (aTo - aFrom));
        aColour |= static_cast<uint32_t>(aChannel & 0xFF) << aShift;
    }
    aResult.color = aColour;
    return aResult;
}

struct LeftEdge
{
    static bool Outside(const TriVertex& v, float e) { return v.x < e; }
    static TriVertex Lerp(const TriVertex& o, const TriVertex& i, float e) { return LerpVertexAtX(o, i, e); }
};
struct RightEdge
{
    static bool Outside(const TriVertex& v, float e) { return v.x > e; }
    static TriVertex Lerp(const TriVertex& o, const TriVertex& i, float e) { return LerpVertexAtX(o, i, e); }
};
struct TopEdge
{
    static bool Outside(const TriVertex& v, float e) { return v.y < e; }
    static TriVertex Lerp(const TriVertex& o, const TriVertex& i, float e) { return LerpVertexAtY(o, i, e); }
};
struct BottomEdge
{
    static bool Outside(const TriVertex& v, float e) { return v.y > e; }
    static TriVertex Lerp(const TriVertex& o, const TriVertex& i, float e) { return LerpVertexAtY(o, i, e); }
};

template <class Edge>
int ClipPass(ClipList& theOut, const ClipList& theIn, float theEdge, ClipVertexPool& thePool)
{
    int anInCount = 0;
    while (anInCount < CLIP_LIST_SIZE && theIn[anInCount] != nullptr)
        ++anInCount;
    int anOutCount = 0;
    // The list ends with a null entry, so the output may hold one less.
    auto anEmit = [&](const TriVertex* v) {
        if (anOutCount < CLIP_LIST_SIZE - 1)
            theOut[anOutCount++] = v;
    };
    auto aNew = [&](const TriVertex& theOutside, const TriVertex& theInside) {
        if (thePool.mCount >= CLIP_LIST_SIZE)
            return;
        TriVertex* aVertex = &thePool.mVertices[thePool.mCount++];
        *aVertex = Edge::Lerp(theOutside, theInside, theEdge);
        anEmit(aVertex);
    };
    for (int i = 0; i < anInCount; ++i)
    {
        const TriVertex* s = theIn[i];
        const TriVertex* p = theIn[(i + 1) % anInCount];
        bool sOut = Edge::Outside(*s, theEdge);
        bool pOut = Edge::Outside(*p, theEdge);
        if (!sOut)
        {
            anEmit(s);
            if (pOut)
                aNew(*p, *s);
        }
        else if (!pOut)
            aNew(*s, *p);
    }
    theOut[anOutCount] = nullptr;
    return anOutCount;
}

} // namespace

TriVertex LerpVertexAtX(const TriVertex& theOutside, const TriVertex& theInside, float theEdge)
{
    float t = static_cast<float>((double(theEdge) - theOutside.x) / (double(theInside.x) - theOutside.x));
    return LerpVertex(theOutside, theInside, t);
}

TriVertex LerpVertexAtY(const TriVertex& theOutside, const TriVertex& theInside, float theEdge)
{
    float t = static_cast<float>((double(theEdge) - theOutside.y) / (double(theInside.y) - theOutside.y));
    return LerpVertex(theOutside, theInside, t);
}

int ClipPolygonLeft(ClipList& theOut, const ClipList& theIn, float theEdge, ClipVertexPool& thePool)
{
    return ClipPass<LeftEdge>(theOut, theIn, theEdge, thePool);
}

int ClipPolygonRight(ClipList& theOut, const ClipList& theIn, float theEdge, ClipVertexPool& thePool)
{
    return ClipPass<RightEdge>(theOut, theIn, theEdge, thePool);
}

int ClipPolygonTop(ClipList& theOut, const ClipList& theIn, float theEdge, ClipVertexPool& thePool)
{
    return ClipPass<TopEdge>(theOut, theIn, theEdge, thePool);
}

int ClipPolygonBottom(ClipList& theOut, const ClipList& theIn, float theEdge, ClipVertexPool& thePool)
{
    return ClipPass<BottomEdge>(theOut, theIn, theEdge, thePool);
}

int ClipTriangleToRect(const TriVertex* const theTriangle[3], ClipList& theOut, float theLeft,
                       float theRight, float theTop, float theBottom, ClipVertexPool& thePool)
{
    thePool.mCount = 0;
    ClipList aFirst = {theTriangle[0], theTriangle[1], theTriangle[2], nullptr};
    ClipList aSecond;
    if (ClipPolygonLeft(aSecond, aFirst, theLeft, thePool) < 3)
        return 0;
    if (ClipPolygonRight(aFirst, aSecond, theRight, thePool) < 3)
        return 0;
    if (ClipPolygonTop(aSecond, aFirst, theTop, thePool) < 3)
        return 0;
    return ClipPolygonBottom(theOut, aSecond, theBottom, thePool);
}

} // namespace Vesk
