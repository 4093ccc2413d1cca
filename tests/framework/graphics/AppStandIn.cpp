// Until the application object and the transformed draws are linked in,
// the few of their symbols the picture code refers to. Unit tests make
// pictures without an application, so none of these is ever called.
#if 1
#include "framework/app/VeskAppBase.h"

namespace Vesk
{
VeskAppBase* gApplication = nullptr;
void VeskAppBase::RegisterImage(MemoryImage*) {}
void VeskAppBase::UnregisterImage(MemoryImage*) {}
void VeskAppBase::Drop3DData(MemoryImage*) {}
bool VeskAppBase::Is3DOn()
{
    return false;
}
} // namespace Vesk
#endif

#ifdef QUOBBLE_TEST_TRANSFORMED_STANDIN
#include "framework/graphics/MemoryImage.h"

namespace Vesk
{
void MemoryImage::DrawImageAtSubpixel(Image*, float, float, const Rect&, const Rect&,
                                      const Color&, int)
{
}
void MemoryImage::DrawImageRotated(Image*, float, float, const Rect&, const Rect&, const Color&,
                                   int, double, float, float)
{
}
void MemoryImage::DrawImageStretched(Image*, const Rect&, const Rect&, const Rect&, const Color&,
                                     int, bool)
{
}
void MemoryImage::DrawImageTransformed(Image*, float, float, const FloatMatrix3&, const Rect&,
                                       const Color&, int, const Rect&, bool)
{
}
void MemoryImage::DrawTexturedTriangles(Image*, const TriVertex*, int, const Rect&, const Color&,
                                        int, float, float, bool)
{
}
} // namespace Vesk
#endif
