#include "framework/display/D3DVertexList.h"

#include <cstring>

namespace Vesk
{
D3DVertexList::~D3DVertexList()
{
    if (mData != mInline)
        delete[] mData;
}

void D3DVertexList::Add(const D3DVertex& theVertex)
{
    if (mCount == mCapacity)
    {
        size_t aCapacity = mCapacity * 2;
        D3DVertex* aData = new D3DVertex[aCapacity];
        std::memcpy(aData, mData, mCount * sizeof(D3DVertex));
        if (mData != mInline)
            delete[] mData;
        mData = aData;
        mCapacity = aCapacity;
    }
    mData[mCount++] = theVertex;
}

float& VertexCoord(D3DVertex& theVertex, int theIndex)
{
    switch (theIndex)
    {
    case 0: return theVertex.x;
    case 1: return theVertex.y;
    case 2: return theVertex.z;
    case 3: return theVertex.u;
    default: return theVertex.v;
    }
}

D3DVertex InterpolateVertex(const D3DVertex& theFirst, const D3DVertex& theSecond, float theT)
{
    D3DVertex aResult = theFirst;
    aResult.x = theFirst.x + theT * (theSecond.x - theFirst.x);
    aResult.y = theFirst.y + theT * (theSecond.y - theFirst.y);
    aResult.u = theFirst.u + theT * (theSecond.u - theFirst.u);
    aResult.v = theFirst.v + theT * (theSecond.v - theFirst.v);
    if (theFirst.diffuse != theSecond.diffuse)
    {
        DWORD aColor = 0;
        for (int aShift = 0; aShift < 32; aShift += 8)
        {
            int p = static_cast<int>((theFirst.diffuse >> aShift) & 0xFF);
            int q = static_cast<int>((theSecond.diffuse >> aShift) & 0xFF);
            int aChannel = static_cast<int>(p + theT * (q - p));
            aColor |= static_cast<DWORD>(aChannel & 0xFF) << aShift;
        }
        aResult.diffuse = aColor;
    }
    return aResult;
}

namespace
{
template <class Inside>
void ClipPass(const D3DVertexList& theIn, int theCoord, float theBound, D3DVertexList& theOut, Inside isInside)
{
    theOut.Clear();
    size_t aCount = theIn.Size();
    if (aCount < 2)
        return;
    for (size_t i = 0; i < aCount; ++i)
    {
        D3DVertex p = theIn[i == 0 ? aCount - 1 : i - 1];
        D3DVertex q = theIn[i];
        float pc = VertexCoord(p, theCoord);
        float qc = VertexCoord(q, theCoord);
        bool aPIn = isInside(pc);
        bool aQIn = isInside(qc);
        if (aPIn && aQIn)
            theOut.Add(q);
        else if (aPIn != aQIn)
        {
            theOut.Add(InterpolateVertex(p, q, (theBound - pc) / (qc - pc)));
            if (aQIn)
                theOut.Add(q);
        }
    }
}
}

void ClipPolygonMin(const D3DVertexList& theIn, int theCoord, float theBound, D3DVertexList& theOut)
{
    ClipPass(theIn, theCoord, theBound, theOut, [theBound](float c) { return c >= theBound; });
}

void ClipPolygonMax(const D3DVertexList& theIn, int theCoord, float theBound, D3DVertexList& theOut)
{
    ClipPass(theIn, theCoord, theBound, theOut, [theBound](float c) { return c < theBound; });
}

void ClipToTextureSpace(D3DVertexList& theList)
{
    D3DVertexList aTemp;
    ClipPolygonMin(theList, 3, 0.0f, aTemp);
    ClipPolygonMin(aTemp, 4, 0.0f, theList);
    ClipPolygonMax(theList, 3, 1.0f, aTemp);
    ClipPolygonMax(aTemp, 4, 1.0f, theList);
}
}
