// The test program makes pictures without an application object and does
// not link the application library: these are the few application symbols
// the picture code refers to. None of them is reached from these tests.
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
