// The browser object the advertisement pop-up drives, and the COM calls that
// make it.
// Covers: CoInitialize, CoUninitialize, CoCreateInstance for
// CLSID_InternetExplorer with IID_IWebBrowser2 (any other class fails with
// REGDB_E_CLASSNOTREG, any other interface with E_NOINTERFACE); of
// IWebBrowser2: put_AddressBar, put_MenuBar, put_StatusBar, put_ToolBar,
// put_Resizable, put_Width, put_Height, Navigate, put_Visible. The page is
// opened in the user's browser (xdg-open with the address as its one
// argument) when the object is made visible; only http:// and https://
// addresses and file:// pages that exist below the working folder are
// opened, any other address fails as a refused navigation. With
// QUOBBLE_BROWSER=log the address is written to stderr instead.
// Leaves out: window placement and size (the user's browser decides),
// events, the rest of IWebBrowser2 and IDispatch, apartments.
#pragma once

#include <windows.h>
#include <oleauto.h>
#include <unknwn.h>

typedef short VARIANT_BOOL;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10

#define REGDB_E_CLASSNOTREG ((HRESULT)0x80040154u)
#define E_INVALIDARG ((HRESULT)0x80070057u)
#ifndef E_FAIL
#define E_FAIL ((HRESULT)0x80004005u)
#endif

// Only the empty variant is used: Navigate's optional arguments.
struct VARIANT
{
    unsigned short vt;
    unsigned short mReserved[3];
    unsigned long long mValue;
};
inline void VariantInit(VARIANT* theVariant)
{
    theVariant->vt = 0;
    theVariant->mValue = 0;
}

// {0002DF01-0000-0000-C000-000000000046}
inline constexpr GUID CLSID_InternetExplorer = {0x0002DF01, 0x0000, 0x0000,
                                                {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {D30C1661-CDAF-11D0-8A3E-00C04FC9E26E}
inline constexpr GUID IID_IWebBrowser2 = {0xD30C1661, 0xCDAF, 0x11D0,
                                          {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};

struct IWebBrowser2 : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Navigate(BSTR url, VARIANT* flags, VARIANT* frame, VARIANT* postData,
                                               VARIANT* headers) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Width(long width) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Height(long height) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL visible) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_StatusBar(VARIANT_BOOL on) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ToolBar(int on) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_MenuBar(VARIANT_BOOL on) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AddressBar(VARIANT_BOOL on) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Resizable(VARIANT_BOOL on) = 0;

protected:
    ~IWebBrowser2() = default;
};

HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
HRESULT CoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId, LPVOID* object);
