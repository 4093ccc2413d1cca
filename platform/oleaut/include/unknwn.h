// The COM base interface and the result codes its QueryInterface returns,
// for the content-update library's interfaces.
// Covers: IUnknown, IID_IUnknown, IsEqualGUID/IsEqualIID, S_OK, E_NOINTERFACE,
// E_UNEXPECTED, E_POINTER. Leaves out: class factories, apartments, marshalling.
#pragma once

#include <cstring>

#include "win32/WinTypes.h"

#ifndef S_OK
#define S_OK ((HRESULT)0)
#endif
#ifndef E_UNEXPECTED
#define E_UNEXPECTED ((HRESULT)0x8000FFFFu)
#endif
#ifndef E_NOINTERFACE
#define E_NOINTERFACE ((HRESULT)0x80004002u)
#endif
#ifndef E_POINTER
#define E_POINTER ((HRESULT)0x80004003u)
#endif

inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)

// {00000000-0000-0000-c000-000000000046}
inline constexpr GUID IID_IUnknown = {0x00000000, 0x0000, 0x0000,
                                      {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    ~IUnknown() = default;
};
