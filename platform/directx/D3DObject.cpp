// Covers: IDirect3D7 (made by IDirectDraw7::QueryInterface) with
// CreateDevice for IID_IDirect3DHALDevice on a memory surface; the
// built-in module "d3d8.dll" with Direct3DCreate8 and the default adapter's
// identifier; the Direct3D stand-in's settings.
// Leaves out: device enumeration, vertex buffers, z-buffer formats, other
// device classes, every other Direct3D 8 call. The adapter's identity is
// neutral: its driver file is the running program (so its date is the
// build's), its description names no maker.
#include "D3DObjects.h"

#include <d3d8.h>

#include <cstring>
#include <mutex>

#include "win32/HostModules.h"

namespace D3DHost
{
namespace
{
std::mutex gSettingsLock;
Settings gSettings;

class Direct3D8Object final : public IDirect3D8
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        if (out != nullptr)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++mRefs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG aLeft = --mRefs;
        if (aLeft == 0)
            delete this;
        return aLeft;
    }
    HRESULT STDMETHODCALLTYPE GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* identifier) override
    {
        if (identifier == nullptr || adapter != D3DADAPTER_DEFAULT)
            return D3DERR_INVALIDCALL;
        HRESULT aFailure = DDrawHost::InjectedFailure("GetAdapterIdentifier");
        if (aFailure != DD_OK)
            return aFailure;
        std::memset(identifier, 0, sizeof *identifier);
        GetModuleFileNameA(nullptr, identifier->Driver, sizeof identifier->Driver);
        std::strcpy(identifier->Description, "Quobble software 3D device");
        identifier->DriverVersion.QuadPart = (LONGLONG(7) << 48) | 1;
        identifier->DeviceIdentifier = {0x51756F62, 0x3344, 0x4465, {0x76, 0x69, 0x63, 0x65, 0x30, 0x30, 0x30, 0x37}};
        return D3D_OK;
    }

    std::atomic<ULONG> mRefs{1};
};

IDirect3D8* WINAPI HostDirect3DCreate8(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION_8)
        return nullptr;
    return new Direct3D8Object;
}

const Win32Host::ModuleExport kD3D8Exports[] = {
    {"Direct3DCreate8", Win32Host::AsExport(&HostDirect3DCreate8)},
};

void RegisterModule(bool withD3D8)
{
    Win32Host::RegisterBuiltinModule("d3d8.dll", kD3D8Exports, withD3D8 ? 1 : 0);
}

bool RegisterAtStart()
{
    RegisterModule(true);
    return true;
}
}

extern const bool gModuleRegistered = RegisterAtStart();

void Configure(const Settings& theSettings)
{
    std::lock_guard<std::mutex> aGuard(gSettingsLock);
    bool aModuleChanged = theSettings.mHasD3D8 != gSettings.mHasD3D8;
    gSettings = theSettings;
    if (aModuleChanged)
        RegisterModule(gSettings.mHasD3D8);
}

const Settings& CurrentSettings()
{
    return gSettings;
}

void Reset()
{
    Configure(Settings());
}

Settings SettingsForNewDevice()
{
    std::lock_guard<std::mutex> aGuard(gSettingsLock);
    return gSettings;
}

Direct3DObject::Direct3DObject(DDrawHost::DirectDrawObject* theOwner) : mOwner(theOwner)
{
    static_cast<IDirectDraw7*>(mOwner)->AddRef();
}

Direct3DObject::~Direct3DObject()
{
    static_cast<IDirectDraw7*>(mOwner)->Release();
}

HRESULT Direct3DObject::QueryInterface(REFIID iid, void** out)
{
    if (out == nullptr)
        return E_POINTER;
    *out = nullptr;
    if (IsEqualIID(iid, IID_IDirect3D7) || IsEqualIID(iid, IID_IUnknown))
        *out = static_cast<IDirect3D7*>(this);
    else if (IsEqualIID(iid, IID_IDirectDraw7))
        return mOwner->QueryInterface(iid, out);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG Direct3DObject::AddRef()
{
    return ++mRefs;
}

ULONG Direct3DObject::Release()
{
    ULONG aLeft = --mRefs;
    if (aLeft == 0)
        delete this;
    return aLeft;
}

HRESULT Direct3DObject::CreateDevice(REFCLSID deviceClass, IDirectDrawSurface7* target, IDirect3DDevice7** out)
{
    if (out == nullptr || target == nullptr)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!IsEqualIID(deviceClass, IID_IDirect3DHALDevice))
        return DDERR_INVALIDPARAMS;
    HRESULT aFailure = DDrawHost::InjectedFailure("CreateDevice");
    if (aFailure != DD_OK)
        return aFailure;
    DDrawHost::SurfaceObject* aTarget = DDrawHost::SurfaceObject::From(target);
    // 16, 24 and 32 bits render; 8-bit palette surfaces do not
    if (aTarget->mLayout.mBitsPerPixel < 16)
        return DDERR_INVALIDPIXELFORMAT;
    *out = new DeviceObject(aTarget, SettingsForNewDevice());
    return D3D_OK;
}
}
