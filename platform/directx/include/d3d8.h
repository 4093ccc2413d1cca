// The one thing the 3D test asks of Direct3D 8: the default adapter's
// identity.
// Covers: Direct3DCreate8 (bound by name from the built-in module
// "d3d8.dll"), IDirect3D8::GetAdapterIdentifier and Release.
// Leaves out: devices, adapter enumeration, display modes, capabilities and
// everything else of Direct3D 8.
#pragma once

#include <ddraw.h>

#define D3D_SDK_VERSION_8 220
#define D3DADAPTER_DEFAULT 0
#define D3DENUM_NO_WHQL_LEVEL 0x2
#define D3DERR_INVALIDCALL ((HRESULT)0x8876086Cu)

struct D3DADAPTER_IDENTIFIER8
{
    char Driver[512];
    char Description[512];
    LARGE_INTEGER DriverVersion;
    DWORD VendorId;
    DWORD DeviceId;
    DWORD SubSysId;
    DWORD Revision;
    GUID DeviceIdentifier;
    DWORD WHQLLevel;
};

struct IDirect3D8 : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD flags,
                                                           D3DADAPTER_IDENTIFIER8* identifier) = 0;

protected:
    ~IDirect3D8() = default;
};

typedef IDirect3D8*(WINAPI* Direct3DCreate8Func)(UINT sdkVersion);
