// The library's one export and its load and unload hooks. This file is
// compiled into libnimbrel.so itself so the hooks run with the library.
#include <new>

#include "updater/BufferPool.h"
#include "updater/NimbrelSystemImpl.h"

extern "C" __attribute__((visibility("default"))) bool CreateNimbrelSystem(INimbrelSystem** out)
{
    if (out == nullptr)
        return false;
    Nimbrel::NimbrelSystemImpl* system = new (std::nothrow) Nimbrel::NimbrelSystemImpl();
    if (system == nullptr)
        return false;
    system->AddRef();
    *out = system;
    return true;
}

namespace
{
struct LibraryLifetime
{
    LibraryLifetime() { DiffArchive::BufferPoolStart(); }
    ~LibraryLifetime() { DiffArchive::BufferPoolStop(); }
} gLibraryLifetime;
} // namespace
