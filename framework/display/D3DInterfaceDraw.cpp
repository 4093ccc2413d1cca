// The Direct3D drawing operations while the renderer sets up nothing: no
// scene can be open, so every draw ends before it starts.
#include "framework/display/D3DInterface.h"

namespace Vesk
{
void D3DInterface::DrawImage(MemoryImage*, float, float, const Rect&, const Color&, int, bool) {}

void D3DInterface::DrawImageMirrored(MemoryImage*, float, float, const Rect&, const Color&, int) {}

void D3DInterface::DrawImageClipped(MemoryImage*, float, float, const Rect&, const Rect&, const Color&, int) {}

void D3DInterface::DrawImageStretched(const Rect&, const Rect&, MemoryImage*, const Rect&, const Color&, int, bool,
                                      bool)
{
}

void D3DInterface::DrawImageRotated(MemoryImage*, float, float, const Rect&, const Color&, int, float, float,
                                    const Rect&, double)
{
}

void D3DInterface::DrawImageTransformed(MemoryImage*, const Rect*, const Color&, int, const Rect&,
                                        const FloatMatrix3&, bool, float, float, bool)
{
}

void D3DInterface::DrawLine(const Color&, int, double, double, double, double) {}

void D3DInterface::FillRectangle(const Rect&, const Color&, int) {}

void D3DInterface::FillPolygon(const int*, int, const Rect*, const Color&, int, int, int) {}

void D3DInterface::DrawTexturedTriangles(const TriVertex*, int, const Color&, int, MemoryImage*, float, float, bool)
{
}
}
