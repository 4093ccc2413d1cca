// The IUnknown half shared by every object of the library: an interlocked
// reference count and a QueryInterface that answers IID_IUnknown and the
// one interface the object implements.
#pragma once

#include <atomic>
#include <cstdint>

#include "updater/NimbrelInterfaces.h"

namespace Nimbrel
{
template <class Interface, const GUID* OwnIid> class ComObject : public Interface
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        if (mRefCount.load(std::memory_order_acquire) == 0)
            return E_UNEXPECTED;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, *OwnIid))
            return E_NOINTERFACE;
        AddRef();
        *out = static_cast<Interface*>(this);
        return S_OK;
    }

    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return ULONG(mRefCount.fetch_add(1, std::memory_order_relaxed) + 1);
    }

    ULONG STDMETHODCALLTYPE Release() override
    {
        int32_t count = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (count == 0)
            delete this;
        return ULONG(count);
    }

protected:
    std::atomic<int32_t> mRefCount{0};
};
} // namespace Nimbrel
